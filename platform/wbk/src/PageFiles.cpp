/*
 * Reads page files through the wide-character Windows file interface and turns page addresses into
 * Windows paths. ResolvePageAddress strips the query and fragment, keeps local file: addresses,
 * refuses other schemes, percent-decodes, and joins relative paths to a base folder; FolderOfPath
 * supplies such folders with their trailing separator. ReadPageFile returns raw bytes, and
 * DocumentText turns them into UTF-8 by dropping a UTF-8 mark or converting marked UTF-16.
 */
#include "PageFiles.h"

#include "WideText.h"

#include <windows.h>

#include <cctype>
#include <vector>

namespace wbk {

namespace {

// 64 MiB (64 × 2^20 bytes); larger files are refused before any memory is allocated.
constexpr ULONGLONG kLargestFile = 64ull << 20;

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string PercentDecoded(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A '%' decodes only when two hex digits follow it: "%41" gives 'A', while "%4" at the end
        // or "%zz" stays as written.
        if (text[i] == '%' && i + 2 < text.size()) {
            int high = HexValue(text[i + 1]);
            int low = HexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

// The scheme of an address ("http" for "http://x"), empty when it has
// none. A single letter before the colon is a drive, not a scheme.
std::string SchemeOf(const std::string& address)
{
    size_t i = 0;
    while (i < address.size() && (std::isalnum(static_cast<unsigned char>(address[i])) || address[i] == '+'
                                  || address[i] == '-' || address[i] == '.'))
        ++i;
    // At least two characters before the colon, the first a letter: "C:/x" has no scheme, and
    // "FILE:x" gives "file".
    if (i < 2 || i >= address.size() || address[i] != ':' || !std::isalpha(static_cast<unsigned char>(address[0])))
        return {};
    std::string scheme = address.substr(0, i);
    for (char& c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

bool IsAbsoluteWindowsPath(const std::string& path)
{
    // Drive-letter paths and paths starting with a separator, including \\server paths, count as
    // absolute.
    if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':')
        return true;
    return !path.empty() && IsSeparator(path[0]);
}

} // namespace

bool ReadPageFile(const std::string& windowsPath, std::string& bytes)
{
    bytes.clear();
    if (windowsPath.empty())
        return false;
    std::wstring wide = Utf8ToWide(windowsPath);
    // FILE_SHARE_READ lets other readers keep the file open while it is read.
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size;
    bool ok = GetFileSizeEx(file, &size) && static_cast<ULONGLONG>(size.QuadPart) <= kLargestFile;
    if (ok) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD done = 0;
        // An empty file succeeds without calling ReadFile; a short read counts as failure, and
        // bytes is emptied on any failure.
        ok = bytes.empty()
             || (ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr) && done == bytes.size());
    }
    CloseHandle(file);
    if (!ok)
        bytes.clear();
    return ok;
}

std::string FullPagePath(const std::string& windowsPath)
{
    std::wstring wide = Utf8ToWide(windowsPath);
    // Room for 1040 wide characters. When the full path needs more, the returned length is at
    // least the buffer size and the input comes back unchanged, as it does when the call fails.
    std::vector<wchar_t> buffer(MAX_PATH * 4);
    DWORD length = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    if (length == 0 || length >= buffer.size())
        return windowsPath;
    return WideToUtf8(std::wstring_view(buffer.data(), length));
}

std::string FolderOfPath(const std::string& windowsPath)
{
    size_t slash = windowsPath.find_last_of("\\/");
    // C:\a\b.html gives C:\a\; a path with no separator gives an empty folder.
    return slash == std::string::npos ? std::string() : windowsPath.substr(0, slash + 1);
}

std::string FileNameOfPath(const std::string& windowsPath)
{
    size_t slash = windowsPath.find_last_of("\\/");
    // C:\a\b.html gives b.html; a path with no separator is returned whole.
    return slash == std::string::npos ? windowsPath : windowsPath.substr(slash + 1);
}

std::string ResolvePageAddress(const std::string& address, const std::string& baseFolder)
{
    std::string path = address;
    // Query and fragment are cut before anything else, so "#top" alone resolves to empty.
    size_t end = path.find_first_of("?#");
    if (end != std::string::npos)
        path.resize(end);
    std::string scheme = SchemeOf(path);
    if (scheme == "file") {
        path = path.substr(5);
        // file:///C:/x keeps "C:/x"; file://server/share is not local.
        if (path.rfind("///", 0) == 0)
            path = path.substr(3);
        else if (path.rfind("//", 0) == 0)
            return {};
        return PercentDecoded(path);
    }
    if (!scheme.empty())
        return {};
    path = PercentDecoded(path);
    if (path.empty())
        return {};
    if (IsAbsoluteWindowsPath(path))
        return path;
    return baseFolder + path;
}

std::string DocumentText(const std::string& bytes)
{
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        return bytes.substr(3);
    bool littleEndian = bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE';
    bool bigEndian = bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF';
    // Bytes without a byte-order mark come back unchanged, not checked as UTF-8.
    if (!littleEndian && !bigEndian)
        return bytes;
    std::string out;
    // Starts after the two-byte mark; an odd final byte is dropped.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        auto first = static_cast<unsigned char>(bytes[i]);
        auto second = static_cast<unsigned char>(bytes[i + 1]);
        char32_t unit = littleEndian ? (second << 8 | first) : (first << 8 | second);
        // A high surrogate joins a following low one: D83D then DE00 gives 0x10000 + (0x3D << 10)
        // + 0x200 = 0x1F600.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
            auto third = static_cast<unsigned char>(bytes[i + 2]);
            auto fourth = static_cast<unsigned char>(bytes[i + 3]);
            char32_t low = littleEndian ? (fourth << 8 | third) : (third << 8 | fourth);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), out);
                i += 2;
                continue;
            }
        }
        // Unpaired surrogates become U+FFFD. A high surrogate followed by a non-low unit leaves
        // that unit for the next step.
        AppendUtf8(unit >= 0xD800 && unit <= 0xDFFF ? 0xFFFD : unit, out);
    }
    return out;
}

} // namespace wbk
