/*
 * Converts JSON values to component field values and back, refusing malformed input with a
 * LoadError that says what was expected and what was found. Vectors and colour arrays go through
 * Numbers, which checks the length and then passes each element to FloatOf, the check that single
 * floats use too. Limits are a separate step: a ranged field is loaded first, and CheckRange then
 * tests the converted value, not the JSON. References are read as object paths but dumped as bare
 * names.
 */
#include "engine/scene/Reflection.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace bv {

std::string JsonKindName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return std::string("a boolean (") + j.dump() + ")";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "the whole number " + j.dump();
        case Json::value_t::number_float: return "the number " + j.dump();
        case Json::value_t::string: return "the string " + j.dump();
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        default: return "an unreadable value";
    }
}

namespace {

std::string Number(double v) {
    // Below 1e15 a whole number has at most 15 digits, so with sign and terminator it fits easily.
    char buf[32];
    // Whole numbers in full (2000000000, not 2e+09), others short.
    if (std::fabs(v) < 1e15 && v == std::floor(v)) std::snprintf(buf, sizeof buf, "%.0f", v);
    else std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

/// A number as a float; one past float's range would turn into infinity.
float FloatOf(const Json& j) {
    if (!j.is_number()) throw LoadError("expected a number, found " + JsonKindName(j));
    const double d = j.get<double>();
    // The test runs on the double, before narrowing: 1e39 is finite as a double but exceeds the
    // largest float, about 3.4e38.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        throw LoadError("the number " + j.dump() + " is out of range");
    return static_cast<float>(d);
}

// Both counts are inclusive. Callers index the first minCount elements unchecked and must test
// size() before reading further.
std::vector<float> Numbers(const Json& j, size_t minCount, size_t maxCount) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
        throw LoadError("expected an array of " + std::to_string(minCount) +
                        (maxCount != minCount ? " to " + std::to_string(maxCount) : std::string()) + " numbers, found " +
                        JsonKindName(j));
    std::vector<float> out;
    for (auto& e : j) out.push_back(FloatOf(e));
    return out;
}
}  // namespace

void CheckRange(double v, Range r) {
    // Written as a negated "inside" test so that NaN, for which both comparisons are false, is
    // rejected as well.
    if (!(v >= r.min && v <= r.max))
        throw LoadError("the number " + Number(v) + " is outside " + Number(r.min) + " to " + Number(r.max));
}
void CheckRange(Vec2 v, Range r) {
    CheckRange(v.x, r);
    CheckRange(v.y, r);
}
void CheckRange(Vec3 v, Range r) {
    CheckRange(v.x, r);
    CheckRange(v.y, r);
    CheckRange(v.z, r);
}

void CheckRange(Color v, Range r) {
    for (float c : {v.r, v.g, v.b, v.a}) CheckRange(c, r);
}

void FieldTraits<float>::Load(float& v, const Json& j, LoadContext&) { v = FloatOf(j); }

void FieldTraits<Vec2>::Load(Vec2& v, const Json& j, LoadContext&) {
    auto n = Numbers(j, 2, 2);
    v = {n[0], n[1]};
}

void FieldTraits<Vec3>::Load(Vec3& v, const Json& j, LoadContext&) {
    auto n = Numbers(j, 2, 3);
    // With two elements z becomes 0 and does not keep its earlier value: [3, 4] loads as (3, 4,
    // 0).
    v = {n[0], n[1], n.size() > 2 ? n[2] : 0.0f};
}

void FieldTraits<Color>::Load(Color& v, const Json& j, LoadContext&) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // Reads the two hex digits at i as a byte and scales it to 0..1: "80" gives 8 * 16 + 0 =
        // 128, about 0.502. It indexes s unchecked, so the length test below must come before the
        // first call.
        auto hex = [&](size_t i) -> float {
            unsigned value = 0;
            for (size_t k = i; k < i + 2; ++k) {
                char ch = s[k];
                // Any other character maps to 99, above the highest digit 15, so a single
                // comparison rejects them all.
                unsigned d = (ch >= '0' && ch <= '9') ? unsigned(ch - '0')
                           : (ch >= 'a' && ch <= 'f') ? unsigned(ch - 'a' + 10)
                           : (ch >= 'A' && ch <= 'F') ? unsigned(ch - 'A' + 10) : 99u;
                if (d > 15) throw LoadError("bad colour " + j.dump() + " (use #rrggbb or #rrggbbaa)");
                value = value * 16 + d;
            }
            return static_cast<float>(value) / 255.0f;
        };
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') throw LoadError("bad colour " + j.dump() + " (use #rrggbb or #rrggbbaa)");
        v = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
        return;
    }
    auto n = Numbers(j, 3, 4);
    // A missing fourth element means opaque, as it does for #rrggbb.
    v = {n[0], n[1], n[2], n.size() > 3 ? n[3] : 1.0f};
}

Json FieldTraits<Color>::Dump(Color v) {
    // Adding 0.5 before truncating rounds to the nearest byte, so a colour loaded from hex dumps
    // the same digits even if float error leaves 128 at 127.99999.
    auto b = [](float f) { return static_cast<int>(f * 255.0f + 0.5f); };
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", b(v.r), b(v.g), b(v.b), b(v.a));
    return std::string(buf);
}

// Null clears the reference. When the path does not resolve, the throw comes before the assignment
// and v keeps its old target.
void FieldTraits<Ref<SceneObject>>::Load(Ref<SceneObject>& v, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (!j.is_string()) throw LoadError("expected an object path, found " + JsonKindName(j));
    v = &ctx.ResolveObject(j.get<std::string>());
}

Json DumpObjectName(const SceneObject* o) { return o ? Json(o->name) : Json(nullptr); }
Json DumpComponentOwnerName(const Component* c) { return c ? Json(c->Object().name) : Json(nullptr); }

}  // namespace bv
