// The process-wide resource settings of the paint manager: where skin files
// are found, the control plug-ins and the colour adjustment.
#include "SkinUI/window/PaintManagerUI.h"

#include "SkinUI/render/ZipArchive.h"

#include <gdiplus.h>

#include <cwchar>

namespace SkinUI {

// Set by SetInstance. It is also the module GetResourceDll falls back to.
HINSTANCE CPaintManagerUI::m_hInstance = nullptr;
HINSTANCE CPaintManagerUI::m_hResourceInstance = nullptr;
CSkinString CPaintManagerUI::m_pStrResourcePath;
CSkinString CPaintManagerUI::m_pStrResourceZip;
bool CPaintManagerUI::m_bCachedResourceZip = false;
HANDLE CPaintManagerUI::m_hResourceZip = nullptr;
CSkinString CPaintManagerUI::m_pStrDefaultFontName;
CStdPtrArray CPaintManagerUI::m_aPlugins;
short CPaintManagerUI::m_H = 180;
short CPaintManagerUI::m_S = 100;
short CPaintManagerUI::m_L = 100;
ULONG_PTR CPaintManagerUI::m_gdiplusToken = 0;
Gdiplus::GdiplusStartupInput* CPaintManagerUI::m_pGdiplusStartupInput = nullptr;

void CPaintManagerUI::SetInstance(HINSTANCE hInst)
{
    // Every call replaces the instance and initialises the shadow class again. GDI+ starts only
    // while its input is still null, so it starts once until Term.
    m_hInstance = hInst;
    // Version 1, no debug callback, background thread and external codecs
    // allowed.
    if (!m_pGdiplusStartupInput) {
        m_pGdiplusStartupInput = new Gdiplus::GdiplusStartupInput;
        Gdiplus::GdiplusStartup(&m_gdiplusToken, m_pGdiplusStartupInput, nullptr);
    }
    CShadowUI::Initialize(m_hInstance);
}

HINSTANCE CPaintManagerUI::GetInstance()
{
    return m_hInstance;
}

CSkinString CPaintManagerUI::GetInstancePath()
{
    if (!m_hInstance)
        return CSkinString();
    WCHAR szModule[MAX_PATH + 1] = {};
    DWORD length = GetModuleFileNameW(m_hInstance, szModule, MAX_PATH);
    // A length of MAX_PATH or more means the name was cut, so an empty path is returned rather
    // than a truncated one.
    if (length == 0 || length >= MAX_PATH)
        return CSkinString();
    LPWSTR pstrLast = wcsrchr(szModule, L'\\');
    if (!pstrLast)
        return CSkinString();
    // Cutting after the last backslash keeps the separator: dir\app.exe becomes dir\.
    pstrLast[1] = L'\0';
    return CSkinString(szModule);
}

CSkinString CPaintManagerUI::GetCurrentPath()
{
    WCHAR szPath[MAX_PATH + 1] = {};
    DWORD length = GetCurrentDirectoryW(MAX_PATH, szPath);
    // GetCurrentDirectoryW returns the size it needs when the buffer is too small, so any length
    // from MAX_PATH up is refused.
    if (length == 0 || length >= MAX_PATH)
        return CSkinString();
    return CSkinString(szPath);
}

void CPaintManagerUI::SetCurrentPath(LPCWSTR pStrPath)
{
    SetCurrentDirectoryW(pStrPath);
}

void CPaintManagerUI::SetResourceDll(HINSTANCE hInst)
{
    m_hResourceInstance = hInst;
}

HINSTANCE CPaintManagerUI::GetResourceDll()
{
    return m_hResourceInstance ? m_hResourceInstance : m_hInstance;
}

void CPaintManagerUI::SetResourcePath(LPCWSTR pStrPath)
{
    m_pStrResourcePath = pStrPath;
    if (m_pStrResourcePath.IsEmpty())
        return;
    // A path without a trailing slash or backslash gets a backslash, so names can be appended
    // directly: res becomes res\.
    WCHAR last = m_pStrResourcePath[m_pStrResourcePath.GetLength() - 1];
    if (last != L'\\' && last != L'/')
        m_pStrResourcePath += L'\\';
}

const CSkinString& CPaintManagerUI::GetResourcePath()
{
    return m_pStrResourcePath;
}

void CPaintManagerUI::CloseResourceZip()
{
    // Only a cached archive was opened by this class, so only then is it deleted; the handle is
    // cleared either way.
    if (m_bCachedResourceZip && m_hResourceZip)
        delete CZipArchive::FromHandle(m_hResourceZip);
    m_hResourceZip = nullptr;
}

void CPaintManagerUI::SetResourceZip(LPCWSTR pstrZip, bool bCachedResourceZip)
{
    // Null counts as empty. The same name and mode keep whatever archive is open.
    if (m_pStrResourceZip == (pstrZip ? pstrZip : L"") && m_bCachedResourceZip == bCachedResourceZip)
        return;
    CloseResourceZip();
    m_pStrResourceZip = pstrZip;
    m_bCachedResourceZip = bCachedResourceZip;
    // An uncached zip is not opened here; only its name and mode are stored. A cached one is
    // opened under the resource path.
    if (m_bCachedResourceZip && !m_pStrResourceZip.IsEmpty()) {
        CSkinString file = m_pStrResourcePath + m_pStrResourceZip.GetData();
        m_hResourceZip = CZipArchive::ToHandle(CZipArchive::OpenFile(file));
    }
}

void CPaintManagerUI::SetResourceZip(LPVOID pVoid, unsigned int len)
{
    // A memory archive is recognised only by the reserved name, so a second buffer is ignored
    // while one is loaded.
    if (m_pStrResourceZip == kMemoryZipName)
        return;
    CloseResourceZip();
    m_pStrResourceZip = kMemoryZipName;
    // Marked cached so that CloseResourceZip deletes it later.
    m_bCachedResourceZip = true;
    m_hResourceZip = CZipArchive::ToHandle(CZipArchive::OpenMemory(pVoid, len));
}

const CSkinString& CPaintManagerUI::GetResourceZip()
{
    return m_pStrResourceZip;
}

bool CPaintManagerUI::IsCachedResourceZip()
{
    return m_bCachedResourceZip;
}

HANDLE CPaintManagerUI::GetResourceZipHandle()
{
    return m_hResourceZip;
}

void CPaintManagerUI::SetDefaultFontName(LPCWSTR pStrFontName)
{
    m_pStrDefaultFontName = pStrFontName;
}

void CPaintManagerUI::Term()
{
    // Undoes the GDI+ start made by SetInstance, then closes the archive.
    if (m_pGdiplusStartupInput) {
        Gdiplus::GdiplusShutdown(m_gdiplusToken);
        delete m_pGdiplusStartupInput;
        m_pGdiplusStartupInput = nullptr;
        m_gdiplusToken = 0;
    }
    CloseResourceZip();
}

bool CPaintManagerUI::LoadPlugin(LPCWSTR pstrModuleName)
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
    // Loading the same module again yields the same address, which Find keeps from being listed
    // twice.
    if (m_aPlugins.Find(reinterpret_cast<LPVOID>(lpCreateControl)) < 0)
        m_aPlugins.Add(reinterpret_cast<LPVOID>(lpCreateControl));
    return true;
}

