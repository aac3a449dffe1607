#pragma once
// How a field's value is read from a data file and written to the state dump, per kind of
// value. Only declarations and thin templates live here; the JSON work is out of line in
// FieldTraits.cpp, so that a component header costs the JSON library's forward declarations
// and not the library.
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/JsonFwd.h"
#include "engine/core/LoadError.h"
#include "engine/math/Vec.h"
#include "engine/scene/EnumNames.h"
#include "engine/scene/Handle.h"

namespace bv {

class AssetDatabase;
class Component;
class SceneObject;

/// What a field loader may ask of the file being loaded.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    /// The object at `path` (names separated by '/', from the file's root); throws LoadError.
    virtual SceneObject& ResolveObject(const std::string& path) = 0;
    virtual AssetDatabase& Assets() = 0;
};

/// How one field type is read from and written to JSON. Specialise for new field types with
///     static void Load(T& v, const Json& j, LoadContext& ctx);  // throws LoadError
///     static void Dump(const T& v, Json& out);
/// Dump fills `out` instead of returning a value so that the declarations built in component
/// headers can call it without the complete JSON type; a body that builds JSON belongs in a
/// source file.
template <class T, class Enable = void>
struct FieldTraits;

/// Inclusive bounds that a number read from a file must lie within (every element of a
/// vector). Fields whose values size memory, loops or arithmetic declare them, so that a file
/// cannot ask for a 1e8 x 1e8 sprite or a voice pool of two billion.
struct Range {
    double min;
    double max;
};

/// Places, offsets and tween ends in canvas units (the canvas is 1920 high): far past any
/// screen, and far from where float arithmetic or a conversion to pixels breaks down.
inline constexpr Range kPlaceRange{-100000, 100000};
/// Durations and delays in seconds.
inline constexpr Range kSecondsRange{0, 3600};

void CheckRange(double v, Range r);
void CheckRange(Vec2 v, Range r);
void CheckRange(Vec3 v, Range r);
void CheckRange(Color v, Range r);
template <class T>
    requires std::is_arithmetic_v<T>
void CheckRange(T v, Range r) {
    CheckRange(static_cast<double>(v), r);
}
template <class T>
void CheckRange(const std::vector<T>& v, Range r) {
    for (const T& item : v) CheckRange(item, r);
}

/// "null", "the whole number 3", "an array" ...: what a file gave, for messages.
std::string JsonKindName(const Json& j);

// The JSON work behind the templates below, out of line.
namespace detail {
std::int64_t LoadSignedWhole(const Json& j, std::int64_t min, std::int64_t max);
std::uint64_t LoadUnsignedWhole(const Json& j, std::uint64_t max);
void DumpSignedWhole(std::int64_t v, Json& out);
void DumpUnsignedWhole(std::uint64_t v, Json& out);
/// The index of the name `j` holds; LoadError for anything else.
std::size_t LoadName(const Json& j, const char* const* names, std::size_t count);
/// The name of `index`, or the number itself when it has none.
void DumpName(int index, const char* const* names, std::size_t count, Json& out);
/// The length of an array; LoadError when `j` is something else.
std::size_t ArraySize(const Json& j);
const Json& ArrayItem(const Json& array, std::size_t i);
void DumpEmptyArray(Json& out);
/// A new null element at the end of `array`, for the caller to fill.
Json& DumpAppend(Json& array);
/// Null for null, else the object at the path `j` holds; LoadError for anything else.
SceneObject* LoadObjectPath(const Json& j, LoadContext& ctx);
[[noreturn]] void ThrowNoComponent(const Json& path, const char* typeName);
}  // namespace detail

// ---- field traits for the basic kinds ------------------------------------------------

template <>
struct FieldTraits<bool> {
    static void Load(bool& v, const Json& j, LoadContext&);
    static void Dump(bool v, Json& out);
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Load(T& v, const Json& j, LoadContext&) {
        if constexpr (std::is_signed_v<T>)
            v = static_cast<T>(detail::LoadSignedWhole(j, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
        else
            v = static_cast<T>(detail::LoadUnsignedWhole(j, std::numeric_limits<T>::max()));
    }
    static void Dump(T v, Json& out) {
        if constexpr (std::is_signed_v<T>) detail::DumpSignedWhole(v, out);
        else detail::DumpUnsignedWhole(v, out);
    }
};

/// Reads an enum written by one of its names; numbers are refused.
template <class E, std::size_t N>
void LoadNamedEnum(E& v, const Json& j, const std::array<const char*, N>& names) {
    v = static_cast<E>(detail::LoadName(j, names.data(), N));
}

/// Writes an enum by its name (by its number when it has none).
template <class E, std::size_t N>
void DumpNamedEnum(E v, const std::array<const char*, N>& names, Json& out) {
    detail::DumpName(static_cast<int>(v), names.data(), N, out);
}

/// Enums are read by name (EnumNames) and dumped as their number, as the state dump always
/// has; a type that dumps its names too specialises FieldTraits itself.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void Load(T& v, const Json& j, LoadContext&) { LoadNamedEnum(v, j, EnumNames<T>::names); }
    static void Dump(T v, Json& out) { detail::DumpSignedWhole(static_cast<int>(v), out); }
};

template <>
struct FieldTraits<float> {
    static void Load(float& v, const Json& j, LoadContext&);
    static void Dump(float v, Json& out);
};

template <>
struct FieldTraits<std::string> {
    static void Load(std::string& v, const Json& j, LoadContext&);
    static void Dump(const std::string& v, Json& out);
};

template <>
struct FieldTraits<Vec2> {
    static void Load(Vec2& v, const Json& j, LoadContext& ctx);
    static void Dump(Vec2 v, Json& out);
};

template <>
struct FieldTraits<Vec3> {
    static void Load(Vec3& v, const Json& j, LoadContext& ctx);
    static void Dump(Vec3 v, Json& out);
};

/// Colours are "#rrggbb" or "#rrggbbaa", or an array of 3 or 4 numbers 0..1.
template <>
struct FieldTraits<Color> {
    static void Load(Color& v, const Json& j, LoadContext& ctx);
    static void Dump(Color v, Json& out);
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static void Load(std::vector<T>& v, const Json& j, LoadContext& ctx) {
        const std::size_t size = detail::ArraySize(j);
        v.clear();
        for (std::size_t i = 0; i < size; ++i) {
            T item{};
            try {
                FieldTraits<T>::Load(item, detail::ArrayItem(j, i), ctx);
            } catch (const LoadError& e) {
                throw LoadError("item " + std::to_string(i) + ": " + e.what());
            }
            v.push_back(std::move(item));
        }
    }
    static void Dump(const std::vector<T>& v, Json& out) {
        detail::DumpEmptyArray(out);
        for (auto& item : v) FieldTraits<T>::Dump(item, detail::DumpAppend(out));
    }
};

// Object and component references: loaded from an object path, dumped as the target's name.
void DumpObjectName(const SceneObject* o, Json& out);
void DumpComponentOwnerName(const Component* c, Json& out);

template <>
struct FieldTraits<Ref<SceneObject>> {
    static void Load(Ref<SceneObject>& v, const Json& j, LoadContext& ctx);
    static void Dump(const Ref<SceneObject>& v, Json& out) { DumpObjectName(v.Get(), out); }
};

// Component references (FieldTraits<Ref<T>> for component types) live in SceneObject.h,
// where the object's component lookup is known.

}  // namespace bv
