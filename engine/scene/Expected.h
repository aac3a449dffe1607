#pragma once
#include "engine/scene/Handle.h"

namespace bv {

/// A place in the code, taken where a call is written: CodePlace::Here() as a default
/// argument is the caller's file and line. (std::source_location is not in every standard
/// library the game is built with.)
struct CodePlace {
    const char* file;
    int line;
    static constexpr CodePlace Here(const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
        return {file, line};
    }
};

/// Logs a warning that `what` is missing, naming the place in the code that asked; only the
/// first time that place asks, so a frame loop that keeps asking says it once.
void WarnMissingOnce(const char* what, CodePlace where);

/// What the data must supply (a template's reference field, a component beside this one):
/// the target as it is, but a missing one is reported once per place instead of passing in
/// silence. Where absence is normal (a screen gone after a fade, an optional widget), ask
/// the reference itself.
template <class T>
T* Expected(T* target, const char* what, CodePlace where = CodePlace::Here()) {
    if (!target) WarnMissingOnce(what, where);
    return target;
}

template <class T>
T* Expected(const Ref<T>& ref, const char* what, CodePlace where = CodePlace::Here()) {
    return Expected(ref.Get(), what, where);
}

}  // namespace bv
