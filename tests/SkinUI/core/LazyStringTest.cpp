// CLazyString: an unset text reads as empty without storage of its own; once
// set, it keeps one string whose references stay valid.
#include "SkinUI/core/LazyString.h"

#include <gtest/gtest.h>

using SkinUI::CLazyString;
using SkinUI::CSkinString;

TEST(LazyString, UnsetAndEmptyTextsShareTheEmptyString)
{
    CLazyString a;
    CLazyString b;
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(0, a.GetLength());
    EXPECT_STREQ(L"", a);
    EXPECT_EQ(&a.Get(), &b.Get());
    a = L"";
    a = static_cast<LPCWSTR>(nullptr);
    EXPECT_EQ(&a.Get(), &b.Get()) << "an empty text makes no storage";
}

TEST(LazyString, ASetTextKeepsItsStorageThroughLaterChanges)
{
    CLazyString text;
    text = L"first";
    const CSkinString& held = text.Get();
    EXPECT_TRUE(text == L"first");
    text = L"";
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(&held, &text.Get());
    text = CSkinString(L"a text longer than the sixty-two characters a skin string holds inline");
    EXPECT_EQ(&held, &text.Get());
    EXPECT_EQ(70, held.GetLength());
    text = text.GetData() + 2;
    EXPECT_STREQ(L"text longer than the sixty-two characters a skin string holds inline", held);
}
