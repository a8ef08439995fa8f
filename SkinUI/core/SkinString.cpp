// Storage of CSkinString: texts of up to 62 characters live in the inline
// buffer; longer ones in a heap block of at least length + 1 characters.
// Every operation that takes a text tolerates that text being this string's
// own characters: a heap block that is replaced is freed only after the
// copy.
#include "SkinUI/core/SkinString.h"

#include "SkinUI/core/src/WideFormat.h"

#include <cassert>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>

namespace SkinUI {

namespace {

// Takes a count in characters with the terminator included, and never returns null.
LPWSTR AllocateChars(int count)
{
    auto* block = static_cast<LPWSTR>(malloc(sizeof(WCHAR) * static_cast<size_t>(count)));
    // The string does not report allocation failure; running on without
    // storage would corrupt memory, so stop here.
    if (!block)
        abort();
    return block;
}

// Counts the characters of text up to its terminator, at most count.
int BoundedLength(LPCWSTR text, int count)
{
    int n = 0;
    while (n < count && text[n] != L'\0')
        ++n;
    return n;
}

} // namespace

CSkinString::CSkinString() : m_pstr(m_szBuffer)
{
    m_szBuffer[0] = L'\0';
}

CSkinString::CSkinString(WCHAR ch) : m_pstr(m_szBuffer)
{
    m_szBuffer[0] = ch;
    m_szBuffer[1] = L'\0';
}

// A negative count takes all of text; a non-negative one is only an upper bound, as in Assign.
CSkinString::CSkinString(LPCWSTR text, int count) : m_pstr(m_szBuffer)
{
    m_szBuffer[0] = L'\0';
    Assign(text, count);
}

CSkinString::CSkinString(const CSkinString& other) : m_pstr(m_szBuffer)
{
    m_szBuffer[0] = L'\0';
    Assign(other.m_pstr);
}

// Only a heap block is freed; the inline buffer goes with the object.
CSkinString::~CSkinString()
{
    if (!IsInline())
        free(m_pstr);
}

// Makes room for length characters plus a terminator and returns where to write them; writing the
// terminator is the caller's job. A heap block given up is not freed here but handed back in
// oldBlock, so the caller can still copy from it and must free it afterwards.
LPWSTR CSkinString::Reserve(int length, bool keepOld, LPWSTR* oldBlock)
{
    *oldBlock = nullptr;
    // An inline text that stays inline needs nothing, not even its length.
    if (length <= kMaxInlineLength && IsInline())
        return m_pstr;
    const int current = GetLength();
    // Moving from a heap block back into the inline buffer; with keepOld the caller must ask for
    // at least the current length, so the old characters fit.
    if (length <= kMaxInlineLength) {
        if (keepOld)
            wmemcpy(m_szBuffer, m_pstr, static_cast<size_t>(current));
        *oldBlock = m_pstr;
        m_pstr = m_szBuffer;
        return m_pstr;
    }
    // A heap block holds at least current + 1 characters, so it is kept when the new text is no
    // longer. With 62 inline characters, a 100-character heap text assigned 80 characters keeps
    // its block, assigned 120 gets a new 121-character block, and assigned 40 moves back inline.
    if (IsInline() || length > current) {
        LPWSTR block = AllocateChars(length + 1);
        if (keepOld)
            wmemcpy(block, m_pstr, static_cast<size_t>(current));
        if (!IsInline())
            *oldBlock = m_pstr;
        m_pstr = block;
    }
    return m_pstr;
}

// A null text counts as empty. With count >= 0, room is made for count characters but copying
// stops at the terminator of text, so Assign(L"ab", 5) reserves 5 and stores ab.
void CSkinString::Assign(LPCWSTR text, int count)
{
    if (!text)
        text = L"";
    int copied = 0;
    if (count < 0)
        copied = count = static_cast<int>(wcslen(text));
    else
        copied = BoundedLength(text, count);
    LPWSTR oldBlock;
    LPWSTR dest = Reserve(count, false, &oldBlock);
    // wmemmove, and freeing the old block only afterwards, let text be this string's own
    // characters.
    wmemmove(dest, text, static_cast<size_t>(copied));
    dest[copied] = L'\0';
    free(oldBlock);
}

void CSkinString::Append(LPCWSTR text)
{
    if (!text)
        return;
    int added = static_cast<int>(wcslen(text));
    if (added == 0)
        return;
    int length = GetLength();
    LPWSTR oldBlock;
    // The length is measured before Reserve keeps the old characters, and text is read only after
    // it; s += s works because a replaced block stays alive until the free below.
    LPWSTR dest = Reserve(length + added, true, &oldBlock);
    wmemmove(dest + length, text, static_cast<size_t>(added));
    dest[length + added] = L'\0';
    free(oldBlock);
}

const CSkinString& CSkinString::operator=(const CSkinString& other)
{
    if (this != &other)
        Assign(other.m_pstr);
    return *this;
}

const CSkinString& CSkinString::operator=(LPCWSTR text)
{
    Assign(text);
    return *this;
}

// Converts from the system ANSI code page; a null or unconvertible text leaves the string empty.
const CSkinString& CSkinString::operator=(LPCSTR text)
{
    if (!text) {
        Empty();
        return *this;
    }
    // Measure first, then convert into a block of that size.
    int needed = MultiByteToWideChar(GetACP(), 0, text, -1, nullptr, 0);
    if (needed <= 0) {
        Empty();
        return *this;
    }
    LPWSTR wide = AllocateChars(needed);
    MultiByteToWideChar(GetACP(), 0, text, -1, wide, needed);
    // The -1 length makes needed include the terminator; this line sets it again in case the
    // second call wrote less.
    wide[needed - 1] = L'\0';
    Assign(wide);
    free(wide);
    return *this;
}

const CSkinString& CSkinString::operator=(WCHAR ch)
{
    WCHAR text[2] = {ch, L'\0'};
    Assign(text);
    return *this;
}

const CSkinString& CSkinString::operator+=(const CSkinString& other)
{
    Append(other.m_pstr);
    return *this;
}

const CSkinString& CSkinString::operator+=(LPCWSTR text)
{
    Append(text);
    return *this;
}

const CSkinString& CSkinString::operator+=(LPCSTR text)
{
    if (!text)
        return *this;
    CSkinString converted;
    converted = text;
    Append(converted.m_pstr);
    return *this;
}

const CSkinString& CSkinString::operator+=(WCHAR ch)
{
    WCHAR text[2] = {ch, L'\0'};
    Append(text);
    return *this;
}

CSkinString CSkinString::operator+(const CSkinString& other) const
{
    CSkinString result(*this);
    result.Append(other.m_pstr);
    return result;
}

CSkinString CSkinString::operator+(LPCWSTR text) const
{
    CSkinString result(*this);
    result.Append(text);
    return result;
}

int CSkinString::Compare(LPCWSTR text) const
{
    return wcscmp(m_pstr, text ? text : L"");
}

// Folds each character with towlower, so the result follows the C locale, and returns only -1, 0
// or 1; the loop ends at the first difference or at a terminator both texts share.
int CSkinString::CompareNoCase(LPCWSTR text) const
{
    if (!text)
        text = L"";
    const WCHAR* a = m_pstr;
    const WCHAR* b = text;
    for (;; ++a, ++b) {
        wint_t ca = towlower(static_cast<wint_t>(*a));
        wint_t cb = towlower(static_cast<wint_t>(*b));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

// The length is not stored: every call counts up to the terminator.
int CSkinString::GetLength() const
{
    return static_cast<int>(wcslen(m_pstr));
}

void CSkinString::Empty()
{
    if (!IsInline())
        free(m_pstr);
    m_pstr = m_szBuffer;
    m_szBuffer[0] = L'\0';
}

// Case mapping is per character and in place; the length never changes, so no new storage is
// needed.
void CSkinString::MakeUpper()
{
    for (LPWSTR p = m_pstr; *p; ++p)
        *p = static_cast<WCHAR>(towupper(static_cast<wint_t>(*p)));
}

void CSkinString::MakeLower()
{
    for (LPWSTR p = m_pstr; *p; ++p)
        *p = static_cast<WCHAR>(towlower(static_cast<wint_t>(*p)));
}

// count is clamped to the range 0 through the length, so Left(10) of abcdef gives all six
// characters.
CSkinString CSkinString::Left(int count) const
{
    int length = GetLength();
    if (count < 0)
        count = 0;
    if (count > length)
        count = length;
    return CSkinString(m_pstr, count);
}

// A negative count means up to the end. On abcdef, Mid(2, 10) cuts count to 6 - 2 = 4 and gives
// cdef, and Mid(7) gets count -1 and gives an empty string.
CSkinString CSkinString::Mid(int start, int count) const
{
    int length = GetLength();
    if (count < 0)
        count = length - start;
    if (start + count > length)
        count = length - start;
    if (count <= 0)
        return CSkinString();
    return CSkinString(m_pstr + start, count);
}

// Clamped the same way; on abcdef, Right(2) starts at 6 - 2 = 4 and gives ef.
CSkinString CSkinString::Right(int count) const
{
    int length = GetLength();
    if (count < 0)
        count = 0;
    if (count > length)
        count = length;
    return CSkinString(m_pstr + length - count, count);
}

// A start of 0 is always accepted, even on an empty string; a start equal to the length searches
// the empty tail.
int CSkinString::Find(LPCWSTR text, int start) const
{
    if (!text)
        return -1;
    int length = GetLength();
    if (start != 0 && (start < 0 || start > length))
        return -1;
    const WCHAR* found = wcsstr(m_pstr + start, text);
    return found ? static_cast<int>(found - m_pstr) : -1;
}

// Unlike the text search, a start equal to the length is refused here.
int CSkinString::Find(WCHAR ch, int start) const
{
    int length = GetLength();
    if (start != 0 && (start < 0 || start >= length))
        return -1;
    const WCHAR* found = wcschr(m_pstr + start, ch);
    // wcschr also finds the terminator; that is not an occurrence.
    if (!found || ch == L'\0')
        return -1;
    return static_cast<int>(found - m_pstr);
}

int CSkinString::ReverseFind(WCHAR ch) const
{
    if (ch == L'\0')
        return -1;
    const WCHAR* found = wcsrchr(m_pstr, ch);
    return found ? static_cast<int>(found - m_pstr) : -1;
}

int CSkinString::Replace(LPCWSTR from, LPCWSTR to)
{
    // An empty search text would match everywhere forever: nothing to do.
    if (!from || from[0] == L'\0')
        return 0;
    if (!to)
        to = L"";
    // Both texts may be parts of this string: work from copies.
    CSkinString search(from);
    CSkinString replacement(to);
    int fromLength = search.GetLength();
    int toLength = replacement.GetLength();
    int count = 0;
    int position = Find(search.m_pstr, 0);
    while (position >= 0) {
        CSkinString rest(m_pstr + position + fromLength);
        CSkinString result(m_pstr, position);
        result.Append(replacement.m_pstr);
        result.Append(rest.m_pstr);
        Assign(result.m_pstr);
        ++count;
        // The search resumes after the inserted replacement, so a replacement that contains the
        // search text is not matched again. On aXa, replacing a with aa finds 0 and gives aaXa,
        // resumes at 2, finds 3 and gives aaXaa, resumes at 5 and stops with a count of 2.
        position = Find(search.m_pstr, position + toLength);
    }
    return count;
}

int CSkinString::Format(LPCWSTR format, ...)
{
    va_list args;
    va_start(args, format);
    int result = Format(format, args);
    va_end(args);
    return result;
}

// The output is built in a separate buffer before Assign, so the format or an argument may be this
// string's own text; when formatting fails the string keeps its old text.
int CSkinString::Format(LPCWSTR format, va_list args)
{
    if (!format)
        return -1;
    WideFormatBuffer output;
    int produced = FormatWideUnlimited(format, args, &output);
    if (produced < 0)
        return -1;
    Assign(output.Data(), produced);
    return produced;
}

// The stored text is cut to kInlineChars - 1 characters, so it always fits the inline buffer; the
// return value is whatever the formatter reports.
int CSkinString::SmallFormat(LPCWSTR format, ...)
{
    if (!format)
        return -1;
    // The format may be this string's own text: keep a copy while writing.
    CSkinString formatCopy(format);
    WCHAR buffer[kInlineChars];
    // Zero-filled so that the buffer holds a terminated text even where the formatter writes
    // nothing.
    wmemset(buffer, L'\0', kInlineChars);
    va_list args;
    va_start(args, format);
    int produced = FormatWideBounded(formatCopy.m_pstr, args, buffer, kInlineChars);
    va_end(args);
    buffer[kInlineChars - 1] = L'\0';
    Assign(buffer);
    return produced;
}

} // namespace SkinUI
