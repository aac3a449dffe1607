#pragma once
// Field and handler declarations of component types. A component type declares its fields
// and handlers once; templates, notifications, buttons and the state dump all read them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/scene/EnumNames.h"
#include "engine/scene/Handle.h"

namespace bv {

class Component;
class SceneObject;
class AssetDatabase;
using Json = nlohmann::json;

/// A data file names something that does not exist or has the wrong form.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// What a field loader may ask of the file being loaded.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    /// The object at `path` (names separated by '/', from the file's root); throws LoadError.
    virtual SceneObject& ResolveObject(const std::string& path) = 0;
    virtual AssetDatabase& Assets() = 0;
};

/// How one field type is read from and written to JSON. Specialise for new field types.
template <class T, class Enable = void>
struct FieldTraits;

/// The argument of a by-name notification or handler call.
using MessageArg = std::variant<std::monostate, int, float>;

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const Json&, LoadContext&)> load;
    std::function<Json(const Component&)> dump;
};

struct HandlerInfo {
    std::string name;
    enum class Arg { None, Int, Float } arg = Arg::None;
    std::function<void(Component&, const MessageArg&)> call;
};

class TypeInfo {
public:
    std::string name;
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract or engine-made types
    std::vector<FieldInfo> fields;
    std::vector<HandlerInfo> handlers;
    /// One live instance per scene, reached through an Instance accessor; the state dump lists these.
    bool singleInstance = false;

    const FieldInfo* FindField(std::string_view n) const {
        for (auto& f : fields) if (f.name == n) return &f;
        return nullptr;
    }
    const HandlerInfo* FindHandler(std::string_view n) const {
        for (auto& h : handlers) if (h.name == n) return &h;
        return nullptr;
    }
};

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

template <class D>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    /// A field whose loaded value must lie within `range` (a LoadError otherwise).
    template <class T, class C>
        requires std::is_base_of_v<C, D>
    TypeBuilder& Field(std::string name, T C::*member, Range range) {
        Field(std::move(name), member);
        info_.fields.back().load = [member, range](Component& c, const Json& j, LoadContext& ctx) {
            T& field = static_cast<D&>(c).*member;
            FieldTraits<T>::Load(field, j, ctx);
            CheckRange(field, range);
        };
        return *this;
    }

    template <class T, class C>
        requires std::is_base_of_v<C, D>
    TypeBuilder& Field(std::string name, T C::*member) {
        info_.fields.push_back({std::move(name),
            [member](Component& c, const Json& j, LoadContext& ctx) {
                FieldTraits<T>::Load(static_cast<D&>(c).*member, j, ctx);
            },
            [member](const Component& c) { return FieldTraits<T>::Dump(static_cast<const D&>(c).*member); }});
        return *this;
    }

    /// A read-only value for the state dump (derived or private state).
    template <class F>
    TypeBuilder& DumpOnly(std::string name, F getter) {
        info_.fields.push_back({std::move(name), nullptr, [getter](const Component& c) {
            using R = std::decay_t<decltype(getter(static_cast<const D&>(c)))>;
            return FieldTraits<R>::Dump(getter(static_cast<const D&>(c)));
        }});
        return *this;
    }

    TypeBuilder& SingleInstance() {
        info_.singleInstance = true;
        return *this;
    }

    TypeBuilder& Handler(std::string name, void (D::*fn)()) {
        info_.handlers.push_back({std::move(name), HandlerInfo::Arg::None,
            [fn](Component& c, const MessageArg&) { (static_cast<D&>(c).*fn)(); }});
        return *this;
    }
    TypeBuilder& Handler(std::string name, void (D::*fn)(int)) {
        info_.handlers.push_back({std::move(name), HandlerInfo::Arg::Int, [fn](Component& c, const MessageArg& a) {
            (static_cast<D&>(c).*fn)(std::holds_alternative<int>(a) ? std::get<int>(a)
                                     : std::holds_alternative<float>(a) ? static_cast<int>(std::get<float>(a)) : 0);
        }});
        return *this;
    }
    TypeBuilder& Handler(std::string name, void (D::*fn)(float)) {
        info_.handlers.push_back({std::move(name), HandlerInfo::Arg::Float, [fn](Component& c, const MessageArg& a) {
            (static_cast<D&>(c).*fn)(std::holds_alternative<float>(a) ? std::get<float>(a)
                                     : std::holds_alternative<int>(a) ? static_cast<float>(std::get<int>(a)) : 0.0f);
        }});
        return *this;
    }

private:
    TypeInfo& info_;
};

namespace detail {
template <class D>
concept HasDescribe = requires(TypeBuilder<D>& b) { D::Describe(b); };
}

/// The declared type of component class D (D::TypeName, D::Describe if present).
template <class D>
const TypeInfo& TypeOf() {
    static const TypeInfo info = [] {
        TypeInfo t;
        t.name = D::TypeName;
        if constexpr (std::is_default_constructible_v<D> && !std::is_abstract_v<D>) {
            t.create = [] { return std::unique_ptr<Component>(new D()); };
        }
        if constexpr (detail::HasDescribe<D>) {
            TypeBuilder<D> b(t);
            D::Describe(b);
        }
        return t;
    }();
    return info;
}

