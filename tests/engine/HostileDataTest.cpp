// Data files written to break the loaders: each is refused with a LoadError that names the
// file and what is wrong, and nothing crashes, hangs or allocates what the file asks for.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonData.h"
#include "engine/assets/PictureCheck.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/types/EngineTypes.h"
#include "tests/engine/AssetTestFolder.h"

namespace bv {
namespace {

namespace fs = std::filesystem;

// The length is reserved at once, as some cases repeat a text tens of thousands of times. n must
// not be negative: the cast would turn it into a huge size.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    out.reserve(s.size() * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

/// A template whose children nest `depth` levels below its root.
std::string NestedChildren(int depth) {
    // Opens the levels, puts in the leaf and closes them again: depth 1 gives {"name": "n",
    // "children": [{"name": "leaf"}]}. Joining text needs no recursion, however deep the result.
    return Repeat(R"({"name": "n", "children": [)", depth) + R"({"name": "leaf"})" + Repeat("]}", depth);
}

// A template R with one child Btn that holds a Sprite and a Button. Both arguments are pasted in
// as raw JSON: position is a whole array, size a run of members without braces. So a case can pass
// a number such as 1e308 that a float could not carry.
std::string Button(const std::string& position, const std::string& size) {
    return R"({"name": "R", "children": [{"name": "Btn", "position": )" + position +
           R"(, "components": [{"type": "Sprite", "atlas": "ui", "spriteName": "button", )" + size +
           R"(}, {"type": "Button"}]}]})";
}

// The order of the members matters: db is built from folder's path, so folder comes first, and
// engine comes last, so that it is destroyed while the db it points to still lives.
class HostileDataTest : public ::testing::Test {
protected:
    HostileDataTest() {
        RegisterEngineTypes(registry);
        engine.services.assets = &db;
        // The Button cases name this picture, so a refusal comes from the size or place under test
        // and not from a missing sprite.
        folder.WriteSvg("atlases/ui/button.svg", 10, 10);
    }

    /// The message of the LoadError that loading templates/<name>.json gives, or "".
    std::string TemplateFault(const std::string& name, const std::string& json) {
        folder.Write("templates/" + name + ".json", json);
        // A new loader for each call, so nothing an earlier load left in it can affect this one. A
        // load that succeeds gives "", which then fails the caller's check of the message.
        TemplateLoader fresh(db, registry);
        try {
            fresh.Instantiate(name, engine.SceneRoot());
        } catch (const LoadError& e) {
            return e.what();
        }
        return "";
    }

