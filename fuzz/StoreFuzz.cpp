// The saved-progress store opening a damaged database file with its side files as a crash
// leaves them: it reads what it can, replaces a corrupt file with what could be read, or
// says why it cannot; it never crashes, and what it reports saved is there at the next start.
//
// Input: the main file, then the -wal, then the -shm; the last four bytes give the sizes of
// the -wal and the -shm (16 bits each, little-endian). Where they do not fit, the whole
// input is the main file and there are no side files.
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
    std::size_t mainSize = size, walSize = 0, shmSize = 0;
    if (size >= 4) {
        const std::uint8_t* tail = data + size - 4;
        const std::size_t wal = tail[0] | (tail[1] << 8), shm = tail[2] | (tail[3] << 8);
        if (wal + shm <= size - 4) {
            walSize = wal;
            shmSize = shm;
            mainSize = size - 4 - wal - shm;
        }
    }
    bv::fuzz::FuzzFolder folder("store");
    folder.Write("brimvault.db", data, mainSize);
    if (walSize) folder.Write("brimvault.db-wal", data + mainSize, walSize);
    if (shmSize) folder.Write("brimvault.db-shm", data + mainSize + walSize, shmSize);
    const auto file = folder.Root() / "brimvault.db";
    try {
        bool saved = false;
        {
            bv::Database db(file);
            bv::KeyValueStore store(db);
            store.GetInt("Floor", 1);
            store.HasKey("DoubleDice");
            store.SetInt("Floor", 7);
            if (store.GetInt("Floor", 0) != 7) __builtin_trap();
            store.SetInt("Conquests", 3);
            store.DeleteKey("Conquests");
            saved = db.IsPersistent() && store.Saving() == bv::SavingState::Saved;
        }
        // What was reported saved must come back.
        if (saved) {
            const auto keys = bv::LoadSavedKeys(file);
            const auto floor = keys.find("Floor");
            if (floor == keys.end() || floor->second != 7 || keys.contains("Conquests")) __builtin_trap();
        }
    } catch (const std::exception&) {
        // A file that cannot be opened at all is reported, not a crash.
    }
    return 0;
}
