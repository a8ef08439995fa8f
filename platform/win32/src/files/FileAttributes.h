// The Windows attributes of a Linux file.
#pragma once

#include <winnt.h>

#include <string>
#include <sys/stat.h>

namespace win32 {

// Directories are FILE_ATTRIBUTE_DIRECTORY, other files
// FILE_ATTRIBUTE_ARCHIVE; a file its owner cannot write is read-only, and a
// name starting with a dot is hidden, as Wine shows them.
DWORD AttributesOf(const struct stat& st, const std::string& name);

// The permissions a file gets when the layer creates it: those of the
// caller's umask, never an execute bit. What a Windows program writes is data;
// whether a file is run is the shell's decision, taken from its name and
// content, and a native program or script only ever runs with its execute
// bit, which so never comes from the layer.
constexpr mode_t kCreatedFileMode = 0666;

// Takes the execute bits off a regular file the layer has just overwritten
// (its old permissions stay otherwise). Failures are ignored: a file the
// caller does not own keeps its permissions, as it would on a share.
void ClearExecutePermission(int descriptor);

} // namespace win32
