// Whether the player's progress reaches the user database, read off the store.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/Database.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/SavingStatus.h"
#include "support/TempFolder.h"

namespace bv {
namespace {

namespace fs = std::filesystem;

struct SavingStatusTest : ::testing::Test {
    SavingStatusTest() { Log::SetEchoToStderr(false); }
    ~SavingStatusTest() override { Log::SetEchoToStderr(true); }
    test::TempFolder folder{"saving"};
};

TEST_F(SavingStatusTest, AWritableFileKeepsProgressAndAVanishedOneHasLostIt) {
    const fs::path data = folder.Root() / "data";
    Database db(data / "brimvault.db");
    KeyValueStore store(db);
    store.SetInt("Floor", 4);
    EXPECT_TRUE(CheckSaving(db, store).Kept()) << CheckSaving(db, store).problem;

    // The folder removed under the game: the write still succeeds, into a file nobody reads.
    fs::remove_all(data);
    store.SetInt("Floor", 5);
    const SavingStatus gone = CheckSaving(db, store);
    EXPECT_FALSE(gone.Kept());
    EXPECT_TRUE(gone.lost);
    EXPECT_NE(gone.problem.find("gone"), std::string::npos) << gone.problem;
}

TEST_F(SavingStatusTest, APathTooLongForTheDatabaseIsToldAtOnceAndLostOnceProgressIsMade) {
    // Under the system's limit for a path, over the database's own (about 500 bytes).
    fs::path data = folder.Root();
    for (char c : {'a', 'b', 'c'}) data /= std::string(190, c);
    fs::create_directories(data);
    Database db(data / "brimvault.db");
    ASSERT_NE(db.State(), DatabaseState::Writable) << "this database takes paths of " << (data / "brimvault.db").string().size();
    KeyValueStore store(db);
    const SavingStatus before = CheckSaving(db, store);
    EXPECT_FALSE(before.Kept()) << "nothing will be kept: the player is told before playing";
    EXPECT_FALSE(before.lost) << "but nothing is lost yet";

    store.SetInt("Floor", 2);
    const SavingStatus after = CheckSaving(db, store);
    EXPECT_TRUE(after.lost);
    EXPECT_NE(after.problem.find("1 changes held back"), std::string::npos) << after.problem;
}

}  // namespace
}  // namespace bv
