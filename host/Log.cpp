#include "host/Log.h"

#include <cstdio>

namespace host {
namespace {
LogCapture* g_capture = nullptr;
bool g_quiet = false;
}  // namespace

void LogLine(std::string_view line) {
    if (g_capture) g_capture->Append(line);
    if (!g_quiet) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
}

LogCapture::LogCapture() : previous_(g_capture) { g_capture = this; }
LogCapture::~LogCapture() { g_capture = previous_; }
void LogCapture::Append(std::string_view line) {
    text_.append(line);
    text_.push_back('\n');
    if (previous_) previous_->Append(line);
}

void SetLogQuiet(bool quiet) { g_quiet = quiet; }

}  // namespace host
