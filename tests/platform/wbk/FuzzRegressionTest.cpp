// Replays the web view and script guard fuzzers' seeds and every input they
// ever found troublesome: each must run to its end without a crash or a
// leak, and hold the driver's properties.
#include "fuzz/ScriptGuardFuzzDriver.h"
#include "fuzz/WebViewFuzzDriver.h"
#include "support/FuzzInputs.h"

#include <gtest/gtest.h>


namespace {

TEST(WebViewFuzzRegression, SeedsAndCrashInputsRunToTheirEnd)
{
    const auto inputs = kestrova::test::KeptFuzzInputs("webview_dom");
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.path);
        wbkfuzz::RunInput(reinterpret_cast<const uint8_t*>(input.bytes.data()), input.bytes.size());
    }
    EXPECT_GT(inputs.size(), 0u);
}

TEST(ScriptGuardFuzzRegression, SeedsAndFoundInputsHoldTheGuardsProperties)
{
    const auto inputs = kestrova::test::KeptFuzzInputs("script_guard");
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.path);
        wbkfuzz::CheckGuard(reinterpret_cast<const uint8_t*>(input.bytes.data()), input.bytes.size());
    }
    EXPECT_GT(inputs.size(), 0u);
}

} // namespace
