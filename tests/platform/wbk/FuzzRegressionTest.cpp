// Replays the web view fuzzer's seeds and every input it ever found
// troublesome: each must run to its end without a crash or a leak.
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

} // namespace
