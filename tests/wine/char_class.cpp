// Which characters user32 counts as letters or digits, printed one per
// line. The same source runs against our layer (a test compares it with the
// expected lines) and under Wine (scripts/check-under-wine.sh).
#include <windows.h>

#include <cstdio>

int main()
{
    const WCHAR characters[] = {L'a', L'Z', L'7', L'_', L' ', 0x00E9, 0x5B89, 0x0416,
                                0x0660, 0xFF11, 0x2014, 0x00A0, 0x3000};
    for (WCHAR ch : characters)
        printf("%04X %s\n", static_cast<unsigned>(ch), IsCharAlphaNumericW(ch) ? "alphanumeric" : "other");
    return 0;
}
