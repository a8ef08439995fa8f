// Replays every input the skin-build fuzzer was seeded with or ever found
// troublesome: each builds, lays out, paints and plays to its end without a
// crash (the sanitizer build also checks every access and leak).
#include "fuzz/SkinBuildDriver.h"
#include "support/FuzzInputs.h"
#include "support/SkinWindow.h"

#include <gtest/gtest.h>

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
    const auto inputs = kestrova::test::KeptFuzzInputs("skin_build");
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.path);
        kestrova::fuzz::RunSkinBuildInput(reinterpret_cast<const uint8_t*>(input.bytes.data()), input.bytes.size());
    }
    EXPECT_GE(inputs.size(), 3u);
}

} // namespace