// ---- field traits for the basic kinds ------------------------------------------------

std::string JsonKindName(const Json& j);

template <>
struct FieldTraits<bool> {
    static void Load(bool& v, const Json& j, LoadContext&) {
        if (!j.is_boolean()) throw LoadError("expected true or false, found " + JsonKindName(j));
        v = j.get<bool>();
    }
    static Json Dump(bool v) { return v; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Load(T& v, const Json& j, LoadContext&) {
        if (!j.is_number_integer())
            throw LoadError("expected a whole number, found " + JsonKindName(j));
        if (j.is_number_unsigned()) {
            auto u = j.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                throw LoadError("number " + j.dump() + " is out of range");
            v = static_cast<T>(u);
            return;
        }
        auto s = j.get<std::int64_t>();
        if (s < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
            (s > 0 && static_cast<std::uint64_t>(s) > static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
            throw LoadError("number " + j.dump() + " is out of range");
        v = static_cast<T>(s);
    }
    static Json Dump(T v) { return v; }
};

/// Reads an enum written by one of its names; numbers are refused.
template <class E, std::size_t N>
void LoadNamedEnum(E& v, const Json& j, const std::array<const char*, N>& names) {
    auto list = [&] {
        std::string all;
        for (std::size_t i = 0; i < N; ++i) all += (i ? ", " : "") + std::string("\"") + names[i] + "\"";
        return all;
    };
    if (!j.is_string()) throw LoadError("expected one of " + list() + ", found " + JsonKindName(j));
    const std::string s = j.get<std::string>();
    for (std::size_t i = 0; i < N; ++i)
        if (s == names[i]) {
            v = static_cast<E>(i);
            return;
        }
    throw LoadError("unknown value \"" + s + "\" (expected one of " + list() + ")");
}

template <class E, std::size_t N>
Json DumpNamedEnum(E v, const std::array<const char*, N>& names) {
    const auto i = static_cast<std::size_t>(v);
    return i < N ? Json(names[i]) : Json(static_cast<int>(v));
}

/// Enums are read by name (EnumNames) and dumped as their number, as the state dump always
/// has; a type that dumps its names too specialises FieldTraits itself.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void Load(T& v, const Json& j, LoadContext&) { LoadNamedEnum(v, j, EnumNames<T>::names); }
    static Json Dump(T v) { return static_cast<int>(v); }
};

template <>
struct FieldTraits<float> {
    static void Load(float& v, const Json& j, LoadContext&);
    static Json Dump(float v) { return v; }
};

template <>
struct FieldTraits<std::string> {
    static void Load(std::string& v, const Json& j, LoadContext&) {
        if (!j.is_string()) throw LoadError("expected a string, found " + JsonKindName(j));
        v = j.get<std::string>();
    }
    static Json Dump(const std::string& v) { return v; }
};

template <>
struct FieldTraits<Vec2> {
    static void Load(Vec2& v, const Json& j, LoadContext& ctx);
    static Json Dump(Vec2 v) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldTraits<Vec3> {
    static void Load(Vec3& v, const Json& j, LoadContext& ctx);
    static Json Dump(Vec3 v) { return Json::array({v.x, v.y, v.z}); }
};

/// Colours are "#rrggbb" or "#rrggbbaa", or an array of 3 or 4 numbers 0..1.
template <>
struct FieldTraits<Color> {
    static void Load(Color& v, const Json& j, LoadContext& ctx);
    static Json Dump(Color v);
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static void Load(std::vector<T>& v, const Json& j, LoadContext& ctx) {
        if (!j.is_array()) throw LoadError("expected an array, found " + JsonKindName(j));
        v.clear();
        for (size_t i = 0; i < j.size(); ++i) {
            T item{};
            try {
                FieldTraits<T>::Load(item, j[i], ctx);
            } catch (const LoadError& e) {
                throw LoadError("item " + std::to_string(i) + ": " + e.what());
            }
            v.push_back(std::move(item));
        }
    }
    static Json Dump(const std::vector<T>& v) {
        Json a = Json::array();
        for (auto& item : v) a.push_back(FieldTraits<T>::Dump(item));
        return a;
    }
};

// Object and component references: loaded from an object path, dumped as the target's name.
Json DumpObjectName(const SceneObject* o);

template <>
struct FieldTraits<Ref<SceneObject>> {
    static void Load(Ref<SceneObject>& v, const Json& j, LoadContext& ctx);
    static Json Dump(const Ref<SceneObject>& v) { return DumpObjectName(v.Get()); }
};

Json DumpComponentOwnerName(const Component* c);
// Component references (FieldTraits<Ref<T>> for component types) live in SceneObject.h,
// where the object's component lookup is known.

}  // namespace bv
