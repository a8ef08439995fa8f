// Replays the web view fuzzer's seeds and every input it ever found
// troublesome: each must run to its end without a crash or a leak.
#include "fuzz/WebViewFuzzDriver.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(WebViewFuzzRegression, SeedsAndCrashInputsRunToTheirEnd)
{
    std::filesystem::path root = std::filesystem::path(KESTROVA_SOURCE_DIR) / "fuzz";
    int replayed = 0;
    for (const char* kind : {"corpus", "regressions"}) {
        std::filesystem::path dir = root / kind / "webview_dom";
        if (!std::filesystem::exists(dir))
            continue;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (!entry.is_regular_file() || entry.path().filename().string()[0] == '.')
                continue;
            std::string bytes = kestrova::test::ReadFileBytes(entry.path().string());
            SCOPED_TRACE(entry.path().string());
            wbkfuzz::RunInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 0);
}

} // namespace
