// Replays every input the fuzzer ever found troublesome: each must load or
// fail without a crash, and a failed load must leave no document.
#include "SkinUI/core/Markup.h"
#include "support/FuzzInputs.h"

#include <gtest/gtest.h>


TEST(MarkupRegression, FuzzerInputsLoadOrFailCleanly)
{
    int replayed = 0;
    for (const auto& input : kestrova::test::KeptFuzzInputs("markup")) {
        const std::string& bytes = input.bytes;
        if (bytes.empty())
            continue;
        // The fuzzer's input format: the first byte picks the encoding.
        for (int encoding = 0; encoding < 3; ++encoding) {
            SkinUI::CMarkup markup;
            bool loaded = markup.LoadFromMem(reinterpret_cast<const BYTE*>(bytes.data()) + 1,
                                             static_cast<DWORD>(bytes.size() - 1), encoding);
            EXPECT_EQ(loaded, markup.IsValid()) << input.path;
            if (loaded && markup.GetRoot().IsValid())
                markup.GetRoot().GetAttributeCount();
        }
        ++replayed;
    }
    EXPECT_GT(replayed, 0);
}
