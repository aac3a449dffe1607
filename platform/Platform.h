#pragma once

namespace bv {

class AdsService;
class GamesService;
class SocialSdk;
class AttributionSdk;
class AdNetworkSdk;
class Haptics;

/// The outside services of the running game. The front end installs them once at start-up
/// (the local stand-ins, or scriptable fakes in tests); the game reaches them only here.
struct PlatformServices {
    AdsService* ads = nullptr;
    GamesService* games = nullptr;
    SocialSdk* social = nullptr;
    AttributionSdk* attribution = nullptr;
    AdNetworkSdk* adNetwork = nullptr;
    Haptics* haptics = nullptr;
};

class Platform {
public:
    static void Install(const PlatformServices& services);
    static const PlatformServices& Get();
    static AdsService& Ads();
    static GamesService& Games();
    static SocialSdk& Social();
    static AttributionSdk& Attribution();
    static AdNetworkSdk& AdNetwork();
    static Haptics& Haptic();
};

}  // namespace bv