    test::AssetTestFolder folder;
    AssetDatabase db{folder.Root()};
    ComponentRegistry registry;
    Engine engine;
};

TEST_F(HostileDataTest, TemplatesAndScenesOfEveryHostileShapeAreRefusedNamingTheFile) {
    struct Case {
        // Also the file's name under templates/, so it must be unique and fit for a path.
        std::string name;
        std::string json;
        std::vector<std::string> expected;
    };
    // The numbers fail at different stages. 1e400 is past a double, whose largest is about
    // 1.8e308, so parsing itself stops. 1e300 fits a double but not a float, which ends near
    // 3.4e38. 1e7 fits both and is refused by the limit on places, 100000.
    const std::vector<Case> cases = {
        {"NumberTooLargeToParse", R"({"name": "R", "position": [1e400, 0]})", {"the number 1e400 is too large"}},
        {"NumberPastAFloat", R"({"name": "R", "position": [1e300, 0]})", {"R: position", "out of range"}},
        {"JsonNestedAHundredThousandDeep", Repeat("[", 100000) + Repeat("]", 100000), {"nested deeper than 64"}},
        {"ChildrenNestedThirtyThousandDeep", NestedChildren(30000), {"nested deeper than 64"}},
        {"DuplicateKeyOnAnObject", R"({"name": "R", "name": "S"})", {"the key \"name\" appears twice"}},
        {"DuplicateFieldOnAComponent",
         R"({"name": "R", "components": [{"type": "Sprite", "width": 10, "width": 20}]})",
         {"the key \"width\" appears twice"}},
        {"NegativeSize", Button("[0, 0]", R"("width": -5, "height": 10)"), {"R/Btn: Sprite.width", "-5 is outside 0 to 8192"}},
        {"HugeSprite", Button("[0, 0]", R"("width": 100000000, "height": 100000000)"),
         {"Sprite.width", "100000000 is outside 0 to 8192"}},
        {"ButtonFarAway", Button("[1e308, 0]", R"("width": 10, "height": 10)"), {"R/Btn: position", "out of range"}},
        {"ButtonPastThePlaceLimit", Button("[0, 1e7]", R"("width": 10, "height": 10)"),
         {"R/Btn: position", "outside -100000 to 100000"}},
        {"EnumByNumber", R"({"name": "R", "components": [{"type": "TweenAlpha", "style": 2}]})",
         {"R: TweenAlpha.style", "expected one of \"once\", \"loop\", \"pingPong\", found the whole number 2"}},
        {"EnumByUnknownName", R"({"name": "R", "components": [{"type": "TweenAlpha", "style": "bounce"}]})",
         {"TweenAlpha.style", "unknown value \"bounce\""}},
        {"TweenLastingForever", R"({"name": "R", "components": [{"type": "TweenAlpha", "duration": 1e30}]})",
         {"TweenAlpha.duration", "outside 0 to 3600"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string fault = TemplateFault(c.name, c.json);
        // rfind from position 0 can match at the start alone, so this is a prefix test: the
        // message must begin with the file.
        EXPECT_EQ(fault.rfind("templates/" + c.name + ".json: ", 0), 0u) << fault;
        for (const std::string& part : c.expected) EXPECT_NE(fault.find(part), std::string::npos) << fault;
    }
    // The same reader serves scenes.
    folder.Write("scenes/S.json", R"({"name": "S", "objects": [{"name": "A", "position": [0, 1e400]}]})");
    TemplateLoader loader(db, registry);
    try {
        loader.LoadScene("S", engine);
        ADD_FAILURE() << "loaded";
    } catch (const LoadError& e) {
        EXPECT_STREQ(e.what(), "scenes/S.json: the number 1e400 is too large");
    }
}

/// Names the next template of a chain; the loader checks a named template when it loads.
class Spawner : public Behaviour<Spawner> {
public:
    static constexpr const char* TypeName = "Spawner";
    TemplateRef next;
    // Ties the JSON key "next" to the member, so the text "T1" in template T0 ends up in its
    // reference.
    static void Describe(TypeBuilder<Spawner>& b) { b.Field("next", &Spawner::next); }
};

// T0 names T1 and so on up to T40, which names nothing. The chain has an end and no loop, so what
// is refused is its length alone: 40 links against a limit of 32.
TEST_F(HostileDataTest, TemplatesNamingTemplatesStopAtAFixedDepth) {
    // A registry of its own, as the fixture's has no Spawner registered.
    ComponentRegistry withSpawner;
    RegisterEngineTypes(withSpawner);
    withSpawner.Register<Spawner>();
    for (int i = 0; i < 40; ++i)
        folder.Write("templates/T" + std::to_string(i) + ".json",
                     R"({"name": "T", "components": [{"type": "Spawner", "next": "T)" + std::to_string(i + 1) + R"("}]})");
    folder.Write("templates/T40.json", R"({"name": "T"})");
    TemplateLoader loader(db, withSpawner);
    try {
        loader.Instantiate("T0", engine.SceneRoot());
        ADD_FAILURE() << "loaded";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("templates nest more than 32 deep"), std::string::npos) << e.what();
    }
}

TEST_F(HostileDataTest, WhatIsNotAFileIsCalledWhatItIs) {
    // The link's target exists and holds a well-formed template, so it can be refused for where it
    // lies and not for what it says.
    test::AssetTestFolder outside;
    outside.Write("Secret.json", R"({"name": "Secret"})");
    fs::create_directories(folder.Root() / "templates/Folder.json");
    fs::create_symlink(outside.Root() / "Secret.json", folder.Root() / "templates/Linked.json");
    // No writer opens this pipe, so a loader that opened it before looking at its kind could hang
    // the test.
    ASSERT_EQ(::mkfifo((folder.Root() / "templates/Pipe.json").c_str(), 0600), 0);
    fs::create_symlink(folder.Root() / "nowhere.json", folder.Root() / "templates/Dangling.json");
    struct Case {
        std::string name;
        std::string expected;
    };
    const Case cases[] = {
        {"Linked", "it leads outside the asset folder"},
        {"Folder", "templates/Folder.json: a folder where a file should be"},
        {"Pipe", "templates/Pipe.json: a named pipe (FIFO), not a file"},
        {"Dangling", "templates/Dangling.json: a link that leads nowhere"},
    };
    TemplateLoader loader(db, registry);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            loader.Instantiate(c.name, engine.SceneRoot());
            ADD_FAILURE() << "loaded";
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
            // Something of that name does exist in each case, so a message calling it missing
            // would mislead.
            EXPECT_EQ(std::string(e.what()).find("missing"), std::string::npos) << e.what();
        }
    }
    EXPECT_FALSE(db.Exists("templates/Absent.json"));
}

/// The bytes of a small, whole PNG.
std::string SmallPng(const test::AssetTestFolder& folder) {
    // 8 x 4 pixels with an alpha channel at 8 bits each, which PNG stores as colour type 6. The
    // bit depth case expects that type in its message, and the last check of the picture test
    // expects the width 8.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    const fs::path file = folder.Root() / "small.png";
    // EXPECT and not ASSERT, because ASSERT can be used only in a function that returns void.
    EXPECT_EQ(IMG_SavePNG(s, file.c_str()), 0);
    SDL_FreeSurface(s);
    std::string bytes = test::ReadWholeFile(file);
    fs::remove(file);
    return bytes;
}

/// PNG bytes with the chunk at `at` given its checksum again, after an edit to its data.
std::string WithChunkChecksum(std::string png, std::size_t at) {
    // PNG stores its numbers with the highest byte first. The cast to an unsigned byte matters:
    // where char is signed, 0xff would widen to -1 and set all the upper bits.
    auto be32 = [&](std::size_t i) {
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k) v = (v << 8) | static_cast<std::uint8_t>(png[i + k]);
        return v;
    };
    // A chunk is four bytes of length, four of type, the data and four of checksum; the length
    // counts the data alone.
    const std::uint32_t length = be32(at);
    // The CRC-32 that PNG uses, worked bit by bit: it starts with all bits set and is inverted at
    // the end.
    std::uint32_t c = 0xffffffffu;
    // The checksum covers the type and the data but not the length. For the header chunk at 8,
    // with 13 bytes of data, it runs over bytes 12 to 28 and is stored at 29 to 32.
    for (std::size_t i = at + 4; i < at + 8 + length; ++i) {
        c ^= static_cast<std::uint8_t>(png[i]);
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
    }
    c ^= 0xffffffffu;
    for (int k = 0; k < 4; ++k) png[at + 8 + length + k] = static_cast<char>((c >> (24 - 8 * k)) & 0xff);
    return png;
}

