#include "engine/store/SavingStatus.h"

#include <filesystem>

#include "engine/store/Database.h"
#include "engine/store/KeyValueStore.h"

namespace bv {

SavingStatus CheckSaving(const Database& db, const KeyValueStore& store) {
    if (store.Saving() == SavingState::Superseded) {
        return {db.Path().string() + " held newer progress than this run read at its start (read without its WAL); "
                "this run's changes to those keys were not saved",
                true};
    }
    if (store.UnsavedCount() > 0) {
        const std::string why = db.Problem().empty() ? "the file refuses its writes" : db.Problem();
        return {std::to_string(store.UnsavedCount()) + " changes held back from " + db.Path().string() + " (" + why + ")",
                true};
    }
    if (db.State() == DatabaseState::Memory) return {db.Path().string() + " is not in use (" + db.Problem() + ")", false};
    std::error_code ec;
    // A folder removed under a running game takes the open file with it: writes still
    // succeed, into a file nothing will read again.
    if (!std::filesystem::exists(db.Path(), ec))
        return {db.Path().string() + " is gone from its folder" + (ec ? " (" + ec.message() + ")" : std::string()), true};
    if (db.State() != DatabaseState::Writable) return {db.Path().string() + " cannot be written (" + db.Problem() + ")", false};
    return {};
}

}  // namespace bv
