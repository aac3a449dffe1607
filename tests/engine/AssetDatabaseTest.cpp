/*
 * Runs the asset database against small folders made for each test: path rules, textures, sprites,
 * clips and the font. Asset files are written first, then a database is opened on the folder and
 * asked by name. Throughout, a name that is not there gives null, while a path of a bad form or a
 * damaged file throws a LoadError naming it. Lifetime is tested with weak pointers, which show
 * whether the database still holds a picture once the test has let go of it.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/assets/AssetDatabase.h"
#include "engine/mixer/AudioClip.h"
#include "engine/core/LoadError.h"
#include "tests/engine/AssetTestFolder.h"

namespace bv {
namespace {

namespace fs = std::filesystem;
using test::AssetTestFolder;

// Gives an empty text when nothing is thrown, so a search for a phrase in it fails for a path that
// was wrongly accepted. An exception of another type passes through and fails the test.
std::string ErrorOf(const AssetDatabase& db, const std::string& path) {
    try {
        db.Resolve(path);
    } catch (const LoadError& e) {
        return e.what();
    }
    return {};
}

TEST(AssetPathTest, RefusesBadFormsAndNamesTheFault) {
    AssetTestFolder folder;
    AssetDatabase db(folder.Root());
    struct Case {
        // A std::string and not a C string, because one case holds a NUL byte. That case also
        // passes its length, 3, since the literal would otherwise end after the "a".
        std::string path;
        std::string fault;
    };
    const Case cases[] = {
        {"", "empty path"},
        {"/etc/passwd", "absolute"},
        {"a//b", "empty segment"},
        {"a/", "empty segment"},
        {".", "'.' segment"},
        {"./a", "'.' segment"},
        {"a/./b", "'.' segment"},
        {"..", "'..' segment"},
        {"../outside", "'..' segment"},
        {"a/../b", "'..' segment"},
        {"a/..", "'..' segment"},
        {"a\\b", "backslash"},
        {"..\\x", "backslash"},
        {"C:x", "colon"},
        {"sounds/a:b", "colon"},
        {std::string("a\0b", 3), "NUL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("path \"" + c.path + "\"");
        // The same path goes through three doors: the check of its form, Resolve and Exists.
        // Exists must throw as well, since answering false would make a refused path look like a
        // missing file.
        EXPECT_FALSE(AssetDatabase::CheckPathForm(c.path).empty());
        const std::string error = ErrorOf(db, c.path);
        EXPECT_NE(error.find("refused resource path"), std::string::npos) << error;
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
        EXPECT_THROW(db.Exists(c.path), LoadError);
    }
    // Near misses that must pass: dots are refused only where they make up a whole segment, so
    // "..a", "a.." and ".hidden" are ordinary names.
    for (const char* good : {"a", "Maps/map01", "a/b.c", "..a", "a..", ".hidden/x", "a b/c"}) {
        SCOPED_TRACE(good);
        EXPECT_EQ(AssetDatabase::CheckPathForm(good), "");
        // None of these files exist, so Resolve settles where a path leads and not whether
        // something is there.
        EXPECT_EQ(db.Resolve(good), db.CanonicalRoot() / good);
    }
}

// Two links lead out, one to a folder and one to a file, and a third stays inside. The third shows
// that links are judged by where they end and not refused as such.
TEST(AssetPathTest, SymbolicLinksMayNotLeadOutOfTheFolder) {
    AssetTestFolder folder;
    AssetTestFolder outside;
    outside.Write("secret.txt", "outside");
    folder.Write("inside/real.txt", "inside");
    fs::create_directory_symlink(outside.Root(), folder.Root() / "escape");
    fs::create_symlink(outside.Root() / "secret.txt", folder.Root() / "secret.txt");
    fs::create_directory_symlink(folder.Root() / "inside", folder.Root() / "alias");
    AssetDatabase db(folder.Root());

    // Asked twice: what the first ask resolved must not let the second one out.
    for (int ask = 1; ask <= 2; ++ask) {
        SCOPED_TRACE(ask);
        EXPECT_EQ(db.ReadText("alias/real.txt"), "inside");
        // The last path is the link itself with nothing after it, which must be refused just like
        // a file reached through it.
        for (const char* path : {"escape/secret.txt", "secret.txt", "escape"}) {
            SCOPED_TRACE(path);
            EXPECT_NE(ErrorOf(db, path).find("outside the asset folder"), std::string::npos);
            EXPECT_THROW(db.Exists(path), LoadError);
            EXPECT_THROW(db.ReadText(path), LoadError);
        }
    }
}

TEST(AssetPathTest, WorksThroughALinkedRootFolder) {
    AssetTestFolder folder;
    AssetTestFolder links;
    folder.Write("scenes/a.json", "{}");
    fs::create_directory_symlink(folder.Root(), links.Root() / "assets");
    // The root is itself a link here. Files resolve to the real folder, so comparing them with the
    // root as it was given would place each of them outside.
    AssetDatabase db(links.Root() / "assets");
    EXPECT_EQ(db.ReadText("scenes/a.json"), "{}");
}

TEST(AssetDatabaseTest, ReadTextNamesAMissingFile) {
    AssetTestFolder folder;
    AssetDatabase db(folder.Root());
    try {
        db.ReadText("Brimvault.json");
        FAIL() << "no error";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("Brimvault.json"), std::string::npos) << e.what();
    }
}

TEST(AssetDatabaseTest, TexturesComeFromSvgOrPngAsRgbaAndAreCached) {
    AssetTestFolder folder;
    folder.WriteSvg("Resources/Maps/map01.svg", 40, 30, "#00ff00");
    {
        // A PNG of 8 x 4 pixels in solid blue. RGBA32 puts the bytes in the order red, green,
        // blue, alpha on any machine.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 255, 255));
        // IMG_SavePNG does not create folders, so they have to exist first.
        fs::create_directories(folder.Root() / "Resources/Monsters/slime");
        ASSERT_EQ(IMG_SavePNG(s, (folder.Root() / "Resources/Monsters/slime/idle.png").c_str()), 0);
        SDL_FreeSurface(s);
    }
    AssetDatabase db(folder.Root());

    TexturePtr map = db.LoadTexture("Maps/map01");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->Width(), 40);
    EXPECT_EQ(map->Height(), 30);
    EXPECT_EQ(map->Name(), "Maps/map01");
    // Checked before the bytes below are read, because their meaning depends on this format.
    ASSERT_EQ(map->Surface()->format->format, SDL_PIXELFORMAT_RGBA32);
    // The middle of the 40 x 30 picture: row 15, column 20. Rows are stepped by the pitch, which
    // may be longer than the width times 4 bytes.
    const auto* px = static_cast<const Uint8*>(map->Surface()->pixels) + 15 * map->Surface()->pitch + 20 * 4;
    EXPECT_EQ(px[0], 0);
    EXPECT_EQ(px[1], 255);
    EXPECT_EQ(px[2], 0);
    EXPECT_EQ(px[3], 255);
    // The same object and not just an equal one. The first pointer is still held here, so the
    // cached texture is alive.
    EXPECT_EQ(db.LoadTexture("Maps/map01"), map);

    TexturePtr png = db.LoadTexture("Monsters/slime/idle");
    ASSERT_TRUE(png);
    EXPECT_EQ(png->Width(), 8);
    // Byte 2 of the first pixel is its blue part.
    EXPECT_EQ(static_cast<const Uint8*>(png->Surface()->pixels)[2], 255);

    // A name that fits but has no file gives null, while a name that leaves the folder throws.
    EXPECT_EQ(db.LoadTexture("Maps/map99"), nullptr);
    EXPECT_THROW(db.LoadTexture("../Maps/map01"), LoadError);
}

TEST(AssetDatabaseTest, ATextureNobodyHoldsIsReleasedAndLoadsAgainWhenAskedFor) {
    AssetTestFolder folder;
    folder.WriteSvg("Resources/Maps/map01.svg", 40, 30);
    AssetDatabase db(folder.Root());
    // The returned pointer is a temporary that dies at the end of this statement. The weak pointer
    // has then expired unless the database itself keeps the texture.
    std::weak_ptr<const Texture> first = db.LoadTexture("Maps/map01");
    EXPECT_TRUE(first.expired());
    TexturePtr again = db.LoadTexture("Maps/map01");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Width(), 40);
}

TEST(AssetDatabaseTest, KeptTexturesStayWhenNobodyHoldsThem) {
    AssetTestFolder folder;
    folder.WriteSvg("Resources/Maps/map01.svg", 40, 30);
    AssetDatabase db(folder.Root());
    // Must come before the load. With it the database holds on to the texture, so the weak pointer
    // below stays valid where in the test above it expired.
    db.KeepTextures();
    std::weak_ptr<const Texture> first = db.LoadTexture("Maps/map01");
    EXPECT_FALSE(first.expired());
    EXPECT_EQ(db.LoadTexture("Maps/map01"), first.lock());
    EXPECT_EQ(db.LoadTexture("Maps/none"), nullptr);
}

TEST(AssetDatabaseTest, AWorldNeverDrawnGetsPicturesSizedButWithoutPixels) {
    AssetTestFolder folder;
    folder.WriteSvg("Resources/Maps/map01.svg", 40, 30);
    folder.WriteSvg("atlases/ui/button.svg", 20, 10);
    // The svg element is never closed, so the file is damaged although its size could be read from
    // the first tag.
    folder.Write("Resources/Broken/pic.svg", "<svg width='10' height='10'>");
    AssetDatabase db(folder.Root());
    // Set before the first load, so that no texture in this test has been decoded with pixels.
    db.SkipPixels();
    db.PrepareTextures({{"Maps/map01"}});
    std::weak_ptr<const Texture> loaded = db.LoadTexture("Maps/map01");
    EXPECT_TRUE(loaded.expired()) << "preparing is a hint not taken: only a prepared texture outlives its holders";
    // The list holds both pictures for the length of the loop.
    for (TexturePtr t : {db.LoadTexture("Maps/map01"), db.Sprite("ui", "button")}) {
        ASSERT_TRUE(t);
        EXPECT_EQ(t->Surface(), nullptr) << t->Name();
        EXPECT_EQ(t->PixelWidth(), 0) << t->Name();
    }
    // The size still comes from the file, so layout can work with it though there is no surface.
    EXPECT_EQ(db.LoadTexture("Maps/map01")->Width(), 40);
    EXPECT_EQ(db.LoadTexture("Maps/map01")->Height(), 30);
    EXPECT_EQ(db.Sprite("ui", "button")->Width(), 20);
    EXPECT_EQ(db.LoadTexture("Maps/none"), nullptr);
    // Leaving out the pixels must not hide a damaged file: it is still parsed far enough to be
    // refused.
    try {
        db.LoadTexture("Broken/pic");
        FAIL() << "a damaged picture passed without pixels";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("Broken/pic"), std::string::npos) << e.what();
    }
}

TEST(AssetDatabaseTest, APictureSeenThroughAViewIsDecodedAsFarAndAsLargeAsItShows) {
    AssetTestFolder folder;
    // Red, a blue band down the left edge, a green square in the middle.
    folder.Write("Resources/Maps/map01.svg",
                 "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40' viewBox='0 0 40 40'>"
                 "<rect width='40' height='40' fill='#ff0000'/><rect width='4' height='40' fill='#0000ff'/>"
                 "<rect x='16' y='16' width='8' height='8' fill='#00ff00'/></svg>");
    AssetDatabase db(folder.Root());
    // What a pixel holds: red, green, blue, or clear.
    enum Colour { R, G, B, Clear };
    struct Case {
        PictureView view;
        int width, height, pixelWidth, pixelHeight;
        Colour middle, leftEdge;
    };
    // The arguments are the laid width, the part's width and height, the part's centre measured
    // from the picture's centre, and the pixels per unit. A laid width of 0 stands for the
    // picture's own size.
    const auto view = [](float laid, float w, float h, float x, float y, float ppu) {
        PictureView v;
        v.laidWidth = laid;
        v.partWidth = w;
        v.partHeight = h;
        v.partX = x;
        v.partY = y;
        v.pixelsPerUnit = ppu;
        return v;
    };
    // For view(80, 40, 40, 0, 0, 0.5f) the picture is laid at 2 units per own pixel, so the 40
    // units shown cover its columns 10 to 30. The left edge is then red, past the blue band, and
    // 40 * 0.5 gives 20 pixels. At x = -16 a part 8 wide covers columns 0 to 8, so its left edge
    // is blue and its middle, column 4, is red.
    const Case cases[] = {
        {{}, 40, 40, 40, 40, G, B},                              // the whole picture at its own size
        {view(0, 0, 0, 0, 0, 0.5f), 40, 40, 20, 20, G, B},      // the whole picture, half the pixels a unit
        {view(0, 0, 0, 0, 0, 2), 40, 40, 40, 40, G, B},         // the whole picture, no finer than its own
        {view(80, 40, 40, 0, 0, 0.5f), 40, 40, 20, 20, G, R},   // laid twice as large, half the pixels a unit
        {view(80, 40, 80, 0, 0, 1), 40, 80, 20, 40, G, R},      // shown twice as large: no finer than its own
        {view(40, 8, 40, -16, 0, 1), 8, 40, 8, 40, R, B},       // a part off the middle: the left band
        {view(40, 8, 40, -16, 0, 0.5f), 8, 40, 4, 20, R, B},    // the same, smaller
        {view(40, 8, 8, 0, 10, 1), 8, 8, 8, 8, R, R},           // above the green square
        {view(40, 80, 40, 0, 0, 0.5f), 80, 40, 40, 20, G, Clear},  // wider than the picture: clear beside it
    };
    for (const Case& c : cases) {
        const std::string shown = "laid " + std::to_string(c.view.laidWidth) + ", part " + std::to_string(c.view.partWidth) +
                                  "x" + std::to_string(c.view.partHeight) + " at " + std::to_string(c.view.partX) + "," +
                                  std::to_string(c.view.partY) + ", " + std::to_string(c.view.pixelsPerUnit) + " a unit";
        TexturePtr map = db.LoadTexture("Maps/map01", c.view);
        ASSERT_TRUE(map) << shown;
        EXPECT_EQ(map->Width(), c.width) << shown;
        EXPECT_EQ(map->Height(), c.height) << shown;
        // ASSERTs, because the lookups below index the surface with the expected sizes and would
        // read outside a smaller one.
        ASSERT_EQ(map->PixelWidth(), c.pixelWidth) << shown;
        ASSERT_EQ(map->PixelHeight(), c.pixelHeight) << shown;
        const SDL_Surface* s = map->Surface();
        // Tells the four cases apart by one byte each, which is enough because the sampled points
        // should lie in flat colour. Alpha is tested first, since the colour bytes of a clear
        // pixel mean nothing.
        const auto colour = [&](int x, int y) {
            const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
            return p[3] == 0 ? Clear : p[0] == 255 ? R : p[1] == 255 ? G : B;
        };
        EXPECT_EQ(colour(c.pixelWidth / 2, c.pixelHeight / 2), c.middle) << shown;
        EXPECT_EQ(colour(0, c.pixelHeight / 2), c.leftEdge) << shown;
        // The view is part of what identifies a texture, so asking again with the same one while
        // the first is held gives the same object.
        EXPECT_EQ(db.LoadTexture("Maps/map01", c.view), map) << shown << ": one in memory for the same view is shared";
    }
    // Both textures live until the end of the comparison, so the second cannot happen to reuse the
    // first one's address.
    EXPECT_NE(db.LoadTexture("Maps/map01"), db.LoadTexture("Maps/map01", cases[1].view));
}

TEST(AssetDatabaseTest, PreparedTexturesAreKeptUntilOthersArePrepared) {
    AssetTestFolder folder;
    folder.WriteSvg("Resources/Maps/map01.svg", 40, 30);
    folder.WriteSvg("Resources/Maps/map02.svg", 20, 10);
    AssetDatabase db(folder.Root());
    // The whole 40 x 30 picture at half a pixel per unit, which makes it 20 pixels wide.
    PictureView half;
    half.laidWidth = half.partWidth = 40;
    half.partHeight = 30;
    half.pixelsPerUnit = 0.5f;
    // Preparing passes over names that lead nowhere, even the one that LoadTexture would refuse
    // with an error.
    db.PrepareTextures({{"Maps/map01", half}, {"Maps/none"}, {""}, {"../Maps/map02"}});  // the last three name nothing
    TexturePtr map01 = db.LoadTexture("Maps/map01", half);
    ASSERT_TRUE(map01);
    EXPECT_EQ(map01->Name(), "Maps/map01");
    EXPECT_EQ(map01->Width(), 40);
    EXPECT_EQ(map01->PixelWidth(), 20) << "decoded ahead as the view it was prepared for shows it";
    std::weak_ptr<const Texture> kept = map01;
    // From here on nobody in the test holds the texture, so only the database can keep it alive.
    map01.reset();
    EXPECT_FALSE(kept.expired()) << "a prepared texture goes only when others are prepared";
    EXPECT_EQ(db.LoadTexture("Maps/map01", half), kept.lock());

    // The new list replaces the old one and does not add to it, so map01 loses its last holder.
    db.PrepareTextures({{"Maps/map02"}});
    EXPECT_TRUE(kept.expired());
    std::weak_ptr<const Texture> map02 = db.LoadTexture("Maps/map02");
    EXPECT_FALSE(map02.expired());
    // An empty list lets go of everything prepared so far.
    db.PrepareTextures({});
    EXPECT_TRUE(map02.expired());
}

TEST(AssetDatabaseTest, PreparedSpritesAreTheSameAsAskedForByNameAndKeptUntilOthersArePrepared) {
    AssetTestFolder folder;
    folder.WriteSvg("atlases/ui/button.svg", 20, 10, "#0000ff");
    folder.WriteSvg("atlases/dice/d1.svg", 8, 8);
    folder.Write("atlases/dice/notes.txt", "not a picture");
    // Two databases over the same files: one decodes ahead, the other when asked. Comparing them
    // shows that preparing changes the timing and not the result.
    AssetDatabase ahead(folder.Root()), inPlace(folder.Root());
    // At the scale of a window of 540 x 960, decoded ahead or in place alike.
    for (AssetDatabase* db : {&ahead, &inPlace}) db->SetSpriteScale(0.5f);
    // The last three are a text file, an atlas name of a bad form and a missing sprite. None of
    // them may stop the two good ones.
    ahead.PrepareSprites({{"ui", "button"}, {"dice", "d1"}, {"dice", "notes"}, {"..", "x"}, {"ui", "none"}});
    std::vector<std::weak_ptr<const Texture>> kept;
    for (auto [atlas, sprite] : {std::pair{"ui", "button"}, std::pair{"dice", "d1"}}) {
        TexturePtr a = ahead.Sprite(atlas, sprite), b = inPlace.Sprite(atlas, sprite);
        ASSERT_TRUE(a && b) << atlas << "/" << sprite;
        EXPECT_EQ(a->Name(), b->Name());
        ASSERT_EQ(a->Width(), b->Width());
        ASSERT_EQ(a->Height(), b->Height());
        // Half the width, rounded up: 20 gives 10 and 8 gives 4. The width in units stays as the
        // file has it.
        ASSERT_EQ(a->PixelWidth(), (a->Width() + 1) / 2);
        ASSERT_EQ(a->PixelHeight(), b->PixelHeight());
        // Compares whole rows, pitch included, over the full height. The equal pixel heights
        // asserted above keep the read inside both surfaces.
        EXPECT_EQ(std::memcmp(a->Surface()->pixels, b->Surface()->pixels,
                              static_cast<std::size_t>(a->Surface()->pitch) * a->PixelHeight()), 0);
        EXPECT_EQ(a->Opaque(), b->Opaque());
        // Kept weakly: a and b go at the end of each round, which leaves only what the database
        // holds.
        kept.push_back(a);
    }
    for (const auto& k : kept) EXPECT_FALSE(k.expired()) << "prepared sprites stay while nobody holds them";
    // d1 is in both lists and must stay, while the button is dropped. kept follows the order of
    // the loop above, so 0 is the button and 1 is d1.
    ahead.PrepareSprites({{"dice", "d1"}});
    EXPECT_TRUE(kept[0].expired()) << "no longer prepared and held by nobody";
    EXPECT_FALSE(kept[1].expired());
    std::weak_ptr<const Texture> unprepared = inPlace.Sprite("ui", "button");
    EXPECT_TRUE(unprepared.expired()) << "a sprite nobody shows is released";
}

// The file is there, so null would be the wrong answer: a damaged picture must not pass for a
// missing one.
TEST(AssetDatabaseTest, APictureThatCannotBeDecodedIsALoadErrorNamingIt) {
    AssetTestFolder folder;
    folder.Write("Resources/Broken/pic.png", "not a png at all");
    AssetDatabase db(folder.Root());
    try {
        db.LoadTexture("Broken/pic");
        FAIL() << "no error";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("Broken/pic"), std::string::npos) << e.what();
    }
}

TEST(AssetDatabaseTest, ThePictureCheckNamesTheFirstBadPictureInListingOrder) {
    // Checked side by side, the pictures are still reported in the order they are listed:
    // the same start names the same file whichever thread finished first. Many good pictures
    // with a few bad ones scattered among them, and the bad ones heavier to parse.
    AssetTestFolder folder;
    std::string heavy = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">";
    for (int i = 0; i < 4000; ++i) heavy += "<rect x=\"1\" y=\"1\" width=\"2\" height=\"2\"/>";
    for (int i = 0; i < 60; ++i) {
        const std::string name = "atlases/ui/p" + std::to_string(i) + ".svg";
        // Picks 7, 22, 37 and 52 out of the 60. The 4000 extra shapes make these slower to parse
        // than the good ones around them, so a check that reported whichever thread finished first
        // would tend to vary.
        if (i % 15 == 7) {
            // The shape at x = 1e9 lies far outside a picture 10 wide, and that is the fault the
            // check reports.
            folder.Write(name, heavy + "<rect x=\"1e9\" width=\"5\" height=\"5\"/></svg>");
        } else {
            folder.WriteSvg(name, 4, 4);
        }
    }
    std::string first;
    // The order in which a folder is walked is up to the file system, so the first bad file is
    // found by walking it and not written down. For "p37" the stem without its first letter gives
    // 37, and 37 % 15 is 7.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Root() / "atlases"))
        if (first.empty() && entry.path().extension() == ".svg" &&
            std::stoi(entry.path().stem().string().substr(1)) % 15 == 7)
            first = entry.path().lexically_relative(folder.Root()).generic_string();
    // In one go, and swept beside the caller (as the game checks while its boot screen shows).
    const std::function<void(const AssetDatabase&)> ways[] = {
        [](const AssetDatabase& db) { db.CheckPictures(); },
        [](const AssetDatabase& db) {
            // Polls until the sweep says it is done and only then finishes it. The third way calls
            // Finish at once, so finishing early must give the same error.
            const auto sweep = db.SweepPictures();
            while (!sweep->Done()) std::this_thread::yield();
            sweep->Finish();
        },
        [](const AssetDatabase& db) { db.SweepPictures()->Finish(); },
    };
    for (const auto& check : ways) {
        // Repeated because the threads may finish in a different order each time.
        for (int run = 0; run < 5; ++run) {
            try {
                // The temporary database lives until the check returns, so it outlasts the sweep
                // started on it.
                check(AssetDatabase(folder.Root()));
                FAIL() << "passed the check";
            } catch (const LoadError& e) {
                // The message must begin with the first bad file's path, relative to the asset
                // folder.
                EXPECT_EQ(std::string(e.what()).rfind(first + ": draws a shape too far outside the picture", 0), 0u)
                    << e.what();
            }
        }
    }
    // A sweep given up half way stops without a word.
    EXPECT_NO_THROW(AssetDatabase(folder.Root()).SweepPictures());
}

TEST(AssetDatabaseTest, SpritesAreFoundByAtlasAndName) {
    AssetTestFolder folder;
    folder.WriteSvg("atlases/ui/button.svg", 20, 10);
    AssetDatabase db(folder.Root());
    EXPECT_TRUE(db.HasAtlas("ui"));
    EXPECT_FALSE(db.HasAtlas("dice"));
    EXPECT_TRUE(db.HasSprite("ui", "button"));
    EXPECT_FALSE(db.HasSprite("ui", "nothing"));
    // An atlas that does not exist simply has no sprites.
    EXPECT_FALSE(db.HasSprite("dice", "button"));
    // Asking whether a sprite exists answers false for a name of a bad form, while fetching from
    // an atlas of a bad form, at the end of this test, throws.
    EXPECT_FALSE(db.HasSprite("ui", "../ui/button"));
    TexturePtr s = db.Sprite("ui", "button");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Width(), 20);
    EXPECT_EQ(s->Height(), 10);
    EXPECT_EQ(db.Sprite("ui", "button"), s);
    EXPECT_EQ(db.Sprite("ui", "nothing"), nullptr);
    EXPECT_THROW(db.Sprite("..", "x"), LoadError);
}

TEST(AssetDatabaseTest, ClipsKnowTheirNameAndLength) {
    AssetTestFolder folder;
    // 4000 samples at 8000 a second last half a second, which is 500000 microseconds.
    folder.WriteWav("sounds/click.wav", 4000, 8000);
    folder.Write("sounds/noise.wav", "RIFF junk");
    AssetDatabase db(folder.Root());
    auto click = db.Clip("click");
    ASSERT_TRUE(click);
    EXPECT_EQ(click->Name(), "click");
    EXPECT_EQ(click->LengthMicros(), 500000);
    EXPECT_FLOAT_EQ(click->Length(), 0.5f);
    EXPECT_EQ(db.Clip("click"), click);
    EXPECT_EQ(db.Clip("missing"), nullptr);
    // Junk in a file that exists is an error, where the missing clip above gives null.
    EXPECT_THROW(db.Clip("noise"), LoadError);
    EXPECT_THROW(db.Clip("../sounds/click"), LoadError);
}

TEST(AssetDatabaseTest, EffectsComeFromSoundsAndTheMusicStreamsFromMusic) {
    AssetTestFolder folder;
    folder.WriteWav("sounds/click.wav", 800, 8000);
    // Three seconds, which is 3000000 microseconds in the table below. The click has 800 samples
    // at 8000 a second, so 100000.
    folder.WriteVorbisLength("music/theme.ogg", 3 * 22050, 22050);
    // A name in both folders is the effect's.
    folder.WriteWav("sounds/both.wav", 800, 8000);
    // One second long against the effect's tenth, so the length as well as the form tells which of
    // the two was found.
    folder.WriteVorbisLength("music/both.ogg", 8000, 8000);
    folder.Write("music/broken.ogg", "OggS but no more");
    folder.WriteWav("music/plain.wav", 800, 8000);     // music is Ogg Vorbis
    folder.WriteVorbisLength("sounds/rattle.ogg", 8000, 8000);  // and effects are WAV
    AssetDatabase db(folder.Root());
    db.PrepareClips();  // what it loads ahead must not change what is found
    const struct {
        const char* name;
        ClipForm form;
        std::int64_t micros;
    } found[] = {
        {"click", ClipForm::Samples, 100000},
        {"theme", ClipForm::Stream, 3000000},
        {"both", ClipForm::Samples, 100000},
    };
    for (const auto& f : found) {
        SCOPED_TRACE(f.name);
        ClipPtr clip = db.Clip(f.name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Form(), f.form);
        EXPECT_EQ(clip->LengthMicros(), f.micros);
    }
    // The file exists but has the wrong format for its folder, and this counts as not found, not
    // as an error.
    EXPECT_EQ(db.Clip("plain"), nullptr);
    EXPECT_EQ(db.Clip("rattle"), nullptr);
    try {
        db.Clip("broken");
        ADD_FAILURE() << "a broken music file loaded";
    } catch (const LoadError& e) {
        // The message gives the folder and the extension, though the clip was asked for by its
        // bare name.
        EXPECT_NE(std::string(e.what()).find("music/broken.ogg: not a readable Ogg Vorbis file"), std::string::npos)
            << e.what();
    }
}

TEST(AssetDatabaseTest, ClipsLoadedAheadAreWhatLoadingInPlaceGivesErrorsIncluded) {
    AssetTestFolder folder;
    folder.WriteWav("sounds/click.wav", 4000, 8000);
    folder.Write("sounds/noise.wav", "RIFF junk");
    AssetDatabase db(folder.Root());
    // The folder holds a junk file, yet this call must not throw. The fault comes out when that
    // clip is asked for, with the same kind of error as loading in place.
    db.PrepareClips();
    auto click = db.Clip("click");
    ASSERT_TRUE(click);
    EXPECT_EQ(click->LengthMicros(), 500000);
    // Asking again gives the same object while the first pointer is held.
    EXPECT_EQ(db.Clip("click"), click);
    try {
        db.Clip("noise");
        ADD_FAILURE() << "a junk clip loaded";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("sounds/noise.wav: not a readable WAV file"), std::string::npos) << e.what();
    }
    EXPECT_EQ(db.Clip("missing"), nullptr);
}

TEST(AssetDatabaseTest, TheFontIsTheFoldersOwnOrTheFileGivenAndNeverAQuietStandIn) {
    AssetTestFolder folder;
    // With no font in the folder the call fails and does not pick one from elsewhere.
    EXPECT_THROW(AssetDatabase(folder.Root()).FontPath(), LoadError);
    folder.CopyFont();
    AssetDatabase db(folder.Root());
    // The folder's own font comes back as a canonical path, so the expected path has its links
    // resolved too.
    EXPECT_EQ(db.FontPath(), fs::canonical(folder.Root() / AssetDatabase::kFontFile));

    // A build that uses the system's copy reads that file even with a font in the folder, and
    // fails naming it when it is gone.
    AssetTestFolder system;
    system.CopyFont();
    const fs::path shared = system.Root() / AssetDatabase::kFontFile;
    db.UseFontFile(shared);
    // A font file set this way comes back exactly as it was given.
    EXPECT_EQ(db.FontPath(), shared);
    // Removed after a successful call, so the next one has to look at the disk again. A remembered
    // answer would hide that the font is gone.
    fs::remove(shared);
    try {
        db.FontPath();
        ADD_FAILURE() << "a missing font file was taken";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find(shared.string() + ": no such font file"), std::string::npos) << e.what();
    }
}

TEST(AssetDatabaseTest, TheGamesOwnAssetsLoad) {
    AssetDatabase db(BV_ASSET_DIR);
    // Skips where the real assets have no ui atlas, so the checks below do not fail for lack of
    // files.
    if (!db.HasAtlas("ui")) GTEST_SKIP() << "no ui atlas yet";
    EXPECT_TRUE(fs::is_regular_file(db.FontPath()));
    // Each name must lead to a clip that loads and has some length, so a missing or an empty sound
    // shows up here by name.
    for (const char* clip : {"click", "dice_roll", "dice_result", "dice_fly", "bomb", "damage", "gameover", "nextfloor", "boss"}) {
        SCOPED_TRACE(clip);
        auto c = db.Clip(clip);
        ASSERT_TRUE(c);
        EXPECT_GT(c->Length(), 0.0f);
    }
}

}  // namespace
}  // namespace bv