// Pass "" as end to leave the picture unclosed, either to have it refused as truncated or to add
// more shapes first.
std::string Svg(const std::string& attributes, const std::string& end = "</svg>") {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + attributes + "><rect width=\"1\" height=\"1\"/>" + end;
}

TEST_F(HostileDataTest, PicturesAreCheckedAsTheirDecoderReadsThemBeforeAnyIsDrawn) {
    const std::string png = SmallPng(folder);
    // The edits below use fixed offsets up to byte 38, so those bytes must exist.
    ASSERT_GT(png.size(), 40u);
    // The header's checksum is left stale on purpose: the cases expect the complaint about the
    // size, so the size has to be judged before the checksum.
    auto withSize = [&](std::uint32_t w, std::uint32_t h) {
        std::string b = png;
        for (int i = 0; i < 4; ++i) {
            // Eight bytes of signature, four of length and four of type put the width at 16 and
            // the height at 20. 60000 is 0xEA60, written as 00 00 EA 60.
            b[16 + i] = static_cast<char>((w >> (24 - 8 * i)) & 0xff);  // IHDR width, then height
            b[20 + i] = static_cast<char>((h >> (24 - 8 * i)) & 0xff);
        }
        return b;
    };
    std::string damaged = png;
    // XOR with a value other than zero changes the byte whatever it was, and its checksum is not
    // renewed.
    damaged[png.size() / 2] = static_cast<char>(damaged[png.size() / 2] ^ 0x55);
    // The second chunk's type made of control bytes: the message shows them escaped.
    std::string oddType = png;
    // The header chunk takes 25 bytes after the 8 of signature, so the second chunk starts at 33
    // and its type at 37.
    oddType[37] = '\x01';
    oddType[38] = '\x1b';
    // Whole and checksummed, but not a picture: a bit depth PNG has no use for...
    std::string depth7 = png;
    // Byte 24 follows the width and height and holds the bit depth. The checksum is renewed after
    // the edit, as a stale one could be reported first and hide the fault under test.
    depth7[24] = 7;
    depth7 = WithChunkChecksum(depth7, 8);
    // ...and an image stream that does not inflate.
    const std::size_t idat = png.find("IDAT") - 4;
    std::string badStream = png;
    // The data starts 8 bytes into the chunk, with the two bytes of the zlib header. Two bytes of
    // 0xff are no such header, and with a renewed checksum the fault shows on inflating.
    badStream[idat + 8] = static_cast<char>(0xff);
    badStream[idat + 9] = static_cast<char>(0xff);
    badStream = WithChunkChecksum(badStream, idat);
    // A text reader finds an SVG in it; a decoder going by content finds a PNG.
    const std::string pngNamedSvg = png + R"(<svg width="10" height="10"></svg>)";
    // Left open so that the loop can add shapes until the text is just past kMaxSvgBytes, then
    // closed, so that its length is the fault and not a missing end.
    std::string manyPaths = Svg(R"(width="10" height="10")", "");
    while (manyPaths.size() <= kMaxSvgBytes) manyPaths += R"(<path d="M0 0L1 1"/>)";
    manyPaths += "</svg>";
    struct Case {
        std::string name;
        std::string file;
        std::string bytes;
        std::string expected;
    };
    // The sizes expected are those the decoder would draw. 100in at 96 pixels to the inch is 9600,
    // the last of a repeated attribute counts, a tag inside a comment does not, and without width,
    // height or viewBox the shapes give the size.
    const std::vector<Case> cases = {
        {"SvgDeclaringAHugeSize", "huge.svg", Svg(R"(width="100000" height="100000")"), "declares 100000 x 100000 pixels"},
        {"SvgWithAHugeViewBoxOnly", "box.svg", Svg(R"(viewBox="0 0 50000 10")"), "declares 50000 x 10 pixels"},
        {"SvgInInchesPastTheLimit", "inches.svg", Svg(R"(width="100in" height="1in")"), "declares 9600 x 96 pixels"},
        {"SvgSizedOnlyByShapesReachingFar", "nosize.svg",
         R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="50000" height="2"/></svg>)",
         "declares 50000 x 2 pixels"},
        {"SvgWithASmallDecoyTagInAComment", "decoy.svg",
         R"(<!-- <svg width="10" height="10"> -->)" + Svg(R"(width="30000" height="30000")"),
         "declares 30000 x 30000 pixels"},
        {"SvgRepeatingItsWidth", "twice.svg", Svg(R"(width="10" height="10" width="30000" height="30000")"),
         "declares 30000 x 30000 pixels"},
        {"SvgSourcePastTheLimit", "paths.svg", manyPaths,
         std::to_string(manyPaths.size()) + " bytes, more than an SVG picture may hold"},
        {"SvgWithAShapeFarOutsideIt", "far.svg",
         R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect x="1e9" width="5" height="5"/></svg>)",
         "draws a shape too far outside the picture"},
        {"PngBytesUnderAnSvgName", "png.svg", pngNamedSvg, "holds a PNG picture under an SVG name"},
        {"PngOfBitDepthSeven", "depth7.png", depth7, "damaged (colour type 6 at bit depth 7"},
        {"PngWhoseImageStreamIsDamaged", "stream.png", badStream, "cannot be decoded"},
        {"TruncatedSvg", "cut.svg", Svg(R"(width="10" height="10")", ""), "truncated (no closing </svg>)"},
        {"NotAnSvg", "text.svg", "hello", "not an SVG file"},
        {"PngHeaderClaimingAHugeSize", "huge.png", withSize(60000, 60000), "declares 60000 x 60000 pixels"},
        {"PngOfZeroWidth", "zero.png", withSize(0, 4), "declares no usable size"},
        {"TruncatedPng", "cut.png", png.substr(0, png.size() - 20), "truncated"},
        {"DamagedPng", "damaged.png", damaged, "damaged (chunk"},
        {"PngWithAChunkTypeOfControlBytes", "oddtype.png", oddType, "damaged (chunk \\x01\\x1b"},
        {"NotAPng", "text.png", "not a png at all", "not a PNG file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // CheckPictures goes over the whole folder and throws, so each bad picture gets a folder
        // to itself; otherwise another case's picture could be the one reported.
        test::AssetTestFolder one;
        one.Write("atlases/ui/" + c.file, c.bytes);
        AssetDatabase assets(one.Root());
        // At start, for every picture in the folder...
        try {
            assets.CheckPictures();
            ADD_FAILURE() << "passed the check";
        } catch (const LoadError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("atlases/ui/" + c.file + ": " + c.expected, 0), 0u) << e.what();
        }
        // ...and again in front of the decoder, whoever asks for it.
        const std::string stem = c.file.substr(0, c.file.find('.'));
        try {
            assets.Sprite("ui", stem);
            ADD_FAILURE() << "decoded";
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
    // The pictures we ship, and a whole small PNG, pass.
    EXPECT_NO_THROW(AssetDatabase(BV_ASSET_DIR).CheckPictures());
    // The same bytes without an edit must pass, which shows that the refusals above come from the
    // edits and not from the way SmallPng makes its picture.
    folder.Write("atlases/ui/fine.png", png);
    EXPECT_NO_THROW(db.CheckPictures());
    EXPECT_EQ(db.Sprite("ui", "fine")->Width(), 8);
}

