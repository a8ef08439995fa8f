// The control plug-ins of the process: modules that export "CreateControl",
// which the dialog builder asks for tags it has no class of its own for.
#pragma once

#include "SkinUI/core/StdPtrArray.h"

#include <windows.h>

namespace SkinUI {

class CControlUI;

// A plug-in's control factory, exported as "CreateControl".
typedef CControlUI* (*LPCREATECONTROL)(LPCWSTR pstrType);

class CControlPlugins {
public:
    CControlPlugins() = delete;

    // Loads the module and keeps its factory, once. Modules are never
    // unloaded.
    static bool LoadPlugin(LPCWSTR pstrModuleName);
    // The factories, in the order their modules were loaded.
    static CStdPtrArray* GetPlugins() { return &m_aPlugins; }

private:
    static CStdPtrArray m_aPlugins;
};

} // namespace SkinUI
