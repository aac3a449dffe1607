#include "engine/scene/Expected.h"

#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"

namespace bv {

void WarnMissingOnce(const char* what, CodePlace where) {
    // Balance workers run scenes on several threads at once; a miss is rare, so one lock will do.
    static std::mutex mutex;
    static std::set<std::pair<std::string, int>> warned;
    {
        std::lock_guard lock(mutex);
        if (!warned.emplace(where.file, where.line).second) return;
    }
    // The file's own name is enough to find the place, and says nothing of the build's folders.
    const std::string_view file = where.file;
    const std::string_view name = file.substr(file.find_last_of("/\\") + 1);
    Log::Warning(std::string(what) + " is missing (" + std::string(name) + ":" + std::to_string(where.line) + ")");
}

}  // namespace bv
