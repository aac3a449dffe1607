#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace bv {

/// Kinds of platform log messages; the numbers are part of the log file's vocabulary.
enum class LogKind { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

/// The kind's name as it appears in log files ("Error", "Assert", ...).
std::string_view LogKindName(LogKind kind);

/// The platform log: every message goes to each receiver, in registration order,
/// and a copy to standard error. Receivers run on the main thread.
class Log {
public:
    using Receiver = std::function<void(const std::string& message, const std::string& stackTrace, LogKind kind)>;

    /// Registers a receiver for every later message; the id removes it again.
    static int AddReceiver(Receiver receiver);
    static void RemoveReceiver(int id);

    static void Write(LogKind kind, const std::string& message, const std::string& stackTrace = {});
    static void Info(const std::string& message) { Write(LogKind::Log, message); }
    static void Warning(const std::string& message) { Write(LogKind::Warning, message); }
    static void Error(const std::string& message) { Write(LogKind::Error, message); }

    /// Standard-error copy on or off (tests that provoke errors keep their output readable).
    static void SetEchoToStderr(bool echo);
};

}  // namespace bv
