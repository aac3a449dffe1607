/*
 * Keeps one process-wide set of service pointers. Install overwrites the whole set, so a service
 * left null in a later call is gone; the pointers are not owned, and the services must outlive
 * their use.
 */
#include "platform/Platform.h"

#include <stdexcept>
#include <string>

namespace bv {

namespace {
PlatformServices g_services;

template <class T>
T& Require(T* service, const char* name) {
    if (!service) throw std::logic_error(std::string("platform service not installed: ") + name);
    return *service;
}
}  // namespace

void Platform::Install(const PlatformServices& services) { g_services = services; }
// Hands out the set unchecked, so a caller must test for null; the accessors below throw
// std::logic_error instead.
const PlatformServices& Platform::Get() { return g_services; }
AdsService& Platform::Ads() { return Require(g_services.ads, "ads"); }
GamesService& Platform::Games() { return Require(g_services.games, "games"); }
SocialSdk& Platform::Social() { return Require(g_services.social, "social"); }
AttributionSdk& Platform::Attribution() { return Require(g_services.attribution, "attribution"); }
AdNetworkSdk& Platform::AdNetwork() { return Require(g_services.adNetwork, "ad network"); }
Haptics& Platform::Haptic() { return Require(g_services.haptics, "haptics"); }

}  // namespace bv
