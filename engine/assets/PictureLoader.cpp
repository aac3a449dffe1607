#include "engine/assets/PictureLoader.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Threads.h"

// glibc's own heap, unless a sanitizer has put its allocator in its place.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define BV_SANITIZED_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define BV_SANITIZED_HEAP 1
#endif
#if defined(__GLIBC__) && !defined(BV_SANITIZED_HEAP)
#define BV_TRIM_HEAP 1
#include <malloc.h>
#endif

namespace bv {

PictureLoader::PictureLoader(Decoder decode) : decode_(std::move(decode)) {
    // SDL works out the CPU's features on first use, and not safely across threads: a surface
    // made on a worker while the game thread converts a sound (resampling the music at the
    // main scene's load) could leave the sound's converter unchosen, and the load failed,
    // about one start in ten. Asked here, before any worker exists, they are settled.
    SDL_SIMDGetAlignment();
}

PictureLoader::~PictureLoader() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_all();
    for (std::thread& w : workers_) w.join();
}

void PictureLoader::Request(const std::string& name, const std::filesystem::path& file, const PictureView& view) {
    Queue(name, file, view, false);
}

void PictureLoader::Hurry(const std::string& name, const std::filesystem::path& file, const PictureView& view) {
    Queue(name, file, view, true);
}

void PictureLoader::Queue(const std::string& name, const std::filesystem::path& file, const PictureView& view, bool first) {
    // With no workers to decode ahead, Take decodes in place.
    if constexpr (!kOwnThreads) return;
    {
        std::lock_guard lock(mutex_);
        if (auto it = jobs_.find(file); it != jobs_.end()) {
            if (it->second->state == Job::State::Queued) it->second->view = view;
            if (!first || it->second->state != Job::State::Queued) return;
            // To the front: the queue holds each job once, so it moves rather than repeats.
            queue_.erase(std::find(queue_.begin(), queue_.end(), it->second));
            queue_.push_front(it->second);
            return;
        }
        auto job = std::make_shared<Job>();
        job->name = name;
        job->file = file;
        job->view = view;
        jobs_.emplace(file, job);
        if (first) {
            queue_.push_front(std::move(job));
        } else {
            queue_.push_back(std::move(job));
        }
        if (workers_.empty())
            for (unsigned i = 0; i < kWorkers; ++i) workers_.emplace_back([this] { Work(); });
    }
    queued_.notify_one();
}

TexturePtr PictureLoader::Take(const std::string& name, const std::filesystem::path& file, const PictureView& view) {
    std::unique_lock lock(mutex_);
    auto it = jobs_.find(file);
    if (it == jobs_.end() || it->second->state == Job::State::Queued || it->second->view != view) {
        // Not begun (waiting for the queue would only cost time), or for another view.
        if (it != jobs_.end()) {
            if (it->second->state == Job::State::Queued) it->second->state = Job::State::Dropped;
            jobs_.erase(it);
        }
        lock.unlock();
        return decode_(name, file, view);
    }
    std::shared_ptr<Job> job = it->second;
    jobs_.erase(it);
    decoded_.wait(lock, [&] { return job->state == Job::State::Done; });
    if (job->error) std::rethrow_exception(job->error);
    return job->picture;
}

void PictureLoader::Cancel(const std::filesystem::path& file) {
    std::lock_guard lock(mutex_);
    auto it = jobs_.find(file);
    if (it == jobs_.end()) return;
    if (it->second->state == Job::State::Queued) it->second->state = Job::State::Dropped;
    jobs_.erase(it);  // a decode under way finishes into a job nobody holds
}

std::size_t PictureLoader::Outstanding() const {
    std::lock_guard lock(mutex_);
    return jobs_.size();
}

void PictureLoader::Work() {
    std::unique_lock lock(mutex_);
    while (true) {
        queued_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        std::shared_ptr<Job> job = std::move(queue_.front());
        queue_.pop_front();
        if (job->state != Job::State::Queued) continue;
        job->state = Job::State::Decoding;
        lock.unlock();
        TexturePtr picture;
        std::exception_ptr error;
        try {
            picture = decode_(job->name, job->file, job->view);
        } catch (...) {
            error = std::current_exception();
        }
#ifdef BV_TRIM_HEAP
        // Rasterising leaves this worker's heap full of freed path and edge lists; handing
        // those pages back keeps the game's memory flat from floor to floor.
        malloc_trim(0);
#endif
        lock.lock();
        job->picture = std::move(picture);
        job->error = error;
        job->state = Job::State::Done;
        decoded_.notify_all();
    }
}

}  // namespace bv
