/*
 * Maps a type name from a data file to its TypeInfo and optional check, in name order.
 */
#include "engine/assets/ComponentRegistry.h"

#include <stdexcept>

namespace bv {

void ComponentRegistry::Add(const TypeInfo& type, Check check) {
    auto [it, added] = entries_.try_emplace(type.name, Entry{&type, std::move(check)});
    // Types are told apart by address. Adding the same one again keeps the first entry, its check
    // included.
    if (!added && it->second.type != &type)
        throw std::logic_error("two component types are both named '" + type.name + "'");
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view typeName) const {
    auto it = entries_.find(typeName);
    return it == entries_.end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    for (auto& [name, entry] : entries_) names.push_back(name);
    return names;
}

}  // namespace bv
