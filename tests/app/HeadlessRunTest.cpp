#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/app/RunBinary.h"

namespace bv {
namespace {

namespace fs = std::filesystem;

/// An asset folder with the test's sample scene (every kind of widget, no game) as its boot
/// scene, so the game starts on it whatever the real assets hold.
void CopySampleAssets(const fs::path& to) {
    const fs::path from = BV_ASSET_DIR;
    for (const char* dir : {"atlases", "fonts", "Resources/Maps"}) {
        fs::create_directories(to / dir);
        fs::copy(from / dir, to / dir, fs::copy_options::recursive);
    }
    fs::create_directories(to / "scenes");
    fs::copy_file(from.parent_path() / "tests/app/data/Sample.json", to / "scenes/Boot.json");
}

struct Rgba {
    int r, g, b, a;
};

Rgba PixelAt(SDL_Surface* s, int x, int y) {
    const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

TEST(HeadlessRunTest, ScreenshotOfTheSampleSceneAtTheScreenSize) {
    test::TempFolder dir("app");
    CopySampleAssets(dir.Root() / "assets");
    test::WriteWholeFile(dir.Root() / "script.txt",
              "# press the sample's button once, then take a picture\n"
              "0.5 tap CountButton\n"
              "1.5 screenshot shots/sample.png\n");
    fs::create_directories(dir.Root() / "shots");
    RunResult r = RunBrimvault("--headless --seconds 2 --screen 540x960 --script script.txt --seed 7"
                               " --assets assets --data-dir user --dump-state state.json",
                               dir.Root());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_directory(dir.Root() / "user/data"));
    EXPECT_NE(r.err.find("video driver dummy"), std::string::npos) << r.err;

    // The picture: the screen's size, and the sample's things where the scene puts them.
    SDL_Surface* loaded = IMG_Load((dir.Root() / "shots/sample.png").c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 540);
    EXPECT_EQ(shot->h, 960);
    std::set<int> colours;
    for (int y = 0; y < shot->h; y += 4)
        for (int x = 0; x < shot->w; x += 4) {
            Rgba p = PixelAt(shot, x, y);
            colours.insert((p.r << 16) | (p.g << 8) | p.b);
        }
    EXPECT_GT(colours.size(), 500u) << "the picture is nearly flat";
    // Canvas 1080 x 1920 at half scale: the canvas point (x, y) is pixel (270 + x/2, 480 - y/2).
    const Rgba button = PixelAt(shot, 270 - 60, 480 + 335);  // the green play button, left of its arrow
    EXPECT_GT(button.g, 150);
    EXPECT_GT(button.g, button.r + 40);
    EXPECT_GT(button.g, button.b + 40);
    const Rgba panel = PixelAt(shot, 270 - 180, 480 + 180);  // the panel's cream inside
    EXPECT_GT(panel.r, 200);
    EXPECT_GT(panel.g, 190);
    const Rgba topBar = PixelAt(shot, 20, 10);  // the dark top bar
    EXPECT_LT(topBar.r, 110);
    EXPECT_LT(topBar.g, 110);
    SDL_FreeSurface(shot);

    // The tap found a live button, and the dump shows the scene's tree.
    EXPECT_EQ(r.err.find("script: CountButton"), std::string::npos) << r.err;
    auto state = nlohmann::json::parse(test::ReadWholeFile(dir.Root() / "state.json"));
    EXPECT_EQ(state["tree"]["name"], "Boot");
    ASSERT_EQ(state["tree"]["children"].size(), 1u);
    const auto& uiRoot = state["tree"]["children"][0];
    EXPECT_EQ(uiRoot["name"], "UI Root");
    EXPECT_EQ(uiRoot["active"], true);
    std::set<std::string> names;
    for (auto& c : uiRoot["children"]) names.insert(c["name"].get<std::string>());
    EXPECT_TRUE(names.count("Panel") && names.count("Background") && names.count("Logo")) << uiRoot.dump(1);
    EXPECT_TRUE(state["overlays"].is_array());

    // Frame times of the whole run: two seconds of fixed steps, in the dump and in the log.
    const auto& frames = state["frames"];
    EXPECT_EQ(frames["count"], 120) << frames.dump();
    EXPECT_GT(frames["longest_ms"].get<double>(), 0.0);
    EXPECT_LE(frames["median_ms"].get<double>(), frames["p99_ms"].get<double>());
    EXPECT_LE(frames["p99_ms"].get<double>(), frames["longest_ms"].get<double>());
    EXPECT_NE(r.err.find("120 frames: median "), std::string::npos) << r.err;
}

TEST(HeadlessRunTest, ABrokenSceneExitsThreeNamingTheFileAndTheName) {
    test::TempFolder dir("app");
    CopySampleAssets(dir.Root() / "assets");
    test::WriteWholeFile(dir.Root() / "assets/templates/Broken.json",
              R"({"name": "Broken", "children": [{"name": "Inner", "components": [{"type": "Sprite", "atlas": "ui", "spriteName": "no_such_picture"}]}]})");
    test::WriteWholeFile(dir.Root() / "assets/scenes/Boot.json",
              R"({"name": "Boot", "objects": [{"name": "Holder", "components": [{"type": "NoSuchComponent"}]}]})");
    RunResult r = RunBrimvault("--headless --seconds 1 --assets assets --data-dir user", dir.Root());
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("brimvault: scenes/Boot.json: Holder: unknown component type 'NoSuchComponent'"),
              std::string::npos)
        << r.err;