TEST_F(HostileDataTest, EveryShippedPictureDecodesAsSdlImageDrawsIt) {
    // The game draws SVGs with its own build of SDL_image's rasteriser: the same pixels.
    int compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(BV_ASSET_DIR)) {
        if (entry.path().extension() != ".svg") continue;
        SCOPED_TRACE(entry.path().string());
        DecodedPicture ours = DecodePictureFile(entry.path());
        ASSERT_TRUE(ours.surface) << ours.fault;
        SDL_Surface* theirs = IMG_Load(entry.path().c_str());
        ASSERT_TRUE(theirs);
        // Format and size must agree first, or the raw comparison below would set unlike bytes
        // side by side or run past the smaller picture.
        ASSERT_EQ(theirs->format->format, ours.surface->format->format);
        ASSERT_EQ(theirs->w, ours.surface->w);
        ASSERT_EQ(theirs->h, ours.surface->h);
        bool same = true;
        // Rows are compared one at a time, four bytes to a pixel, because the pitch may add
        // padding whose bytes are not part of the picture. The loop stops at the first row that
        // differs.
        for (int y = 0; y < theirs->h && same; ++y)
            same = std::memcmp(static_cast<const char*>(theirs->pixels) + y * theirs->pitch,
                               static_cast<const char*>(ours.surface->pixels) + y * ours.surface->pitch,
                               static_cast<std::size_t>(theirs->w) * 4) == 0;
        SDL_FreeSurface(theirs);
        EXPECT_TRUE(same);
        ++compared;
    }
    // With a wrong or empty folder the loop would compare nothing and the test would still pass;
    // this count prevents that.
    EXPECT_GT(compared, 100);
}

}  // namespace
}  // namespace bv