CStdPtrArray* CPaintManagerUI::GetPlugins()
{
    return &m_aPlugins;
}

void CPaintManagerUI::SetHSL(bool, short H, short S, short L)
{
    // The check uses the unclamped arguments, so repeating an out-of-range value clamps and
    // repaints again. The first parameter is ignored.
    if (m_H == H && m_S == S && m_L == L)
        return;
    m_H = static_cast<short>(H < 0 ? 0 : (H > 360 ? 360 : H));
    m_S = static_cast<short>(S < 0 ? 0 : (S > 200 ? 200 : S));
    m_L = static_cast<short>(L < 0 ? 0 : (L > 200 ? 200 : L));
    // Every manager in m_aPreMessages repaints its root, so the new adjustment shows in all of
    // them.
    for (int i = 0; i < m_aPreMessages.GetSize(); ++i)
        static_cast<CPaintManagerUI*>(m_aPreMessages[i])->InvalidateRoot();
}

void CPaintManagerUI::GetHSL(short* H, short* S, short* L)
{
    *H = m_H;
    *S = m_S;
    *L = m_L;
}

void CPaintManagerUI::ReloadSkin()
{
    // Each manager in m_aPreMessages reloads its images into the records it already holds.
    for (int i = 0; i < m_aPreMessages.GetSize(); ++i)
        static_cast<CPaintManagerUI*>(m_aPreMessages[i])->ReloadAllImages();
}

} // namespace SkinUI
