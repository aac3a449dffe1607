#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>

#include "engine/assets/PictureLoader.h"
#include "engine/scene/Reflection.h"

namespace bv {
namespace {

namespace fs = std::filesystem;

/// A decoder whose pictures are as wide as their file name is long, that counts its decodes
/// per file and can be held at a gate, so a test knows what the picture thread is doing.
class GatedDecoder {
public:
    PictureLoader::Decoder Function() {
        return [this](const std::string& name, const fs::path& file) -> TexturePtr {
            std::unique_lock lock(m_);
            ++started_[file.string()];
            changed_.notify_all();
            changed_.wait(lock, [&] { return open_; });
            ++decodes_[file.string()];
            if (file.extension() == ".bad") throw LoadError(name + ": picture cannot be decoded (test)");
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(file.string().size()), 1, 32,
                                                            SDL_PIXELFORMAT_RGBA32);
            return std::make_shared<const Texture>(name, s);
        };
    }
    void Hold() { Set(false); }
    void Open() { Set(true); }
    void WaitStarted(const std::string& file) {
        std::unique_lock lock(m_);
        changed_.wait(lock, [&] { return started_[file] > 0; });
    }
    int Decodes(const std::string& file) {
        std::lock_guard lock(m_);
        return decodes_[file];
    }

private:
    void Set(bool open) {
        std::lock_guard lock(m_);
        open_ = open;
        changed_.notify_all();
    }
    std::mutex m_;
    std::condition_variable changed_;
    bool open_ = true;
    std::map<std::string, int> started_;
    std::map<std::string, int> decodes_;
};

TEST(PictureLoaderTest, ARequestedPictureIsTakenOnceDecodedAndDecodedOnce) {
    GatedDecoder decoder;
    PictureLoader loader(decoder.Function());
    loader.Request("Maps/a", "a.svg");
    loader.Request("Maps/a", "a.svg");  // a second request of a pending file is the same one
    decoder.WaitStarted("a.svg");
    TexturePtr a = loader.Take("Maps/a", "a.svg");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Name(), "Maps/a");
    EXPECT_EQ(a->Width(), 5);
    EXPECT_EQ(decoder.Decodes("a.svg"), 1);
    EXPECT_EQ(loader.Outstanding(), 0u);
    // Taken, it is the caller's: asking again decodes again.
    EXPECT_NE(loader.Take("Maps/a", "a.svg"), a);
    EXPECT_EQ(decoder.Decodes("a.svg"), 2);
}

TEST(PictureLoaderTest, APictureNotBegunIsDecodedByTheTakerAndOneUnderWayIsWaitedFor) {
    GatedDecoder decoder;
    PictureLoader loader(decoder.Function());
    decoder.Hold();
    loader.Request("first", "first.svg");
    loader.Request("second", "second.svg");
    decoder.WaitStarted("first.svg");  // the picture thread is held inside the first decode
    // The second has not begun: the taker decodes it, and the picture thread never does.
    std::thread taker([&] { EXPECT_EQ(loader.Take("second", "second.svg")->Width(), 10); });
    decoder.WaitStarted("second.svg");
    decoder.Open();
    taker.join();
    EXPECT_EQ(loader.Take("first", "first.svg")->Width(), 9);
    EXPECT_EQ(decoder.Decodes("first.svg"), 1);
    EXPECT_EQ(decoder.Decodes("second.svg"), 1);
}

TEST(PictureLoaderTest, ADecodeErrorComesOutOfTakeWhereverItRan) {
    GatedDecoder decoder;
    PictureLoader loader(decoder.Function());
    loader.Request("Broken/ahead", "ahead.bad");
    decoder.WaitStarted("ahead.bad");
    for (const char* file : {"ahead.bad", "inplace.bad"}) {
        try {
            loader.Take(std::string("Broken/") + (file[0] == 'a' ? "ahead" : "inplace"), file);
            ADD_FAILURE() << file << ": no error";
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find("Broken/"), std::string::npos) << e.what();
        }
    }
}

TEST(PictureLoaderTest, ACancelledRequestIsNeverDecoded) {
    GatedDecoder decoder;
    {
        PictureLoader loader(decoder.Function());
        decoder.Hold();
        loader.Request("first", "first.svg");
        loader.Request("dropped", "dropped.svg");
        decoder.WaitStarted("first.svg");
        loader.Cancel("dropped.svg");
        loader.Cancel("first.svg");  // under way: it finishes into nothing
        EXPECT_EQ(loader.Outstanding(), 0u);
        decoder.Open();
    }  // the loader's end waits for its thread
    EXPECT_EQ(decoder.Decodes("first.svg"), 1);
    EXPECT_EQ(decoder.Decodes("dropped.svg"), 0);
}

}  // namespace
}  // namespace bv
