// Taking paths apart: the one splitter the layer's path code shares.
//
// The rules, for Windows paths (as callers write them):
// - "\" and "/" both separate components; a run of separators is one
//   separator, so empty components do not exist.
// - A drive is a letter and a colon at the very start ("C:").
// - "." is the folder itself and is dropped.
// - ".." drops the component before it. At the root of an absolute path it
//   is dropped too (Windows stays at the root); in a relative path with
//   nothing left before it, it is kept, to be resolved against the current
//   directory.
// - Trailing dots and spaces of a name are ignored, as Windows ignores them
//   ("name. " is "name"); a name made only of dots and spaces keeps them.
// All of this is textual: nothing here looks at the disk.
//
// Linux paths (the mapped side) separate at "/" only: "\" is an ordinary
// character in a Linux name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace win32 {

bool IsPathSeparator(char c);

// Whether a Windows path starts with a drive letter and a colon.
bool HasDriveLetter(std::string_view path);

// The components of a Windows path (the part after any drive), normalised
// by the rules above. `absolute` says whether the path starts at a root.
std::vector<std::string> SplitPathComponents(std::string_view path, bool absolute);

// The last component of a Windows path: what follows the last "\" or "/"
// (the whole path when there is none).
std::string LastPathComponent(std::string_view path);

// The last component of a Linux path: what follows the last "/".
std::string LinuxBaseName(std::string_view path);

// The folder of a Linux path: what precedes its last "/" ("/" for a name in
// the root, "." for a bare name).
std::string LinuxParentFolder(std::string_view path);

// A Linux folder without trailing slashes ("/" stays "/").
std::string WithoutTrailingSlash(std::string folder);

} // namespace win32
