// How the C runtime's _splitpath_s and _wsplitpath_s take a path apart,
// printed one line per case: the return code, errno, and the four pieces.
// The same source runs against our layer (a test compares it with the
// expected lines) and under Wine (scripts/check-under-wine.sh).
#include <windows.h>

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include <string>

namespace {

// How a piece's buffer is passed: its size, or one of the two invalid
// pairings of pointer and size.
constexpr int kNone = 0;            // A null pointer and a size of 0: the piece is not wanted.
constexpr int kNullWithSize = -1;   // A null pointer and a size of 8.
constexpr int kBufferOfZero = -2;   // A buffer and a size of 0.

struct SplitCase {
    const char* label;
    std::string path;
    int drive, dir, fname, ext;
};

// A piece as printed: the text in brackets, or its length when it is long.
std::string Shown(const char* text)
{
    size_t length = strlen(text);
    if (length > 24)
        return "<" + std::to_string(length) + " chars>";
    return std::string("[") + text + "]";
}

std::string Shown(const wchar_t* text)
{
    std::string narrow;
    for (; *text; ++text)
        narrow.push_back(*text < 0x80 ? static_cast<char>(*text) : '?');
    return Shown(narrow.c_str());
}

template <typename Char>
Char* BufferFor(int size, Char* buffer)
{
    return size == kNone || size == kNullWithSize ? nullptr : buffer;
}

size_t SizeFor(int size)
{
    return size == kNullWithSize ? 8 : size == kBufferOfZero ? 0 : static_cast<size_t>(size);
}

template <typename Char>
void PrintPieces(const char* label, int result, Char (&drive)[300], Char (&dir)[300], Char (&fname)[300],
                 Char (&ext)[300])
{
    printf("%s: %d errno %d drive %s dir %s fname %s ext %s\n", label, result, errno, Shown(drive).c_str(),
           Shown(dir).c_str(), Shown(fname).c_str(), Shown(ext).c_str());
}

void Split(const SplitCase& c, bool nullPath = false)
{
    char drive[300] = "?", dir[300] = "?", fname[300] = "?", ext[300] = "?";
    errno = 0;
    int result = _splitpath_s(nullPath ? nullptr : c.path.c_str(), BufferFor(c.drive, drive), SizeFor(c.drive),
                              BufferFor(c.dir, dir), SizeFor(c.dir), BufferFor(c.fname, fname), SizeFor(c.fname),
                              BufferFor(c.ext, ext), SizeFor(c.ext));
    PrintPieces(c.label, result, drive, dir, fname, ext);
}

void SplitWide(const char* label, const wchar_t* path, int dirSize)
{
    wchar_t drive[300] = L"?", dir[300] = L"?", fname[300] = L"?", ext[300] = L"?";
    errno = 0;
    int result = _wsplitpath_s(path, drive, _MAX_DRIVE, dir, static_cast<size_t>(dirSize), fname, _MAX_FNAME, ext,
                               _MAX_EXT);
    PrintPieces(label, result, drive, dir, fname, ext);
}

#ifdef _WIN32
// Windows' default answer to an invalid parameter ends the program; the
// check wants the return code instead.
void IgnoreInvalidParameter(const wchar_t*, const wchar_t*, const wchar_t*, unsigned, uintptr_t) {}
#endif

} // namespace

int main()
{
#ifdef _WIN32
    _set_invalid_parameter_handler(IgnoreInvalidParameter);
#endif
    printf("sizes %d %d %d %d\n", _MAX_DRIVE, _MAX_DIR, _MAX_FNAME, _MAX_EXT);
    const int D = _MAX_DRIVE, P = _MAX_DIR, F = _MAX_FNAME, E = _MAX_EXT;
    const std::string d255 = "\\" + std::string(253, 'd') + "\\";
    const std::string d256 = "\\" + std::string(254, 'd') + "\\";
    const SplitCase cases[] = {
        {"backslashes", "C:\\Apps\\Tool\\tool.exe", D, P, F, E},
        {"slashes", "C:/Apps/Tool/tool.exe", D, P, F, E},
        {"mixed separators", "Z:\\work/mixed\\a.b.c", D, P, F, E},
        {"no drive", "\\Apps\\tool.exe", D, P, F, E},
        {"linux path", "/usr/bin/bash", D, P, F, E},
        {"name only", "tool.exe", D, P, F, E},
        {"drive-relative", "C:tool.exe", D, P, F, E},
        {"drive alone", "C:", D, P, F, E},
        {"trailing separator", "C:\\Apps\\Tool\\", D, P, F, E},
        {"dots in folders", "C:\\dir.d\\name", D, P, F, E},
        {"extension only", "C:\\x\\.exe", D, P, F, E},
        {"dots only", "C:\\x\\...exe", D, P, F, E},
        {"trailing dot", "C:\\x\\name.", D, P, F, E},
        {"unc", "\\\\server\\share\\f.txt", D, P, F, E},
        {"digit and colon", "1:\\x\\f.txt", D, P, F, E},
        {"colon first", ":\\x", D, P, F, E},
        {"empty", "", D, P, F, E},
        {"name wanted alone", "C:\\Apps\\tool.exe", kNone, kNone, F, kNone},
        {"drive and folder wanted", "C:\\Apps\\tool.exe", D, P, kNone, kNone},
        {"folder of 255", "C:" + d255 + "tool.exe", D, P, F, E},
        {"folder of 256", "C:" + d256 + "tool.exe", D, P, F, E},
        {"folder of 256 not wanted", "C:" + d256 + "tool.exe", D, kNone, F, E},
        {"name of 255", "C:\\" + std::string(255, 'n') + ".exe", D, P, F, E},
        {"name of 256", "C:\\" + std::string(256, 'n') + ".exe", D, P, F, E},
        {"extension of 255", "C:\\x\\n." + std::string(254, 'e'), D, P, F, E},
        {"extension of 256", "C:\\x\\n." + std::string(255, 'e'), D, P, F, E},
        {"drive buffer of 2", "C:\\x\\n.e", 2, P, F, E},
        {"drive buffer of 2, no drive", "\\x\\n.e", 2, P, F, E},
        {"folder buffer of 4", "C:\\ab\\n.e", D, 4, F, E},
        {"folder buffer of 5", "C:\\ab\\n.e", D, 5, F, E},
        {"null drive with a size", "C:\\x\\n.e", kNullWithSize, P, F, E},
        {"folder buffer of size 0", "C:\\x\\n.e", D, kBufferOfZero, F, E},
        {"null name with a size", "C:\\x\\n.e", D, P, kNullWithSize, E},
        {"extension buffer of size 0", "C:\\x\\n.e", D, P, F, kBufferOfZero},
    };
    for (const SplitCase& c : cases)
        Split(c);
    Split({"null path", "", D, P, F, E}, true);

    SplitWide("wide", L"C:\\Apps/Tool\\t.o.exe", _MAX_DIR);
    SplitWide("wide trailing separator", L"C:\\Apps\\", _MAX_DIR);
    SplitWide("wide folder buffer of 4", L"C:\\ab\\n.e", 4);
    return 0;
}
