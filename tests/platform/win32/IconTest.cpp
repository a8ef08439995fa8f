// Icons of modules: LoadImageW finds the group icon resource, each load is
// a new icon, and what is missing, malformed or unsupported fails with the
// error Windows gives.
#include <layer/ModuleResources.h>

#include <windows.h>

#include <gtest/gtest.h>

namespace {

// A group icon directory with one 32 x 32 image entry, and one that claims
// two entries but holds one.
const BYTE kGroupIcon[] = {0, 0, 1, 0, 1, 0, 32, 32, 0, 0, 1, 0, 32, 0, 0, 4, 0, 0, 1, 0};
const BYTE kTruncatedGroupIcon[] = {0, 0, 1, 0, 2, 0, 32, 32, 0, 0, 1, 0, 32, 0, 0, 4, 0, 0, 1, 0};

class IconTest : public testing::Test {
protected:
    void SetUp() override { win32::RegisterModuleResources(GetModuleHandleW(nullptr), &m_table); }
    void TearDown() override { win32::RegisterModuleResources(GetModuleHandleW(nullptr), nullptr); }

private:
    const win32::ModuleResource m_entries[2] = {
        {RT_GROUP_ICON, MAKEINTRESOURCEW(1), kGroupIcon, sizeof(kGroupIcon)},
        {RT_GROUP_ICON, L"BROKEN", kTruncatedGroupIcon, sizeof(kTruncatedGroupIcon)},
    };
    const win32::ModuleResourceTable m_table = {m_entries, 2};
};

TEST_F(IconTest, EachLoadIsANewIconUntilDestroyed)
{
    HANDLE first = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR);
    HANDLE second = LoadImageW(nullptr, MAKEINTRESOURCEW(1), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_TRUE(DestroyIcon(static_cast<HICON>(first)));
    SetLastError(0);
    EXPECT_FALSE(DestroyIcon(static_cast<HICON>(first)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_CURSOR_HANDLE));
    EXPECT_TRUE(DestroyIcon(static_cast<HICON>(second)));
}

TEST_F(IconTest, FailuresSayWhy)
{
    struct FailureCase {
        LPCWSTR name;
        UINT type;
        UINT flags;
        DWORD error;
    };
    const FailureCase cases[] = {
        {MAKEINTRESOURCEW(2), IMAGE_ICON, 0, ERROR_RESOURCE_NAME_NOT_FOUND},
        {L"broken", IMAGE_ICON, 0, ERROR_INVALID_DATA},
        {MAKEINTRESOURCEW(1), IMAGE_BITMAP, 0, ERROR_NOT_SUPPORTED},
        {MAKEINTRESOURCEW(1), IMAGE_ICON, LR_LOADFROMFILE, ERROR_NOT_SUPPORTED},
    };
    for (const FailureCase& c : cases) {
        SetLastError(0);
        EXPECT_EQ(LoadImageW(nullptr, c.name, c.type, 0, 0, c.flags), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

} // namespace
