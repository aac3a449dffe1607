#include "game/services/LogManager.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/LocalTime.h"
#include "engine/core/Uuid.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneInstance.h"

namespace bv {

namespace fs = std::filesystem;

struct LogManager::Sink {
    std::string path;
    bool reportedFailure = false;

    void Append(const std::string& entry) {
        if (path.empty()) return;
        std::ofstream out(path, std::ios::binary | std::ios::app);
        if (out) out << entry;
        if (out) out.flush();
        if (!out && !reportedFailure) {
            // Only standard error: an error sent to the platform log would come straight back here.
            reportedFailure = true;
            std::fprintf(stderr, "brimvault: cannot write log file %s; its entries are dropped\n", path.c_str());
        }
    }
};

Ref<LogManager> LogManager::_instance;

LogManager* LogManager::Instance() { return SceneInstance(_instance); }

void LogManager::Init() {
    sink_ = std::make_shared<Sink>();
    std::error_code ec;
    const fs::path& folder = Application::LogPath();
    fs::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "brimvault: cannot create log folder %s: %s\n", folder.string().c_str(),
                     ec.message().c_str());
        return;
    }
    RemoveOldLogs(folder, kKeptLogFiles - 1);
    fs::path path = folder / (Uuid::NewRandom().ToString() + ".log");
    std::ofstream create(path, std::ios::binary | std::ios::trunc);
    if (!create) {
        std::fprintf(stderr, "brimvault: cannot create log file %s\n", path.string().c_str());
        return;
    }
    LogFilePath = path.string();
    sink_->path = LogFilePath;
}

namespace {
// The name this logger gives its files: 8-4-4-4-12 lower-case hexadecimal digits and ".log".
bool IsLogFileName(const std::string& name) {
    if (name.size() != 40 || name.compare(36, 4, ".log") != 0) return false;
    for (std::size_t i = 0; i < 36; ++i) {
        const char c = name[i];
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}
}  // namespace

void LogManager::RemoveOldLogs(const fs::path& folder, std::size_t keep) {
    std::vector<std::pair<fs::file_time_type, fs::path>> logs;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
        if (!e.is_regular_file(ec) || !IsLogFileName(e.path().filename().string())) continue;
        const fs::file_time_type written = e.last_write_time(ec);
        if (!ec) logs.emplace_back(written, e.path());
    }
    if (logs.size() <= keep) return;
    // Newest first; files written in the same instant by name, so the choice is stable.
    std::sort(logs.begin(), logs.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second > b.second;
    });
    for (std::size_t i = keep; i < logs.size(); ++i) {
        // A file that cannot go now goes at a later start; the game does not stop for it.
        if (!fs::remove(logs[i].second, ec) && ec)
            std::fprintf(stderr, "brimvault: cannot remove old log file %s: %s\n", logs[i].second.string().c_str(),
                         ec.message().c_str());
    }
}

void LogManager::Start() {
    // The log lives for the whole run: its object stays when the boot scene gives way to "Main".
    Engine& engine = GetEngine();
    if (Object().Parent() == &engine.SceneRoot()) Object().SetParent(engine.PersistentRoot());
    std::shared_ptr<Sink> sink = sink_;
    receiver_ = bv::Log::AddReceiver([sink](const std::string& message, const std::string& stackTrace, LogKind kind) {
        sink->Append(FormatEntry(LocalIsoTimeText(), kind, message, stackTrace));
    });
}

void LogManager::OnDestroy() {
    // The receiver goes with the engine that owns this component, so engines made one after
    // another (tests, tools) do not pile receivers up.
    if (receiver_) bv::Log::RemoveReceiver(*receiver_);
    receiver_.reset();
}

void LogManager::Log(const std::string& logString, const std::string& stackTrace, LogKind type) {
    if (sink_) sink_->Append(FormatEntry(LocalIsoTimeText(), type, logString, stackTrace));
}

void LogManager::LogError(const std::string& logString) { Log(logString, "", LogKind::Error); }

std::string LogManager::FormatEntry(const std::string& time, LogKind kind, const std::string& message,
                                    const std::string& stackTrace) {
    std::string entry;
    entry.reserve(time.size() + message.size() + stackTrace.size() + 20);
    entry += time;
    entry += "\t[";
    entry += LogKindName(kind);
    entry += "] ";
    // Each further line, of the message and of the stack trace, on a line of its own set
    // off by a tab; empty lines are left out.
    auto further = [&entry](std::string_view text) {
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = std::min(text.find('\n', at), text.size());
            if (end > at) {
                entry += "\n\t";
                entry += text.substr(at, end - at);
            }
            at = end + 1;
        }
    };
    const std::size_t firstEnd = std::min(message.find('\n'), message.size());
    entry.append(message, 0, firstEnd);
    further(std::string_view(message).substr(std::min(firstEnd + 1, message.size())));
    further(stackTrace);
    entry += '\n';
    return entry;
}

}  // namespace bv
