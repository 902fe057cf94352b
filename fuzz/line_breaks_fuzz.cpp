// Arbitrary bytes as a text the game only learns at run time (the rating
// prompt of the remote configuration) into the run-time line-breaking rule
// (host/LineBreaks), in every language, and as a pattern with arguments put
// in. Every offset must be one the layout can cut at: ascending, inside the
// text, at the start of a character; formatting must say what FormatText says.
// fuzz/README.md says how to run it.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/LineBreaks.h"
#include "host/Localization.h"  // FormatText, defined beside the rule

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    static const char* const languages[] = {"ENGLISH", "KOREAN", "JAPANESE", "S_CHINESE", "GERMAN", "RUSSIAN", ""};
    for (const char* language : languages) {
        host::BreakOffsets breaks = host::RuntimeBreaks(bytes, language);
        if (!host::BreaksFit(bytes, breaks)) std::abort();
        const std::vector<std::string> args{"12", "ab c", ""};
        host::BreakableText t = host::FormatWithBreaks(bytes, breaks, args, language);
        if (t.text != host::FormatText(bytes, args) || !host::BreaksFit(t.text, t.breaks)) std::abort();
    }
    return 0;
}
