// The --script reader on any text: commands in time order, or a refusal naming the line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/ScriptRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const auto commands = bv::ParseScript(text, "fuzz.script");
        for (std::size_t i = 1; i < commands.size(); ++i)
            if (commands[i].atMicros < commands[i - 1].atMicros) __builtin_trap();
    } catch (const bv::ScriptError&) {
    }
    return 0;
}
