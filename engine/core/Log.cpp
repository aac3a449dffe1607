#include "engine/core/Log.h"

#include <cstdio>
#include <vector>

namespace bv {

namespace {

struct Entry {
    int id;
    Log::Receiver receiver;
};

struct LogState {
    std::vector<Entry> receivers;
    int nextId = 1;
    bool echo = true;
    int depth = 0;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

std::string_view LogKindName(LogKind kind) {
    switch (kind) {
        case LogKind::Error: return "Error";
        case LogKind::Assert: return "Assert";
        case LogKind::Warning: return "Warning";
        case LogKind::Log: return "Log";
        case LogKind::Exception: return "Exception";
    }
    return "Log";
}

int Log::AddReceiver(Receiver receiver) {
    auto& s = State();
    s.receivers.push_back({s.nextId, std::move(receiver)});
    return s.nextId++;
}

void Log::RemoveReceiver(int id) {
    auto& r = State().receivers;
    std::erase_if(r, [id](const Entry& e) { return e.id == id; });
}

void Log::SetEchoToStderr(bool echo) { State().echo = echo; }

void Log::Write(LogKind kind, const std::string& message, const std::string& stackTrace) {
    auto& s = State();
    if (s.echo) {
        std::fprintf(stderr, "[%.*s] %s\n", static_cast<int>(LogKindName(kind).size()), LogKindName(kind).data(),
                     message.c_str());
    }
    // A receiver that logs from inside its own callback would recurse without end; one level is enough.
    if (s.depth > 0) return;
    ++s.depth;
    auto receivers = s.receivers;  // a receiver may add or remove receivers
    for (auto& e : receivers) {
        try {
            e.receiver(message, stackTrace, kind);
        } catch (...) {
            // A broken receiver must not take the caller down with it.
        }
    }
    --s.depth;
}

}  // namespace bv
