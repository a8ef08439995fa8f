// CTextArray: slots that read as null while empty, one block that follows
// every change, and texts that may come from the array itself.
#include "SkinUI/core/TextArray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using SkinUI::CTextArray;

namespace {

// What the array reads as, slot by slot, with "-" for a null slot.
std::vector<std::wstring> Read(const CTextArray& texts)
{
    std::vector<std::wstring> slots;
    for (int i = 0; i < texts.GetCount(); ++i)
        slots.push_back(texts.GetAt(i) ? texts.GetAt(i) : L"-");
    return slots;
}

} // namespace

TEST(TextArray, SetsFollowTheirSlots)
{
    struct Step {
        int index;
        LPCWSTR text;
        bool changed;
        std::vector<std::wstring> after;
    };
    const Step steps[] = {
        {0, L"", false, {}},
        {0, nullptr, false, {}},
        {2, L"two", true, {L"-", L"-", L"two"}},
        {0, L"zero", true, {L"zero", L"-", L"two"}},
        {0, L"zero", false, {L"zero", L"-", L"two"}},
        {1, L"a text longer than the sixty-two characters a skin string holds inline", true,
         {L"zero", L"a text longer than the sixty-two characters a skin string holds inline", L"two"}},
        {2, L"", true, {L"zero", L"a text longer than the sixty-two characters a skin string holds inline"}},
        {1, nullptr, true, {L"zero"}},
        {-1, L"negative", false, {L"zero"}},
        {0, L"", true, {}},
    };
    CTextArray texts;
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "slot " << step.index);
        EXPECT_EQ(step.changed, texts.SetAt(step.index, step.text));
        EXPECT_EQ(step.after, Read(texts));
    }
    EXPECT_EQ(nullptr, texts.GetAt(0));
    EXPECT_EQ(nullptr, texts.GetAt(-1));
}

TEST(TextArray, ATextMayComeFromTheArrayItself)
{
    CTextArray texts;
    texts.SetAt(0, L"Framework 4.5");
    texts.SetAt(1, texts.GetAt(0));
    texts.SetAt(0, texts.GetAt(0) + 10);
    EXPECT_EQ((std::vector<std::wstring>{L"4.5", L"Framework 4.5"}), Read(texts));
}
