// Every shipped pattern loads, and every packed archive holds its pool.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "host/Archive.h"
#include "host/Paths.h"
#include "playfield/PatternLoader.h"

namespace plimo {
namespace {

// Walks the pools one by one, loading each JSON pattern from the content folder and then the
// pool's packed archive from the asset folder. The two are compared by number of entries only, so
// adding or removing a pattern means packing its archive again.
TEST(ShippedPatternsTest, EveryShippedPatternAndArchiveLoads) {
    namespace fs = std::filesystem;
    std::string root = std::string(PLIMO_CONTENT_DIR) + "/patterns";
    std::map<std::string, int> perPool;
    for (const char* pool : {"start", "easy", "normal", "hard", "fever"}) {
        std::vector<std::string> files;
        // directory_iterator throws on a missing folder; skipped, the pool simply has no files.
        if (fs::exists(root + "/" + pool))
            for (auto& f : fs::directory_iterator(root + "/" + pool))
                if (f.path().extension() == ".json") files.push_back(f.path().string());
        for (auto& f : files) {
            std::string text;
            ASSERT_TRUE(host::ReadFile(f, text));
            auto r = LoadPattern(text, f, {});
            EXPECT_TRUE(r.templ) << r.error;
            // Counts files read, including those that failed to load.
            ++perPool[pool];
        }
        host::Archive a;
        std::string err;
        std::string archive = std::string(PLIMO_ASSET_DIR) + "/Android/assetbundle/pattern/" + pool;
        ASSERT_TRUE(host::Archive::Load(archive, a, err)) << err;
        EXPECT_EQ(a.entries.size(), files.size()) << pool;
    }
    EXPECT_EQ(perPool["start"], 10);
    for (const char* pool : {"easy", "normal", "hard", "fever"}) EXPECT_GE(perPool[pool], 10) << pool;
}

}  // namespace
}  // namespace plimo
