// Where the process finds its skins and images: the application's module
// instance, the module whose resources hold skins and images, the resource
// folder, and a zip archive inside it (named there, held open, or held in
// memory). One set for the whole process; every window reads the same.
#pragma once

#include "SkinUI/core/SkinString.h"

#include <windows.h>

namespace SkinUI {

class CResourceLocation {
public:
    // The zip name that marks an archive held in memory.
    static constexpr LPCWSTR kMemoryZipName = L"membuffer";

    CResourceLocation() = delete;

    static void SetInstance(HINSTANCE hInst) { m_hInstance = hInst; }
    static HINSTANCE GetInstance() { return m_hInstance; }
    // The folder of the instance's module file, with its trailing backslash.
    static CSkinString GetInstancePath();
    static CSkinString GetCurrentPath();
    static void SetCurrentPath(LPCWSTR pStrPath);
    static void SetResourceDll(HINSTANCE hInst) { m_hResourceInstance = hInst; }
    // The resource module, or the instance when none is set.
    static HINSTANCE GetResourceDll() { return m_hResourceInstance ? m_hResourceInstance : m_hInstance; }
    // Stores the resource folder; a folder without a trailing separator
    // gets a backslash.
    static void SetResourcePath(LPCWSTR pStrPath);
    static const CSkinString& GetResourcePath() { return m_pStrResourcePath; }
    // Names the zip archive inside the resource folder. When cached, the
    // archive is opened now and stays open.
    static void SetResourceZip(LPCWSTR pstrZip, bool bCachedResourceZip = false);
    // Uses an archive held in memory, which the caller keeps alive.
    static void SetResourceZip(LPVOID pVoid, unsigned int len);
    static const CSkinString& GetResourceZip() { return m_pStrResourceZip; }
    static bool IsCachedResourceZip() { return m_bCachedResourceZip; }
    // The open archive (a CZipArchive), or null.
    static HANDLE GetResourceZipHandle() { return m_hResourceZip; }
    // Closes an archive held open.
    static void CloseResourceZip();

private:
    static HINSTANCE m_hInstance;
    static HINSTANCE m_hResourceInstance;
    static CSkinString m_pStrResourcePath;
    static CSkinString m_pStrResourceZip;
    static bool m_bCachedResourceZip;
    static HANDLE m_hResourceZip;
};

} // namespace SkinUI
