#include "game/services/LogManager.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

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
    fs::path folder = Application::DataPath() / ".." / "logs";
    fs::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "brimvault: cannot create log folder %s: %s\n", folder.string().c_str(),
                     ec.message().c_str());
        return;
    }
    fs::path path = folder.lexically_normal() / (Uuid::NewRandom().ToString() + ".log");
    std::ofstream create(path, std::ios::binary | std::ios::trunc);
    if (!create) {
        std::fprintf(stderr, "brimvault: cannot create log file %s\n", path.string().c_str());
        return;
    }
    LogFilePath = path.string();
    sink_->path = LogFilePath;
}

void LogManager::Start() {
    // The log lives for the whole run: its object stays when the boot scene gives way to "Main".
    Engine& engine = GetEngine();
    if (Object().Parent() == &engine.SceneRoot()) Object().SetParent(engine.PersistentRoot());
    std::shared_ptr<Sink> sink = sink_;
    bv::Log::AddReceiver([sink](const std::string& message, const std::string& stackTrace, LogKind kind) {
        sink->Append(FormatEntry(NowText(), kind, message, stackTrace));
    });
}

void LogManager::Log(const std::string& logString, const std::string& stackTrace, LogKind type) {
    if (sink_) sink_->Append(FormatEntry(NowText(), type, logString, stackTrace));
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
    entry += message;
    entry += "\n\t";
    entry += stackTrace;
    entry += "\n\n";
    return entry;
}

std::string LogManager::NowText() {
    const std::tm local = LocalNow();
    int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d/%d/%d %d:%02d:%02d %s", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900,
                  hour12, local.tm_min, local.tm_sec, local.tm_hour < 12 ? "AM" : "PM");
    return buf;
}

}  // namespace bv
