#pragma once
// Runs a piece of code that must not block in a child process with an alarm behind it, so
// that code which does block fails its test instead of hanging the run.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace bv::test {

struct GuardedResult {
    bool finished = false;  ///< false: the alarm ended it (or it died otherwise)
    std::string text;       ///< what the code returned
};

inline GuardedResult RunGuarded(const std::function<std::string()>& body, unsigned seconds = 20) {
    int fds[2];
    if (::pipe(fds) != 0) return {false, "cannot make a pipe"};
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return {false, "cannot fork"};
    }
    if (child == 0) {
        ::close(fds[0]);
        ::alarm(seconds);
        std::string text;
        try {
            text = body();
        } catch (const std::exception& e) {
            text = std::string("threw: ") + e.what();
        }
        for (std::size_t done = 0; done < text.size();) {
            const ssize_t n = ::write(fds[1], text.data() + done, text.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    GuardedResult result;
    char chunk[4096];
    for (ssize_t n; (n = ::read(fds[0], chunk, sizeof chunk)) > 0;) result.text.append(chunk, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    result.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return result;
}

}  // namespace bv::test
