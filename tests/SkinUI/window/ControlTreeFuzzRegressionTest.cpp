// Replays every input the control-tree fuzzer was seeded with or ever found
// troublesome: each plays to its end without a crash (the sanitizer build
// also checks every control access).
#include "fuzz/ControlTreeDriver.h"
#include "support/FuzzInputs.h"
#include "support/SkinWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ControlTreeFuzzRegression : public kestrova::test::SkinWindowTest {};

TEST_F(ControlTreeFuzzRegression, EveryKeptInputPlays)
{
    const auto inputs = kestrova::test::KeptFuzzInputs("control_tree");
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.path);
        kestrova::fuzz::RunControlTreeInput(reinterpret_cast<const uint8_t*>(input.bytes.data()), input.bytes.size());
    }
    EXPECT_GE(inputs.size(), 3u);
}

} // namespace
