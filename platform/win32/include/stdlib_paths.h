// The path functions of the C runtime's stdlib.h, which Windows programs get
// beside windows.h and glibc's stdlib.h does not have.
//
// _splitpath_s and _wsplitpath_s cut a path into its drive, folder, file name
// and extension:
// - the drive is the first two characters when the second is a colon (any
//   first character: "1:" counts, as in the C runtime);
// - the folder runs from there to the last "\" or "/", which it keeps;
// - the extension starts at the last dot of what follows, which it keeps;
//   the file name is the rest.
// A piece that is not wanted is passed as a null buffer with a size of 0.
// A null path, or a buffer and its size of which only one is 0, answers
// EINVAL and writes nothing. A piece longer than its buffer can hold with
// its terminating NUL answers ERANGE, with every buffer given left empty:
// never a piece cut short. errno is set to the answer on failure, and left
// alone on success.
#pragma once

#include <cstddef>

typedef int errno_t;

// The buffer sizes that fit every piece of a path of MAX_PATH characters,
// terminating NUL included.
#define _MAX_PATH 260
#define _MAX_DRIVE 3
#define _MAX_DIR 256
#define _MAX_FNAME 256
#define _MAX_EXT 256

errno_t _splitpath_s(const char* path, char* drive, size_t driveNumberOfElements, char* dir,
                     size_t dirNumberOfElements, char* fname, size_t nameNumberOfElements, char* ext,
                     size_t extNumberOfElements);
errno_t _wsplitpath_s(const wchar_t* path, wchar_t* drive, size_t driveNumberOfElements, wchar_t* dir,
                      size_t dirNumberOfElements, wchar_t* fname, size_t nameNumberOfElements, wchar_t* ext,
                      size_t extNumberOfElements);
