// The hives of the emulated Windows' registry, read from the Wine prefix's
// files and kept while the files do not change.
#pragma once

#include "advapi/RegistryTree.h"

#include <memory>
#include <string>

namespace win32 {

enum class RegistryHiveKind {
    Machine, // system.reg: HKEY_LOCAL_MACHINE
    User,    // user.reg: HKEY_CURRENT_USER
};

// The hive as its file holds it now: read again whenever the file's size or
// time has changed since the last read, else the tree read before. An empty
// tree when there is no prefix or the file cannot be read or is no registry
// file. Never null.
std::shared_ptr<const RegistryTree> LoadRegistryHive(RegistryHiveKind kind);

} // namespace win32
