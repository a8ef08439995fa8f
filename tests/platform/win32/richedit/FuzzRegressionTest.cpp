// Replays the text services fuzzer's seeds and every input it found
// troublesome: each must run to its end without a crash, a leak or a broken
// invariant.
#include "fuzz/TextServicesFuzzDriver.h"
#include "support/FuzzInputs.h"

#include <gtest/gtest.h>

namespace {

TEST(TextServicesFuzzRegression, SeedsAndCrashInputsRunToTheirEnd)
{
    const auto inputs = kestrova::test::KeptFuzzInputs("text_services");
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.path);
        textfuzz::RunInput(reinterpret_cast<const uint8_t*>(input.bytes.data()), input.bytes.size());
    }
    EXPECT_GT(inputs.size(), 0u);
}

} // namespace
