/*
 * Checks ParseVersionList, which turns a comma-separated list of catalogue positions into
 * integers. Accepted lists keep their order and repeats, and each element may have blanks around
 * it, a plus sign and leading zeros; only its leading digits count. A bad element anywhere, or
 * more than kLongestVersionList elements, gives a specific VersionListResult and leaves the output
 * empty.
 */
#include "app/VersionListParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(VersionListParser, AcceptedListsKeepOrderAndRepeats)
{
    struct Case {
        const char* list;
        std::vector<int> positions;
    };
    const Case cases[] = {
        { "3", { 3 } },
        { "6", { 6 } },
        { "1,3", { 1, 3 } },
        { "1, 3", { 1, 3 } },
        { " 2 ,\t5 ", { 2, 5 } },
        { "3,3", { 3, 3 } },
        { "+4", { 4 } },
        { "06", { 6 } },
        { "6,5,4,3,2,1", { 6, 5, 4, 3, 2, 1 } },
        // The digits up to the first other character are the number.
        { "3a", { 3 } },
        { "1 3", { 1 } },
        { "1;3", { 1 } },
        { "2.9,5x", { 2, 5 } },
        // Longer than the catalogue, up to the bound.
        { "1,2,3,4,5,6,1", { 1, 2, 3, 4, 5, 6, 1 } },
    };
    for (const auto& c : cases) {
        std::vector<int> positions;
        EXPECT_EQ(ParseVersionList(c.list, positions), VersionListResult::Ok) << c.list;
        EXPECT_EQ(positions, c.positions) << c.list;
    }
}

TEST(VersionListParser, AnyBadElementRejectsTheWholeList)
{
    struct Case {
        const char* list;
        VersionListResult result;
    };
    // "0x3" reads as 0 by its leading digits, so it is out of the catalogue rather than not a
    // number. A number too big for an int is also out of range, and "+ 3" shows that a sign must
    // be followed at once by a digit.
    const Case cases[] = {
        { "", VersionListResult::EmptyElement },
        { " ", VersionListResult::EmptyElement },
        { "1,,3", VersionListResult::EmptyElement },
        { "1,3,", VersionListResult::EmptyElement },
        { ",1", VersionListResult::EmptyElement },
        { "abc", VersionListResult::NotANumber },
        { "a3", VersionListResult::NotANumber },
        { "+", VersionListResult::NotANumber },
        { "-", VersionListResult::NotANumber },
        { "+ 3", VersionListResult::NotANumber },
        { "0", VersionListResult::OutOfCatalog },
        { "7", VersionListResult::OutOfCatalog },
        { "-1", VersionListResult::OutOfCatalog },
        { "1,7", VersionListResult::OutOfCatalog },
        { "99999999999999999999", VersionListResult::OutOfCatalog },
        { "0x3", VersionListResult::OutOfCatalog },
    };
    for (const auto& c : cases) {
        // The output starts with a stale 9, so the check below proves that every rejection clears
        // it.
        std::vector<int> positions { 9 };
        EXPECT_EQ(ParseVersionList(c.list, positions), c.result) << '"' << c.list << '"';
        EXPECT_TRUE(positions.empty()) << c.list;
    }
}

// A list may repeat positions up to 64 elements; one more, or a bad
// element anywhere, rejects the whole list.
TEST(VersionListParser, TheLengthIsBoundedAt64)
{
    std::string list = "3";
    // The first "3" plus kLongestVersionList - 1 more ",3" makes exactly 64 elements.
    for (size_t i = 1; i < kLongestVersionList; ++i)
        list += ",3";
    std::vector<int> positions;
    EXPECT_EQ(ParseVersionList(list, positions), VersionListResult::Ok);
    EXPECT_EQ(positions, std::vector<int>(kLongestVersionList, 3));
    // A 65th element gives TooLong and clears the 64 positions left by the call before.
    EXPECT_EQ(ParseVersionList(list + ",3", positions), VersionListResult::TooLong);
    EXPECT_TRUE(positions.empty());
    // The first 19 characters are ten elements, and an eleventh that is not a number rejects the
    // list even though it is well under the bound.
    EXPECT_EQ(ParseVersionList(list.substr(0, 19) + ",x", positions), VersionListResult::NotANumber);
}

} // namespace
