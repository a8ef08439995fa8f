// Replays every input the skin-build fuzzer was seeded with or ever found
// troublesome: each builds, lays out, paints and plays to its end without a
// crash (the sanitizer build also checks every access and leak).
#include "fuzz/SkinBuildDriver.h"
#include "support/SkinWindow.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class SkinBuildFuzzRegression : public kestrova::test::SkinWindowTest {
protected:
    void TearDown() override
    {
        SkinUI::CPaintManagerUI::SetResourcePath(L"");
        kestrova::test::SkinWindowTest::TearDown();
    }
};

TEST_F(SkinBuildFuzzRegression, EveryKeptInputPlays)
{
    std::filesystem::path root = std::filesystem::path(KESTROVA_SOURCE_DIR) / "fuzz";
    int played = 0;
    for (const char* kind : {"corpus", "regressions"}) {
        std::filesystem::path dir = root / kind / "skin_build";
        if (!std::filesystem::exists(dir))
            continue;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (!entry.is_regular_file() || entry.path().filename().string()[0] == '.')
                continue;
            SCOPED_TRACE(entry.path().string());
            std::string bytes = kestrova::test::ReadFileBytes(entry.path().string());
            kestrova::fuzz::RunSkinBuildInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            ++played;
        }
    }
    EXPECT_GE(played, 3);
}

} // namespace
