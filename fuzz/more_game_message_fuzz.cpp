// Arbitrary bytes as a message from the cross-promotion page into its
// parser (services/MoreGameWebView): the path never holds the query, no
// argument has an empty name, and the arguments read back, percent-encoded
// into a message of their own, come out the same. fuzz/README.md says how
// to run it.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "services/MoreGameWebView.h"
#include "services/VoskSDK.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    using plimo::MoreGameWebView;
    MoreGameWebView::PageMessage m = MoreGameWebView::ParseMessage(bytes);
    if (m.path.find('?') != std::string::npos) std::abort();
    std::string again = "MoreGameMessage";
    char sep = '?';
    for (const auto& arg : m.args) {
        if (arg.first.empty()) std::abort();
        again += sep + plimo::PercentEncode(arg.first) + "=" + plimo::PercentEncode(arg.second);
        sep = '&';
    }
    MoreGameWebView::PageMessage back = MoreGameWebView::ParseMessage(again);
    if (back.path != "MoreGameMessage" || back.args != m.args) std::abort();
    return 0;
}
