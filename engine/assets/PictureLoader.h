#pragma once
#include <condition_variable>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/PicturePaths.h"
#include "engine/assets/Texture.h"

namespace bv {

/// Decodes pictures ahead of need on worker threads of its own, so that a new screen finds its
/// pixels ready and the game thread only uploads them. What comes out never depends on timing:
/// a picture taken before its decode has begun is decoded at once by the taker, and one that
/// is being decoded is waited for. The workers start with the first request.
class PictureLoader {
public:
    /// How a file becomes a picture as `view` shows it (see DecodePictureFile), the same
    /// function on either thread; throws LoadError.
    using Decoder =
        std::function<TexturePtr(const std::string& name, const std::filesystem::path& file, const PictureView& view)>;

    /// A new screen's pictures are tens of milliseconds of decoding on one core: a few workers
    /// have them done while the screen before fades.
    static constexpr unsigned kWorkers = 3;

    explicit PictureLoader(Decoder decode);
    ~PictureLoader();
    PictureLoader(const PictureLoader&) = delete;
    PictureLoader& operator=(const PictureLoader&) = delete;

    /// Queues a decode of `file` into a picture called `name`, as `view` shows it, unless one
    /// is queued or done and not taken yet. Requests are known by their file.
    void Request(const std::string& name, const std::filesystem::path& file, const PictureView& view = {});
    /// As Request, but ahead of every decode not begun: for what the next frame must show.
    void Hurry(const std::string& name, const std::filesystem::path& file, const PictureView& view = {});
    /// The picture of `file`: a requested one when it is decoded (waiting if it is being
    /// decoded), else decoded here and now (as is one requested for another view). A decode's
    /// LoadError comes out here, as it would in place.
    TexturePtr Take(const std::string& name, const std::filesystem::path& file, const PictureView& view = {});
    /// Forgets a request not taken: a queued decode does not run, a finished one's pixels go.
    void Cancel(const std::filesystem::path& file);
    /// Requests neither taken nor cancelled.
    std::size_t Outstanding() const;

private:
    struct Job {
        std::string name;
        std::filesystem::path file;
        PictureView view;
        enum class State { Queued, Decoding, Done, Dropped } state = State::Queued;
        TexturePtr picture;
        std::exception_ptr error;
    };
    void Work();
    void Queue(const std::string& name, const std::filesystem::path& file, const PictureView& view, bool first);

    Decoder decode_;
    mutable std::mutex mutex_;
    std::condition_variable queued_;
    std::condition_variable decoded_;
    std::map<std::filesystem::path, std::shared_ptr<Job>> jobs_;
    std::deque<std::shared_ptr<Job>> queue_;
    std::vector<std::thread> workers_;
    bool stopping_ = false;
};

}  // namespace bv
