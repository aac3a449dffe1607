#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "engine/assets/PictureLoader.h"
#include "engine/core/LoadError.h"

namespace bv {
namespace {

namespace fs = std::filesystem;

/// A decoder whose pictures are as wide as their file name is long (or as the part a view
/// shows, when asked), that counts its decodes per file and can be held at a gate, so a test
/// knows what the picture thread is doing.
class GatedDecoder {
public:
    PictureLoader::Decoder Function() {
        return [this](const std::string& name, const fs::path& file, const PictureView& view) -> TexturePtr {
            std::unique_lock lock(m_);
            ++started_[file.string()];
            threads_[file.string()] = std::this_thread::get_id();
            changed_.notify_all();
            changed_.wait(lock, [&] { return open_ || released_.contains(file.string()); });
            ++decodes_[file.string()];
            if (file.extension() == ".bad") throw LoadError(name + ": picture cannot be decoded (test)");
            const int width = view.Whole() ? static_cast<int>(file.string().size()) : static_cast<int>(view.partWidth);
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, 1, 32, SDL_PIXELFORMAT_RGBA32);
            return std::make_shared<const Texture>(name, s);
        };
    }
    void Hold() { Set(false); }
    void Open() { Set(true); }
    /// Lets one decode held at the gate go on.
    void Release(const std::string& file) {
        std::lock_guard lock(m_);
        released_.insert(file);
        changed_.notify_all();
    }
    int Started(const std::string& file) {
        std::lock_guard lock(m_);
        return started_[file];
    }
    void WaitStarted(const std::string& file) {
        std::unique_lock lock(m_);
        changed_.wait(lock, [&] { return started_[file] > 0; });
    }
    int Decodes(const std::string& file) {
        std::lock_guard lock(m_);
        return decodes_[file];
    }
    std::thread::id DecodedOn(const std::string& file) {
        std::lock_guard lock(m_);
        return threads_[file];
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
    std::set<std::string> released_;
    std::map<std::string, int> started_;
    std::map<std::string, int> decodes_;
    std::map<std::string, std::thread::id> threads_;
};

/// Holds every worker of the loader inside a decode of its own ("busy0.svg", ...).
void KeepWorkersBusy(PictureLoader& loader, GatedDecoder& decoder) {
    decoder.Hold();
    for (unsigned i = 0; i < PictureLoader::kWorkers; ++i) {
        const std::string file = "busy" + std::to_string(i) + ".svg";
        loader.Request(file, file);
        decoder.WaitStarted(file);
    }
}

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
    KeepWorkersBusy(loader, decoder);
    loader.Request("second", "second.svg");
    // The second has not begun: the taker decodes it, and no worker ever does.
    std::thread::id takerId;
    std::thread taker([&] {
        takerId = std::this_thread::get_id();
        EXPECT_EQ(loader.Take("second", "second.svg")->Width(), 10);
    });
    decoder.WaitStarted("second.svg");
    decoder.Open();
    taker.join();
    EXPECT_EQ(decoder.DecodedOn("second.svg"), takerId);
    EXPECT_EQ(decoder.Decodes("second.svg"), 1);
    // One under way is waited for and decoded once.
    EXPECT_EQ(loader.Take("busy0.svg", "busy0.svg")->Width(), 9);
    EXPECT_EQ(decoder.Decodes("busy0.svg"), 1);
}

TEST(PictureLoaderTest, APictureTakenForAnotherViewThanRequestedIsDecodedForTheViewTaken) {
    GatedDecoder decoder;
    PictureLoader loader(decoder.Function());
    const auto part = [](float width) {
        PictureView v;
        v.laidWidth = 100;
        v.partWidth = width;
        v.partHeight = 10;
        return v;
    };
    loader.Request("Maps/a", "a.svg", part(3));
    EXPECT_EQ(loader.Take("Maps/a", "a.svg", part(3))->Width(), 3);
    loader.Request("Maps/a", "a.svg", part(3));
    decoder.WaitStarted("a.svg");
    EXPECT_EQ(loader.Take("Maps/a", "a.svg", part(4))->Width(), 4);
    EXPECT_EQ(loader.Outstanding(), 0u) << "the decode for the view no longer wanted is let go";
    // A request asked again for another view before it begins is decoded for the newer one.
    // On a loader of its own: the decode let go above may still hold a worker.
    GatedDecoder gated;
    PictureLoader busy(gated.Function());
    KeepWorkersBusy(busy, gated);
    busy.Request("Maps/b", "b.svg", part(2));
    busy.Request("Maps/b", "b.svg", part(6));
    gated.Open();
    EXPECT_EQ(busy.Take("Maps/b", "b.svg", part(6))->Width(), 6);
    EXPECT_EQ(gated.Decodes("b.svg"), 1);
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
        KeepWorkersBusy(loader, decoder);
        loader.Request("dropped", "dropped.svg");
        loader.Cancel("dropped.svg");
        for (unsigned i = 0; i < PictureLoader::kWorkers; ++i)
            loader.Cancel("busy" + std::to_string(i) + ".svg");  // under way: they finish into nothing
        EXPECT_EQ(loader.Outstanding(), 0u);
        decoder.Open();
    }  // the loader's end waits for its threads
    EXPECT_EQ(decoder.Decodes("busy0.svg"), 1);
    EXPECT_EQ(decoder.Decodes("dropped.svg"), 0);
}

TEST(PictureLoaderTest, AHurriedRequestIsDecodedBeforeThoseQueuedEarlier) {
    GatedDecoder decoder;
    PictureLoader loader(decoder.Function());
    KeepWorkersBusy(loader, decoder);
    for (const char* file : {"a.svg", "b.svg", "c.svg"}) loader.Request(file, file);
    loader.Hurry("c", "c.svg");  // queued: moves to the front
    loader.Hurry("d", "d.svg");  // not requested: queued at the front
    // One worker freed: it takes the front of the queue and nothing else.
    decoder.Release("busy0.svg");
    decoder.WaitStarted("d.svg");
    decoder.Release("d.svg");
    decoder.WaitStarted("c.svg");
    EXPECT_EQ(decoder.Started("a.svg"), 0);
    EXPECT_EQ(decoder.Started("b.svg"), 0);
    decoder.Open();
    for (const char* file : {"a.svg", "b.svg", "c.svg", "d.svg"}) ASSERT_NE(loader.Take(file, file), nullptr) << file;
    EXPECT_EQ(decoder.Decodes("c.svg"), 1);  // moved, not queued twice
}

}  // namespace
}  // namespace bv
