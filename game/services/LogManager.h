#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"

namespace bv {

/// Copies every message of the platform log into this run's log file, one entry per message,
/// each appended and closed at once so that nothing is lost when the game is killed.
class LogManager : public Behaviour<LogManager> {
public:
    static constexpr const char* TypeName = "LogManager";
    static void Describe(TypeBuilder<LogManager>& b) {
        b.SingleInstance().Field("LogFilePath", &LogManager::LogFilePath);
    }

    static LogManager* Instance();

    /// Full path of this run's log file; empty until set up (and for the whole run if that failed).
    std::string LogFilePath;

    /// How many log files the folder keeps: this run's and the newest of the runs before.
    static constexpr std::size_t kKeptLogFiles = 20;

    /// Creates the logs folder (Application::LogPath) and this run's empty file, after
    /// removing the oldest earlier log files beyond kKeptLogFiles.
    void Init();
    /// Removes the oldest log files of earlier runs (the UUID-named ".log" files; nothing
    /// else in the folder) until at most `keep` are left.
    static void RemoveOldLogs(const std::filesystem::path& folder, std::size_t keep);
    /// Appends one entry: "{time}\t[{kind}] {message}\n", each further line of the message and
    /// of the stack trace after it on a line of its own that starts with a tab.
    void Log(const std::string& logString, const std::string& stackTrace, LogKind type);
    /// Appends an "Error" entry directly, without going through the platform log.
    void LogError(const std::string& logString);

    /// The entry text for a message (time text given), as written to the file. Every entry
    /// starts a line with its time and no line is empty, so that a line that starts with a
    /// digit is an entry's first, and reading line by line finds each entry whole.
    static std::string FormatEntry(const std::string& time, LogKind kind, const std::string& message,
                                   const std::string& stackTrace);

protected:
    void Awake() override { Init(); }
    void Start() override;
    void OnDestroy() override;

private:
    struct Sink;
    static Ref<LogManager> _instance;
    std::shared_ptr<Sink> sink_;
    std::optional<int> receiver_;
};

}  // namespace bv
