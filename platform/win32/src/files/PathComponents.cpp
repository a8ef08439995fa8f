/*
 * Pure string helpers for paths: Windows paths split at either slash, Linux paths at "/" only, and
 * nothing here touches the disk. The splitter turns a path into a normalised component list that
 * callers then join or resolve.
 */
#include "files/PathComponents.h"

namespace win32 {

bool IsPathSeparator(char c)
{
    return c == '\\' || c == '/';
}

bool HasDriveLetter(std::string_view path)
{
    char letter = path.size() >= 2 ? path[0] : '\0';
    return path.size() >= 2 && path[1] == ':' && ((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'));
}

std::vector<std::string> SplitPathComponents(std::string_view path, bool absolute)
{
    std::vector<std::string> parts;
    size_t i = 0;
    // Trace for "a\\.\\b..\\..\\c" with absolute false: "a" is kept, "." is dropped, "b.." is
    // trimmed to "b", ".." pops "b", and "c" is kept, giving {"a", "c"}.
    while (i < path.size()) {
        size_t end = i;
        while (end < path.size() && !IsPathSeparator(path[end]))
            ++end;
        std::string part(path.substr(i, end - i));
        // Stepping past the separator can push i beyond the end, which ends the loop, so a
        // trailing separator adds no component and a leading one only yields an empty part that is
        // skipped.
        i = end + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            // A ".." that was already kept is never popped, so a relative "..\\..\\x" keeps both
            // and gives {"..", "..", "x"}.
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!absolute)
                parts.push_back(part);
            continue;
        }
        // For a name made only of dots and spaces, such as "...", there is nothing else to find,
        // so it stays whole.
        size_t keep = part.find_last_not_of(". ");
        if (keep != std::string::npos)
            part.resize(keep + 1);
        parts.push_back(part);
    }
    return parts;
}

std::string LastPathComponent(std::string_view path)
{
    size_t separator = path.find_last_of("\\/");
    return std::string(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

std::string LinuxBaseName(std::string_view path)
{
    size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string LinuxParentFolder(std::string_view path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string_view::npos)
        return ".";
    // "/a" gives "/", "a/b/c" gives "a/b", and "a/b/" gives "a/b".
    if (slash == 0)
        return "/";
    return std::string(path.substr(0, slash));
}

std::string WithoutTrailingSlash(std::string folder)
{
    // The size check stops at one character, so "//" becomes "/" rather than empty.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

} // namespace win32
