/*
 * Checks the JSON text that BuildProgressObject writes for the page's progress calls, and the
 * percentages that the install steps report. The object must be compact, with the tip key before
 * the value key, non-ASCII text kept as it is, and escapes only where JSON needs them. Download
 * and waiting percentages are checked against a table for one to six versions.
 */
#include "app/InstallSteps.h"
#include "app/ProgressObject.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ProgressObject, IsCompactWithTheTipFirstAndNonAsciiAsItIs)
{
    EXPECT_EQ(BuildProgressObject(25, L"正在下载.NET Framework 3.5，请稍后..."),
              L"{\"progress_tip\":\"正在下载.NET Framework 3.5，请稍后...\",\"progress_value\":25}");
    EXPECT_EQ(BuildProgressObject(100, L""), L"{\"progress_tip\":\"\",\"progress_value\":100}");
}

TEST(ProgressObject, EscapesOnlyWhatJsonRequires)
{
    struct Case {
        const wchar_t* tip;
        const wchar_t* written;
    };
    const Case cases[] = {
        { L"say \"hi\"", L"say \\\"hi\\\"" },
        { L"C:\\zarvel_tools", L"C:\\\\zarvel_tools" },
        { L"two\r\nlines", L"two\\r\\nlines" },
        { L"tab\tbell\x07", L"tab\\tbell\\u0007" },
        { L"</script>'", L"</script>'" },
    };
    for (const Case& c : cases) {
        std::wstring object = BuildProgressObject(1, c.tip);
        EXPECT_EQ(object, std::wstring(L"{\"progress_tip\":\"") + c.written + L"\",\"progress_value\":1}");
        // No raw line break may remain in the object, since a CR or LF in the tip must come out as
        // an escape.
        EXPECT_EQ(object.find_first_of(L"\r\n"), std::wstring::npos);
    }
}

TEST(InstallSteps, PercentagesForOneToSixVersions)
{
    const std::vector<std::vector<unsigned>> table = {
        { 50 },
        { 33, 66 },
        { 25, 50, 75 },
        { 20, 40, 60, 80 },
        { 16, 33, 50, 66, 83 },
        { 14, 28, 42, 57, 71, 85 },
    };
    // The table matches i * 100 / (count + 1) with the remainder dropped: for three versions, step
    // 2 is 200 / 4 = 50; for six, step 4 is 400 / 7 = 57.14, so 57.
    for (size_t count = 1; count <= table.size(); ++count) {
        std::vector<unsigned> steps;
        for (size_t i = 1; i <= count; ++i)
            steps.push_back(DownloadStepPercent(i, count));
        EXPECT_EQ(steps, table[count - 1]) << count;
        // The waiting step stays at 98 whatever the count, above the highest download step of 85.
        EXPECT_EQ(WaitingStepPercent(count), 98u) << count;
    }
}

} // namespace
