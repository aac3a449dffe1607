// brimvault: the game. See --help for the command line.
#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <fstream>
#include <sstream>

#include "app/App.h"
#include "app/BalanceRun.h"
#include "app/Options.h"
#include "app/ScriptRunner.h"
#include "engine/scene/Reflection.h"

#ifndef BV_VERSION
#define BV_VERSION "0"
#endif

namespace {

int Usage(const std::string& problem) {
    std::fprintf(stderr, "brimvault: %s\n\n%s", problem.c_str(), bv::UsageText());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Pictures are megabytes each and come and go with the floors. A fixed threshold keeps
    // every such buffer in its own mapping, given back to the system when the picture goes;
    // glibc's moving threshold would soon serve them from the heap, which never shrinks.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    bv::Options options;
    std::vector<bv::ScriptCommand> script;
    try {
        options = bv::ParseOptions(argc, argv);
        if (options.help) {
            std::fputs(bv::UsageText(), stdout);
            return 0;
        }
        if (options.version) {
            std::printf("brimvault %s\n", BV_VERSION);
            return 0;
        }
        if (options.script) {
            std::ifstream in(*options.script, std::ios::binary);
            if (!in) throw bv::UsageError("--script: cannot read " + options.script->string());
            std::ostringstream text;
            text << in.rdbuf();
            script = bv::ParseScript(text.str(), options.script->string());
        }
    } catch (const bv::UsageError& e) {
        return Usage(e.what());
    } catch (const bv::ScriptError& e) {
        return Usage("script " + std::string(e.what()));
    }

    try {
        if (options.balance) return bv::RunBalance(options);
        return bv::RunGame(options, std::move(script));
    } catch (const bv::UserFolderError& e) {
        std::fprintf(stderr, "brimvault: %s\n", e.what());
        return 4;
    } catch (const bv::LoadError& e) {
        std::fprintf(stderr, "brimvault: %s\n", e.what());
        return 3;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brimvault: %s\n", e.what());
        return 1;
    }
}
