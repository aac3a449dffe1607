// The saved-progress store opening a damaged database file: it reads what it can, moves a
// corrupt file aside and starts afresh, or says why it cannot; it never crashes.
#include <cstddef>
#include <cstdint>
#include <exception>

#include "engine/core/Log.h"
#include "engine/store/Database.h"
#include "engine/store/KeyValueStore.h"
#include "fuzz/FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        bv::Log::SetEchoToStderr(false);
        return true;
    }();
    (void)quiet;
    bv::fuzz::FuzzFolder folder("store");
    folder.Write("brimvault.db", data, size);
    try {
        bv::Database db(folder.Root() / "brimvault.db");
        bv::KeyValueStore store(db);
        store.GetInt("Floor", 1);
        store.HasKey("DoubleDice");
        store.SetInt("Floor", 7);
        if (store.GetInt("Floor", 0) != 7) __builtin_trap();
        store.DeleteKey("Floor");
    } catch (const std::exception&) {
        // A file that cannot be opened at all is reported, not a crash.
    }
    return 0;
}
