// The C runtime's path split (_splitpath_s, _wsplitpath_s), on the layer's
// path-component rules: the same separators, the same last component and
// the same extension as every other path function of the layer.
#include <stdlib_paths.h>

#include "files/PathComponents.h"

#include <cerrno>
#include <string_view>

namespace {

// One piece of the split: where the caller wants it, and its text.
template <typename Char>
struct Piece {
    Char* buffer;
    size_t size;
    std::basic_string_view<Char> text;
};

template <typename Char>
bool IsValidBuffer(const Char* buffer, size_t size)
{
    return (buffer == nullptr) == (size == 0);
}

template <typename Char>
errno_t SplitPathOf(const Char* path, Char* drive, size_t driveSize, Char* dir, size_t dirSize, Char* fname,
                    size_t fnameSize, Char* ext, size_t extSize)
{
    if (!path || !IsValidBuffer(drive, driveSize) || !IsValidBuffer(dir, dirSize) || !IsValidBuffer(fname, fnameSize)
        || !IsValidBuffer(ext, extSize)) {
        errno = EINVAL;
        return EINVAL;
    }

    // Pass 1: cut the pieces. The drive is any character and a colon; the
    // folder ends at the last separator; the extension starts at the last
    // dot of the file name.
    std::basic_string_view<Char> rest(path);
    size_t driveLength = rest.size() >= 2 && rest[1] == Char(':') ? 2 : 0;
    std::basic_string_view<Char> driveText = rest.substr(0, driveLength);
    rest.remove_prefix(driveLength);
    size_t nameStart = win32::LastComponentStart(rest);
    std::basic_string_view<Char> dirText = rest.substr(0, nameStart);
    std::basic_string_view<Char> name = rest.substr(nameStart);
    size_t extensionStart = win32::ExtensionStart(name);
    const Piece<Char> pieces[] = {
        {drive, driveSize, driveText},
        {dir, dirSize, dirText},
        {fname, fnameSize, name.substr(0, extensionStart)},
        {ext, extSize, name.substr(extensionStart)},
    };

    // Pass 2: a piece that does not fit fails the whole split, with every
    // buffer emptied, before anything is written.
    for (const Piece<Char>& piece : pieces) {
        if (piece.buffer && piece.text.size() >= piece.size) {
            for (const Piece<Char>& emptied : pieces) {
                if (emptied.buffer)
                    emptied.buffer[0] = Char(0);
            }
            errno = ERANGE;
            return ERANGE;
        }
    }

    // Pass 3: copy each wanted piece with its terminating NUL.
    for (const Piece<Char>& piece : pieces) {
        if (!piece.buffer)
            continue;
        piece.text.copy(piece.buffer, piece.text.size());
        piece.buffer[piece.text.size()] = Char(0);
    }
    return 0;
}

} // namespace

errno_t _splitpath_s(const char* path, char* drive, size_t driveNumberOfElements, char* dir,
                     size_t dirNumberOfElements, char* fname, size_t nameNumberOfElements, char* ext,
                     size_t extNumberOfElements)
{
    return SplitPathOf(path, drive, driveNumberOfElements, dir, dirNumberOfElements, fname, nameNumberOfElements, ext,
                       extNumberOfElements);
}

errno_t _wsplitpath_s(const wchar_t* path, wchar_t* drive, size_t driveNumberOfElements, wchar_t* dir,
                      size_t dirNumberOfElements, wchar_t* fname, size_t nameNumberOfElements, wchar_t* ext,
                      size_t extNumberOfElements)
{
    return SplitPathOf(path, drive, driveNumberOfElements, dir, dirNumberOfElements, fname, nameNumberOfElements, ext,
                       extNumberOfElements);
}
