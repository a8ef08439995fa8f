// A class's attribute table: setters reached through the virtual table, so
// a derived class's override is used; fields of plain records; names the
// table does not know, a null name and a null value.
#include "SkinUI/core/AttributeTable.h"

#include <gtest/gtest.h>

#include <string>

using namespace SkinUI;

namespace {

class Base {
public:
    virtual ~Base() = default;
    virtual void SetWidth(int cx) { width = cx; }
    bool SetLabel(LPCWSTR pstrText)
    {
        label = pstrText;
        return true;
    }
    int width = 0;
    std::wstring label = L"unset";
};

class Derived : public Base {
public:
    // Widths are stored doubled, so the test sees which setter ran.
    void SetWidth(int cx) override { width = 2 * cx; }
};

constexpr auto kBaseAttributes = MakeAttributeTable<Base>({
    {L"width", attribute::Int<&Base::SetWidth>},
    {L"label", attribute::Text<&Base::SetLabel>},
});

struct TRecord {
    int size = 12;
    bool bold = false;
    DWORD colour = 0;
    RECT corner = {0, 0, 0, 0};
    SIZE round = {0, 0};
};

constexpr auto kRecordAttributes = MakeAttributeTable<TRecord>({
    {L"size", attribute::Int<&TRecord::size>},
    {L"bold", attribute::Bool<&TRecord::bold>},
    {L"colour", attribute::ColorAfterBlanks<&TRecord::colour>},
    {L"corner", attribute::Rect<&TRecord::corner>},
    {L"round", attribute::Size<&TRecord::round>},
});

TEST(AttributeTable, SettersGoThroughTheVirtualTable)
{
    Derived derived;
    EXPECT_TRUE(kBaseAttributes.Apply(derived, L"width", L"21"));
    EXPECT_EQ(derived.width, 42);
    // A setter's answer is not the table's.
    EXPECT_TRUE(kBaseAttributes.Apply(derived, L"label", L"ok"));
    EXPECT_EQ(derived.label, L"ok");
}

TEST(AttributeTable, UnknownNamesNullNamesAndNullValues)
{
    Base base;
    EXPECT_FALSE(kBaseAttributes.Apply(base, L"Width", L"5"));
    EXPECT_FALSE(kBaseAttributes.Apply(base, L"widths", L"5"));
    EXPECT_FALSE(kBaseAttributes.Apply(base, nullptr, L"5"));
    EXPECT_EQ(base.width, 0);
    // A null value is the empty text.
    EXPECT_TRUE(kBaseAttributes.Apply(base, L"label", nullptr));
    EXPECT_EQ(base.label, L"");
}

TEST(AttributeTable, FieldsOfARecordInEachFormat)
{
    TRecord record;
    for (const auto& [name, value] : {std::pair{L"size", L"-3"}, {L"bold", L"true"}, {L"colour", L"  #FF102030"},
                                      {L"corner", L"1,2,3,4"}, {L"round", L"5,6"}})
        EXPECT_TRUE(kRecordAttributes.Apply(record, name, value));
    EXPECT_EQ(record.size, -3);
    EXPECT_TRUE(record.bold);
    EXPECT_EQ(record.colour, 0xFF102030u);
    EXPECT_EQ(record.corner.bottom, 4);
    EXPECT_EQ(record.round.cy, 6);
}

} // namespace