    // Another run, the same folder: a boot scene that is fine but a sprite that is not.
    test::WriteWholeFile(dir.Root() / "assets/scenes/Boot.json",
              R"({"name": "Boot", "objects": [{"name": "Holder", "children": [{"name": "Pic",
                  "components": [{"type": "Sprite", "atlas": "ui", "spriteName": "no_such_picture"}]}]}]})");
    r = RunBrimvault("--headless --seconds 1 --assets assets --data-dir user", dir.Root());
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("scenes/Boot.json: Holder/Pic: Sprite"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("no_such_picture"), std::string::npos) << r.err;

    // No boot scene (there is no other to fall back on), and an asset folder that is not there.
    fs::remove(dir.Root() / "assets/scenes/Boot.json");
    r = RunBrimvault("--headless --seconds 1 --assets assets --data-dir user", dir.Root());
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("missing scene 'Boot' (no scenes/Boot.json)"), std::string::npos) << r.err;
    r = RunBrimvault("--headless --seconds 1 --assets nowhere --data-dir user", dir.Root());
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("nowhere"), std::string::npos) << r.err;
}

TEST(HeadlessRunTest, ABadScriptLineExitsTwoNamingTheLine) {
    test::TempFolder dir("app");
    test::WriteWholeFile(dir.Root() / "s.txt", "0.5 tap A\n1 jump\n");
    RunResult r = RunBrimvault("--headless --script s.txt --data-dir user", dir.Root());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("s.txt:2: unknown command 'jump'"), std::string::npos) << r.err;
}

TEST(HeadlessRunTest, ScriptQuitEndsTheRunAndTheDumpIsWritten) {
    test::TempFolder dir("app");
    CopySampleAssets(dir.Root() / "assets");
    test::WriteWholeFile(dir.Root() / "s.txt", "0.2 tap NotThere\n0.25 quit\n");
    RunResult r = RunBrimvault("--headless --script s.txt --assets assets --data-dir user --dump-state d.json", dir.Root());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("script: no active object NotThere"), std::string::npos) << r.err;
    auto state = nlohmann::json::parse(test::ReadWholeFile(dir.Root() / "d.json"));
    EXPECT_EQ(state["tree"]["name"], "Boot");
}

}  // namespace
}  // namespace bv
