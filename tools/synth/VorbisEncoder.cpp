/*
 * Runs an external encoder as a child process and blocks until it exits, turning a failed start or
 * a bad exit into a message and false.
 */
#include "VorbisEncoder.h"

#include <cstdio>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace bv::synth {

bool EncodeVorbis(const std::string& oggenc, const std::string& wavPath, const std::string& oggPath, int quality) {
    // Any serial number will do, as long as it is always the same one: oggenc
    // otherwise picks one at random.
    std::vector<std::string> args = {oggenc,  "--quiet", "--serial", "1", "--quality", std::to_string(quality),
                                     "--output", oggPath,  wavPath};
    // These pointers alias the strings in args, so args must stay alive and unchanged until the
    // spawn; the list ends in a null pointer.
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    // Takes a path as it stands, with no PATH search.
    if (const int error = posix_spawn(&pid, oggenc.c_str(), nullptr, nullptr, argv.data(), environ); error != 0) {
        std::fprintf(stderr, "bvsynth: cannot run %s (install vorbis-tools: scripts/setup.sh)\n", oggenc.c_str());
        return false;
    }
    int status = 0;
    // WEXITSTATUS means something only after a normal exit, so death by signal is caught first.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bvsynth: %s failed on %s\n", oggenc.c_str(), wavPath.c_str());
        return false;
    }
    return true;
}

}  // namespace bv::synth
