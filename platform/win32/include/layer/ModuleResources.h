// The resource table of a module. The build of an executable registers its
// table at start-up; a library exports a function of the name
// "KestrovaModuleResources" that returns its table. A name or type is either
// text or a numeric id (made with MAKEINTRESOURCEW); texts match ignoring
// case, as Windows matches resource names.
#pragma once

#include <windef.h>

namespace win32 {

struct ModuleResource {
    LPCWSTR type;
    LPCWSTR name;
    const BYTE* data;
    DWORD size;
};

struct ModuleResourceTable {
    const ModuleResource* entries;
    size_t count;
};

// The signature of a library's "KestrovaModuleResources" export.
using ModuleResourcesFunction = const ModuleResourceTable* (*)();

// Registers the table of a module (the executable: GetModuleHandleW(nullptr)).
// The table must outlive its use; registering again replaces it, and null
// removes it.
void RegisterModuleResources(HMODULE module, const ModuleResourceTable* table);

} // namespace win32
