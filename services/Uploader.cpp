#include "services/Uploader.h"

#include <utility>

#include "host/Log.h"
#include "services/MainThreadPost.h"

namespace plimo {

// Stands in until the FTP uploader is merged: every upload fails, reported
// between frames as a real one would be, so the share flow's failure path
// (its dialog, the mask taken down) can be played end to end.
void Uploader::UploadFile(const std::string& filePath, Complete complete, Progress progress) {
    (void)filePath;
    (void)progress;
    host::Log("Uploader: no uploader configured.");
    PostToMainThread([complete = std::move(complete)] {
        if (complete) complete(false, "");
    });
}

}  // namespace plimo
