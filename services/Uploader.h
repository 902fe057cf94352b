// services/Uploader.h
#pragma once
#include <functional>
#include <string>
namespace plimo {
class Uploader {
public:
    using Complete = std::function<void(bool success, const std::string& publicUrl)>;
    using Progress = std::function<void(int percent)>;
    // One upload at a time; a new call replaces the slots of one still running.
    // complete and progress run on the main thread, between frames.
    static void UploadFile(const std::string& filePath, Complete complete, Progress progress = {});
};
}  // namespace plimo
