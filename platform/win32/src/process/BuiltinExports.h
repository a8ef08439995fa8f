// The export tables of the built-in system modules ("kernel32", "shell32",
// ...), from which GetProcAddress answers.
//
// Each component registers the entry points it implements, as a Windows
// module brings its own export table: the module code knows the modules'
// names but links none of the components above it. A component's
// registration is a file of its own whose anchor symbol the build names on
// every link line (win32_component_exports in CMakeLists.txt), so a program
// that links the component registers its exports before main.
#pragma once

#include <windef.h>

#include <initializer_list>

namespace win32 {

struct BuiltinExport {
    const char* name;
    FARPROC address;
};

// A function as the table stores it. A cast through void (*)() is the
// sanctioned way to store a function pointer as another function type;
// callers cast it back before calling.
template <class Function>
FARPROC AsFarProc(Function* function)
{
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(function));
}

// Adds entry points to a built-in module's table. The module is named as
// GetModuleHandle names it; an unknown name is a fault of the layer.
void RegisterBuiltinExports(const char* moduleName, std::initializer_list<BuiltinExport> exports);

// Runs onLoad at every LoadLibrary of the built-in module, as a library's
// start-up runs when it is loaded; onLoad must be safe to run again.
void RegisterBuiltinLoadHook(const char* moduleName, void (*onLoad)());

} // namespace win32
