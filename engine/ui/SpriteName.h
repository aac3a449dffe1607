#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "engine/scene/FieldTraits.h"

namespace bv {

/// A sprite's name together with a handle that stands for it: two names are the same exactly
/// when their handles are, so a check made every frame compares two numbers, not two texts.
/// Whatever is written to it (by code or a data file) takes its handle at once; the handles
/// of the few names a run uses are kept for the run.
class SpriteName {
public:
    SpriteName() = default;
    SpriteName(std::string name) { Assign(std::move(name)); }
    SpriteName(const char* name) : SpriteName(std::string(name)) {}
    SpriteName& operator=(std::string name) {
        Assign(std::move(name));
        return *this;
    }
    SpriteName& operator=(const char* name) { return *this = std::string(name); }

    const std::string& Str() const { return name_; }
    operator const std::string&() const { return name_; }
    bool empty() const { return name_.empty(); }

    friend bool operator==(const SpriteName& a, const SpriteName& b) { return a.handle_ == b.handle_; }
    friend bool operator==(const SpriteName& a, const std::string& b) { return a.name_ == b; }
    friend bool operator==(const SpriteName& a, const char* b) { return a.name_ == b; }
    friend std::ostream& operator<<(std::ostream& os, const SpriteName& n);

private:
    void Assign(std::string name);

    std::string name_;
    std::uint32_t handle_ = 0;  // the empty name's
};

/// Written in data files as the plain name.
template <>
struct FieldTraits<SpriteName> {
    static void Load(SpriteName& v, const Json& j, LoadContext& ctx);
    static void Dump(const SpriteName& v, Json& out);
};

}  // namespace bv
