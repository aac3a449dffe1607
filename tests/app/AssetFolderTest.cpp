/*
 * Checks the order in which FindAssetFolder tries its places: the folder given, then the installed
 * one, then the one beside the binary. Each test lays out real folders on disk through Layout and
 * compares the path found, or the text of the LoadError.
 */
#include <gtest/gtest.h>

#include "app/AssetFolder.h"
#include "support/TempFolder.h"

namespace bv {
namespace {

namespace fs = std::filesystem;

// A prefix laid out as an install (bin/ and share/brimvault/assets) or as a build folder (the
// binary beside a link named assets), or both, or neither.
struct Layout {
    // Has to stay the first member: the paths below are initialised from its root, in declaration
    // order.
    test::TempFolder dir{"assets"};
    fs::path bin = dir.Root() / "bin";
    fs::path installed = dir.Root() / "share/brimvault/assets";
    fs::path buildLink = bin / "assets";
    fs::path tree = dir.Root() / "tree-assets";
    Layout(bool withInstalled, bool withBuildLink) {
        fs::create_directories(bin);
        fs::create_directories(tree);
        if (withInstalled) fs::create_directories(installed);
        if (withBuildLink) fs::create_directory_symlink(tree, buildLink);
    }
    fs::path Find(const std::optional<fs::path>& given = std::nullopt) const {
        return FindAssetFolder(given, bin, "../share/brimvault/assets");
    }
};

TEST(AssetFolderTest, AnInstalledTreeUsesItsOwnAssetsBeforeABuildTreeLink) {
    Layout both(true, true);
    // Paths compare by their text, so the result must come back without the "../" of the relative
    // path passed in.
    EXPECT_EQ(both.Find(), both.installed);
    Layout buildOnly(false, true);
    // The link's own path is expected, not the tree it points to.
    EXPECT_EQ(buildOnly.Find(), buildOnly.buildLink);
}

TEST(AssetFolderTest, TheCommandLineFolderWinsAndAMissingOneIsRefusedByName) {
    Layout both(true, true);
    EXPECT_EQ(both.Find(both.tree), both.tree);
    try {
        // Both default folders exist here, so a silent fallback to either would return a path and
        // reach the FAIL.
        both.Find(both.dir.Root() / "nowhere");
        FAIL() << "a missing --assets folder was taken";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("nowhere: there is no asset folder there"), std::string::npos) << e.what();
    }
}

TEST(AssetFolderTest, WithNoFolderAnywhereTheMessageNamesBothPlacesLookedIn) {
    Layout none(false, false);
    try {
        none.Find();
        FAIL() << "found an asset folder where there is none";
    } catch (const LoadError& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find(none.installed.string()), std::string::npos) << text;
        EXPECT_NE(text.find(none.buildLink.string()), std::string::npos) << text;
        EXPECT_NE(text.find("--assets"), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace bv
