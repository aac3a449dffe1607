/*
 * Converts single field values between JSON and C++ types, and holds the non-template work that
 * the templates in the header call. Every loader checks the JSON's kind and size before it
 * assigns, and reports a mismatch as a LoadError that quotes or names what was found. Range limits
 * are a separate step, run on the value after it has been loaded. Dumpers only overwrite or extend
 * the Json they are handed.
 */
#include "engine/scene/FieldTraits.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/Json.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace bv {

// Scalars are shown with their value, while arrays and objects are only named, because their dump
// could be of any length.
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
    // The 1e15 limit also keeps the text inside the buffer: at most 15 digits and a sign, where
    // "%.0f" of a huge double could run past 300 digits.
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
    // Tested as a double, before narrowing: 1e39 is finite here but lies past float's largest
    // value, about 3.4e38.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        throw LoadError("the number " + j.dump() + " is out of range");
    return static_cast<float>(d);
}

// Both counts are inclusive. Equal counts shorten the message: 2 and 2 give "an array of 2
// numbers", 2 and 3 give "an array of 2 to 3 numbers".
std::vector<float> Numbers(const Json& j, size_t minCount, size_t maxCount) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
        throw LoadError("expected an array of " + std::to_string(minCount) +
                        (maxCount != minCount ? " to " + std::to_string(maxCount) : std::string()) + " numbers, found " +
                        JsonKindName(j));
    std::vector<float> out;
    for (auto& e : j) out.push_back(FloatOf(e));
    return out;
}

void CheckWhole(const Json& j) {
    // True for signed and unsigned values alike, but not for 3.0, which the JSON library holds as
    // a float.
    if (!j.is_number_integer()) throw LoadError("expected a whole number, found " + JsonKindName(j));
}

[[noreturn]] void ThrowOutOfRange(const Json& j) { throw LoadError("number " + j.dump() + " is out of range"); }
}  // namespace

void CheckRange(double v, Range r) {
    // Written as a negated "inside" test so that NaN, for which both comparisons are false, is
    // refused too.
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

namespace detail {

std::int64_t LoadSignedWhole(const Json& j, std::int64_t min, std::int64_t max) {
    CheckWhole(j);
    // The parser stores non-negative whole numbers as unsigned. They are compared as such, because
    // one above the int64 range would turn negative if read as signed. Casting `max` needs it to
    // be non-negative, as the numeric_limits maxima are. For an int8 field, 200 stops here against
    // 127, and -129 stops at the signed test below.
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(max)) ThrowOutOfRange(j);
        return static_cast<std::int64_t>(u);
    }
    const auto s = j.get<std::int64_t>();
    if (s < min || s > max) ThrowOutOfRange(j);
    return s;
}

std::uint64_t LoadUnsignedWhole(const Json& j, std::uint64_t max) {
    CheckWhole(j);
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > max) ThrowOutOfRange(j);
        return u;
    }
    const auto s = j.get<std::int64_t>();
    // The sign is tested before the cast: -1 would become 18446744073709551615 and pass as a
    // 64-bit field's maximum.
    if (s < 0 || static_cast<std::uint64_t>(s) > max) ThrowOutOfRange(j);
    return static_cast<std::uint64_t>(s);
}

void DumpSignedWhole(std::int64_t v, Json& out) { out = v; }
void DumpUnsignedWhole(std::uint64_t v, Json& out) { out = v; }

// Matching is exact, case included, and the position found is the result. LoadNamedEnum casts it
// straight to the enum, so reordering the names changes what existing files mean.
std::size_t LoadName(const Json& j, const char* const* names, std::size_t count) {
    auto list = [&] {
        std::string all;
        for (std::size_t i = 0; i < count; ++i) all += (i ? ", " : "") + std::string("\"") + names[i] + "\"";
        return all;
    };
    if (!j.is_string()) throw LoadError("expected one of " + list() + ", found " + JsonKindName(j));
    const std::string s = j.get<std::string>();
    for (std::size_t i = 0; i < count; ++i)
        if (s == names[i]) return i;
    throw LoadError("unknown value \"" + s + "\" (expected one of " + list() + ")");
}

void DumpName(int index, const char* const* names, std::size_t count, Json& out) {
    // A negative index wraps to a huge value, so the single comparison below covers both ends.
    const auto i = static_cast<std::size_t>(index);
    if (i < count) out = names[i];
    else out = index;
}

std::size_t ArraySize(const Json& j) {
    if (!j.is_array()) throw LoadError("expected an array, found " + JsonKindName(j));
    return j.size();
}

const Json& ArrayItem(const Json& array, std::size_t i) { return array[i]; }

// The vector dump starts with this, so an empty vector is written as [] and nothing `out` held
// before remains.
void DumpEmptyArray(Json& out) { out = Json::array(); }

