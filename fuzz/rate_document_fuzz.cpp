// Arbitrary bytes as the configuration's "rrr" into the rating prompt's
// reader (flow/RateDocument), and the prompt of every index a day could ask
// for. A document is read whole or refused with a reason; a prompt it gives
// pays nothing below 0, its labels hold no hyphen and its text no backslash-n.
// fuzz/README.md says how to run it.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "flow/RateDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    plimo::RateDocument doc;
    std::string why;
    if (!plimo::RateDocument::Parse(bytes, doc, why)) {
        if (why.empty()) std::abort();
        return 0;
    }
    for (int index = -1; index <= 6; ++index) {
        plimo::RatePrompt p;
        why.clear();
        if (!doc.Prompt(index, p, why)) {
            if (why.empty()) std::abort();
            continue;
        }
        if (p.reward < 0) std::abort();
        // The labels are the pieces between hyphens; the text has every
        // backslash-n turned into a line break.
        if (p.btn0.find('-') != std::string::npos || p.btn1.find('-') != std::string::npos) std::abort();
        if (p.text.find("\\n") != std::string::npos) std::abort();
    }
    return 0;
}
