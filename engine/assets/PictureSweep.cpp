#include "engine/assets/PictureSweep.h"

#include <SDL.h>

#include "engine/assets/PictureCheck.h"
#include "engine/core/LoadError.h"

namespace bv {

PictureSweep::PictureSweep(std::vector<Entry> entries, unsigned threads)
    : entries_(std::move(entries)), left_(entries_.size()) {
    threads_.resize(threads);
    for (std::thread& t : threads_)
        t = std::thread([this] {
            CheckAll();
            SDL_TLSCleanup();  // SDL's error text of this thread, which SDL did not start
        });
}

PictureSweep::~PictureSweep() {
    // Nothing more is begun: a game that ends early does not read the rest of the folder.
    next_ = entries_.size();
    for (std::thread& t : threads_) t.join();
}

void PictureSweep::CheckAll() {
    for (std::size_t i; (i = next_++) < entries_.size(); --left_)
        if (!entries_[i].file.empty()) entries_[i].fault = CheckPictureFile(entries_[i].file);
}

void PictureSweep::Finish() {
    CheckAll();
    for (std::thread& t : threads_) t.join();
    threads_.clear();
    for (const Entry& e : entries_)
        if (!e.fault.empty()) throw LoadError(e.name.empty() ? e.fault : e.name + ": " + e.fault);
}

}  // namespace bv
