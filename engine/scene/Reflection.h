#pragma once
// Field and handler declarations of component types. A component type declares its fields
// and handlers once; templates, notifications, buttons and the state dump all read them.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/locale/Tr.h"
#include "engine/scene/FieldTraits.h"

namespace bv {

class Component;

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const Json&, LoadContext&)> load;
    std::function<void(const Component&, Json&)> dump;
};

/// A member function that data files may call by name (button clicks, tween ends).
struct HandlerInfo {
    std::string name;
    std::function<void(Component&)> call;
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

/// Marks a field as a text that players read (see TypeBuilder::Field).
struct Translated {};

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

    /// A text that players read: the data file holds its English, and the field the text in
    /// the language spoken (the English when the catalogue has none). With `say`, the English
    /// is handed to that member instead, which keeps it to say again in another language.
    template <class C>
        requires std::is_base_of_v<C, D>
    TypeBuilder& Field(std::string name, std::string C::*member, Translated, void (D::*say)(std::string) = nullptr) {
        Field(std::move(name), member);
        info_.fields.back().load = [member, say](Component& c, const Json& j, LoadContext& ctx) {
            std::string english;
            FieldTraits<std::string>::Load(english, j, ctx);
            if (say) {
                (static_cast<D&>(c).*say)(std::move(english));
            } else {
                static_cast<D&>(c).*member = english.empty() ? english : Tr(english);
            }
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
            [member](const Component& c, Json& out) { FieldTraits<T>::Dump(static_cast<const D&>(c).*member, out); }});
        return *this;
    }

    /// A read-only value for the state dump (derived or private state).
    template <class F>
    TypeBuilder& DumpOnly(std::string name, F getter) {
        info_.fields.push_back({std::move(name), nullptr, [getter](const Component& c, Json& out) {
            using R = std::decay_t<decltype(getter(static_cast<const D&>(c)))>;
            FieldTraits<R>::Dump(getter(static_cast<const D&>(c)), out);
        }});
        return *this;
    }

    TypeBuilder& SingleInstance() {
        info_.singleInstance = true;
        return *this;
    }

    TypeBuilder& Handler(std::string name, void (D::*fn)()) {
        info_.handlers.push_back({std::move(name), [fn](Component& c) { (static_cast<D&>(c).*fn)(); }});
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

}  // namespace bv
