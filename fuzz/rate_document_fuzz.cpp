// Arbitrary bytes as the configuration's "rrr" into the rating prompt's
// reader (flow/RateDocument), and the prompt of every index a day could ask
// for, in a few languages. A document is read whole or refused with a reason;
// a prompt it gives pays nothing below 0, its labels hold no hyphen and its
// text no backslash-n, and in every language it pays the same and hides the
// same buttons.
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
        // The same prompt for a reader of another language: the same reward
        // and buttons hidden alike, its own lines held to the same rules.
        for (const char* language : {"S_CHINESE", "ENGLISH", "GERMAN", ""}) {
            plimo::RatePrompt q;
            if (!doc.Prompt(index, language, q, why)) std::abort();
            if (q.reward != p.reward || q.btn0.empty() != p.btn0.empty() || q.btn1.empty() != p.btn1.empty()) std::abort();
            if (q.btn0.find('-') != std::string::npos || q.btn1.find('-') != std::string::npos) std::abort();
            if (q.text.find("\\n") != std::string::npos) std::abort();
            if (language == doc.language && !(q.textInLanguage && q.labelsInLanguage)) std::abort();
        }
    }
    return 0;
}
