// The catalogues' reader on any text: a refusal names the file and a line, and a catalogue
// that is taken answers every lookup and every count.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/LoadError.h"
#include "engine/locale/Catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const bv::Catalogue c = bv::Catalogue::FromPo(text, "xx.po");
        for (std::uint64_t n : {0ull, 1ull, 2ull, 5ull, 11ull, 101ull, ~0ull}) {
            const int form = c.Rule().FormOf(n);
            if (form < 0 || form >= c.Rule().Count()) __builtin_trap();
            c.Plural("{0} DAMAGE", "{0} DAMAGE", n);
        }
        c.Text("NEXT");
    } catch (const bv::LoadError& e) {
        if (std::string(e.what()).rfind("xx.po", 0) != 0) __builtin_trap();
    }
    return 0;
}
