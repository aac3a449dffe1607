/*
 * Gives each distinct name a number from one table shared by the whole process, so equal texts get
 * equal handles.
 */
#include "engine/ui/SpriteName.h"

#include <mutex>
#include <ostream>
#include <unordered_map>

namespace bv {

void SpriteName::Assign(std::string name) {
    static std::mutex lock;
    static std::unordered_map<std::string, std::uint32_t> handles{{std::string(), 0}};
    {
        std::lock_guard hold(lock);
        // The size is read before the insertion: with only the empty name stored, the first new
        // name gets 1.
        handle_ = handles.try_emplace(name, static_cast<std::uint32_t>(handles.size())).first->second;
    }
    name_ = std::move(name);
}

std::ostream& operator<<(std::ostream& os, const SpriteName& n) { return os << n.Str(); }

void FieldTraits<SpriteName>::Load(SpriteName& v, const Json& j, LoadContext& ctx) {
    std::string name;
    FieldTraits<std::string>::Load(name, j, ctx);
    v = std::move(name);
}

void FieldTraits<SpriteName>::Dump(const SpriteName& v, Json& out) { FieldTraits<std::string>::Dump(v.Str(), out); }

}  // namespace bv
