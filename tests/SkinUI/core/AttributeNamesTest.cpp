// CAttributeNames: exact, case-sensitive look-up of a class's attribute
// names, whatever their length, and nothing else.
#include "SkinUI/core/AttributeNames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Only the key a lookup returns matters here. BkColor and BkColor1 share a prefix, so a near miss
// on one of them must not resolve to the other.
enum class Key { Pos, Padding, Width, Height, BkColor, BkColor1, Name, FocusBorderColor };

// The 8 in the type is the number of pairs listed below. The names run from three characters
// ("pos") to sixteen ("focusbordercolor").
constexpr SkinUI::CAttributeNames<Key, 8> kNames({
    {L"pos", Key::Pos},
    {L"padding", Key::Padding},
    {L"width", Key::Width},
    {L"height", Key::Height},
    {L"bkcolor", Key::BkColor},
    {L"bkcolor1", Key::BkColor1},
    {L"name", Key::Name},
    {L"focusbordercolor", Key::FocusBorderColor},
});

} // namespace

TEST(AttributeNames, EveryNameFindsItsOwnKey)
{
    const std::pair<const wchar_t*, Key> cases[] = {
        {L"pos", Key::Pos},         {L"padding", Key::Padding}, {L"width", Key::Width},
        {L"height", Key::Height},   {L"bkcolor", Key::BkColor}, {L"bkcolor1", Key::BkColor1},
        {L"name", Key::Name},       {L"focusbordercolor", Key::FocusBorderColor},
    };
    for (const auto& [name, expected] : cases) {
        // Key starts as Pos, so for the "pos" case the equality check alone cannot show that Find
        // wrote anything. The true result covers that case.
        Key key = Key::Pos;
        // On failure the message shows the name's length, which helps tell the short names from
        // the long ones.
        EXPECT_TRUE(kNames.Find(name, key)) << std::wstring(name).size();
        EXPECT_EQ(expected, key);
    }
}

TEST(AttributeNames, NearMissesAreNotFound)
{
    // This name is 200 characters, far longer than any entry, and it must still be rejected.
    const std::wstring longName(200, L'w');
    const wchar_t* misses[] = {
        L"",        L"po",       L"poss",     L"Pos",      L"pos ",      L" pos",    L"widtH",
        L"bkcolor2", L"bkcolor11", L"nam",    L"name\x0100", L"focusbordercolo", L"padding\t",
        longName.c_str(),
    };
    for (const wchar_t* name : misses) {
        // Height is a real key that no miss maps to, so finding it unchanged shows Find wrote
        // nothing.
        Key key = Key::Height;
        EXPECT_FALSE(kNames.Find(name, key)) << std::wstring(name).size();
        EXPECT_EQ(Key::Height, key) << "a miss leaves the key alone";
    }
}
