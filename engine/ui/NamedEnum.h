#pragma once
#include <array>
#include <cstddef>
#include <string>

#include "engine/scene/Reflection.h"

namespace bv {

/// Field loading for enums that data files may write by name ("center") or by number (1).
/// Names are listed in the enum's order, starting at 0.
template <class E, std::size_t N>
void LoadNamedEnum(E& v, const Json& j, const std::array<const char*, N>& names) {
    auto list = [&] {
        std::string all;
        for (std::size_t i = 0; i < N; ++i) all += (i ? ", " : "") + std::string("\"") + names[i] + "\"";
        return all;
    };
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        for (std::size_t i = 0; i < N; ++i)
            if (s == names[i]) {
                v = static_cast<E>(i);
                return;
            }
        throw LoadError("unknown value \"" + s + "\" (expected one of " + list() + ")");
    }
    if (j.is_number_integer()) {
        const auto i = j.get<std::int64_t>();
        if (i < 0 || i >= static_cast<std::int64_t>(N)) throw LoadError("value " + j.dump() + " is out of range");
        v = static_cast<E>(i);
        return;
    }
    throw LoadError("expected one of " + list() + ", found " + JsonKindName(j));
}

template <class E, std::size_t N>
Json DumpNamedEnum(E v, const std::array<const char*, N>& names) {
    const auto i = static_cast<std::size_t>(v);
    return i < N ? Json(names[i]) : Json(static_cast<int>(v));
}

}  // namespace bv
