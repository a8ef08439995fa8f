/*
 * Loads a module by name, resolves its CreateControl export and appends that factory to one static
 * array. An address already in the array is not added again, so loading the same module twice
 * still returns true and lists its factory once.
 */
#include "SkinUI/render/ControlPlugins.h"

namespace SkinUI {

CStdPtrArray CControlPlugins::m_aPlugins;

bool CControlPlugins::LoadPlugin(LPCWSTR pstrModuleName)
{
    if (!pstrModuleName)
        return false;
    HMODULE hModule = LoadLibraryW(pstrModuleName);
    if (!hModule)
        return false;
    auto lpCreateControl = reinterpret_cast<LPCREATECONTROL>(
        reinterpret_cast<void*>(GetProcAddress(hModule, "CreateControl")));
    if (!lpCreateControl)
        return false;
    if (m_aPlugins.Find(reinterpret_cast<LPVOID>(lpCreateControl)) < 0)
        m_aPlugins.Add(reinterpret_cast<LPVOID>(lpCreateControl));
    return true;
}

} // namespace SkinUI
