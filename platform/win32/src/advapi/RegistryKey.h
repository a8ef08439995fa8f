// An open registry key: the hive it lies in, its path there (after the view's
// redirection and any links), and the key as the hive held it when opened.
#pragma once

#include "advapi/RegistryHive.h"
#include "kernel/KernelObject.h"

#include <memory>
#include <string>
#include <vector>

namespace win32 {

class RegistryKey final : public KernelObject {
public:
    RegistryHiveKind hive = RegistryHiveKind::Machine;
    std::vector<std::wstring> path;
    // True when the key was opened in the 32-bit view.
    bool view32 = false;
    std::shared_ptr<const RegistryTree> tree;
    const RegistryKeyNode* node = nullptr;
};

// Opens the key at path (parts relative to the hive's root) of the hive as
// it is now, following links; in the 32-bit view of a 64-bit prefix,
// HKEY_LOCAL_MACHINE\Software is redirected to Software\Wow6432Node. Returns
// ERROR_SUCCESS or ERROR_FILE_NOT_FOUND.
LONG OpenRegistryPath(RegistryHiveKind hive, std::vector<std::wstring> path, bool view32, RegistryKey& key);

} // namespace win32