Json& DumpAppend(Json& array) {
    array.push_back(nullptr);
    // The reference holds only until the next append, which may move the elements; fill each item
    // before adding another.
    return array.back();
}

SceneObject* LoadObjectPath(const Json& j, LoadContext& ctx) {
    // ResolveObject returns a reference or throws, so a null result can only mean that the file
    // said null.
    if (j.is_null()) return nullptr;
    if (!j.is_string()) throw LoadError("expected an object path, found " + JsonKindName(j));
    return &ctx.ResolveObject(j.get<std::string>());
}

void ThrowNoComponent(const Json& path, const char* typeName) {
    throw LoadError("object '" + path.get<std::string>() + "' has no " + std::string(typeName));
}

}  // namespace detail

void FieldTraits<bool>::Load(bool& v, const Json& j, LoadContext&) {
    if (!j.is_boolean()) throw LoadError("expected true or false, found " + JsonKindName(j));
    v = j.get<bool>();
}
void FieldTraits<bool>::Dump(bool v, Json& out) { out = v; }

void FieldTraits<float>::Load(float& v, const Json& j, LoadContext&) { v = FloatOf(j); }
void FieldTraits<float>::Dump(float v, Json& out) { out = v; }

void FieldTraits<std::string>::Load(std::string& v, const Json& j, LoadContext&) {
    if (!j.is_string()) throw LoadError("expected a string, found " + JsonKindName(j));
    v = j.get<std::string>();
}
void FieldTraits<std::string>::Dump(const std::string& v, Json& out) { out = v; }

void FieldTraits<Vec2>::Load(Vec2& v, const Json& j, LoadContext&) {
    auto n = Numbers(j, 2, 2);
    v = {n[0], n[1]};
}
void FieldTraits<Vec2>::Dump(Vec2 v, Json& out) { out = Json::array({v.x, v.y}); }

void FieldTraits<Vec3>::Load(Vec3& v, const Json& j, LoadContext&) {
    // Two numbers are enough for a flat position: [3, 4] loads as (3, 4, 0).
    auto n = Numbers(j, 2, 3);
    v = {n[0], n[1], n.size() > 2 ? n[2] : 0.0f};
}
void FieldTraits<Vec3>::Dump(Vec3 v, Json& out) { out = Json::array({v.x, v.y, v.z}); }

void FieldTraits<Color>::Load(Color& v, const Json& j, LoadContext&) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // Reads the two hex digits at `i` as one channel: "80" is 8 * 16 + 0 = 128, and 128 / 255
        // is about 0.502. Any other character gets 99, which fails the test for a digit above 15.
        auto hex = [&](size_t i) -> float {
            unsigned value = 0;
            for (size_t k = i; k < i + 2; ++k) {
                char ch = s[k];
                unsigned d = (ch >= '0' && ch <= '9') ? unsigned(ch - '0')
                           : (ch >= 'a' && ch <= 'f') ? unsigned(ch - 'a' + 10)
                           : (ch >= 'A' && ch <= 'F') ? unsigned(ch - 'A' + 10) : 99u;
                if (d > 15) throw LoadError("bad colour " + j.dump() + " (use #rrggbb or #rrggbbaa)");
                value = value * 16 + d;
            }
            return static_cast<float>(value) / 255.0f;
        };
        // The length must be settled before hex runs, as it indexes the string unchecked: 7 is '#'
        // and three pairs, 9 adds the alpha pair. Without alpha the colour is opaque.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') throw LoadError("bad colour " + j.dump() + " (use #rrggbb or #rrggbbaa)");
        v = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
        return;
    }
    auto n = Numbers(j, 3, 4);
    v = {n[0], n[1], n[2], n.size() > 3 ? n[3] : 1.0f};
}

void FieldTraits<Color>::Dump(Color v, Json& out) {
    // The cast cuts off the fraction, so adding 0.5 rounds to the nearest step: 0.5 gives 128.0
    // and is written as 80. A channel loaded from two hex digits therefore dumps as the same two
    // digits.
    auto b = [](float f) { return static_cast<int>(f * 255.0f + 0.5f); };
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", b(v.r), b(v.g), b(v.b), b(v.a));
    out = std::string(buf);
}

void FieldTraits<Ref<SceneObject>>::Load(Ref<SceneObject>& v, const Json& j, LoadContext& ctx) {
    v = detail::LoadObjectPath(j, ctx);
}

// Ref::Get gives null for a destroyed target, so such a reference is dumped as null, just like one
// never set.
void DumpObjectName(const SceneObject* o, Json& out) { out = o ? Json(o->name) : Json(nullptr); }
void DumpComponentOwnerName(const Component* c, Json& out) { out = c ? Json(c->Object().name) : Json(nullptr); }

}  // namespace bv
