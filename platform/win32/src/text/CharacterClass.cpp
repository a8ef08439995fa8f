// IsCharAlphaNumeric. Windows classifies every character by its Unicode
// category; the C library here does so only under a UTF-8 locale, so the
// test uses one of its own instead of the process's (which stays the "C"
// locale, classifying ASCII alone).
#include <winuser.h>

#include <clocale>
#include <cwctype>
#include <initializer_list>
#include <locale.h>

namespace {

locale_t UnicodeLocale()
{
    static const locale_t locale = [] {
        for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
            if (locale_t made = newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(0)))
                return made;
        }
        return static_cast<locale_t>(0);
    }();
    return locale;
}

} // namespace

BOOL WINAPI IsCharAlphaNumericW(WCHAR ch)
{
    locale_t locale = UnicodeLocale();
    return (locale ? iswalnum_l(static_cast<wint_t>(ch), locale) : iswalnum(static_cast<wint_t>(ch))) ? TRUE : FALSE;
}
