/*
 * Keeps the process-wide resource settings in static members. Opening a cached archive joins
 * m_pStrResourcePath with the zip name, so SetResourcePath has to come before SetResourceZip.
 * Replacing the zip settings first closes any archive held open.
 */
#include "SkinUI/render/ResourceLocation.h"

#include "SkinUI/render/ZipArchive.h"

#include <cwchar>

namespace SkinUI {

HINSTANCE CResourceLocation::m_hInstance = nullptr;
HINSTANCE CResourceLocation::m_hResourceInstance = nullptr;
CSkinString CResourceLocation::m_pStrResourcePath;
CSkinString CResourceLocation::m_pStrResourceZip;
bool CResourceLocation::m_bCachedResourceZip = false;
HANDLE CResourceLocation::m_hResourceZip = nullptr;

// On success the path keeps its trailing backslash. It is empty when there is no instance, when
// GetModuleFileNameW fails, or when it fills the whole buffer, which means the path was cut.
CSkinString CResourceLocation::GetInstancePath()
{
    if (!m_hInstance)
        return CSkinString();
    WCHAR szModule[MAX_PATH + 1] = {};
    DWORD length = GetModuleFileNameW(m_hInstance, szModule, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return CSkinString();
    LPWSTR pstrLast = wcsrchr(szModule, L'\\');
    if (!pstrLast)
        return CSkinString();
    pstrLast[1] = L'\0';
    return CSkinString(szModule);
}

CSkinString CResourceLocation::GetCurrentPath()
{
    WCHAR szPath[MAX_PATH + 1] = {};
    DWORD length = GetCurrentDirectoryW(MAX_PATH, szPath);
    if (length == 0 || length >= MAX_PATH)
        return CSkinString();
    return CSkinString(szPath);
}

void CResourceLocation::SetCurrentPath(LPCWSTR pStrPath)
{
    SetCurrentDirectoryW(pStrPath);
}

void CResourceLocation::SetResourcePath(LPCWSTR pStrPath)
{
    m_pStrResourcePath = pStrPath;
    if (m_pStrResourcePath.IsEmpty())
        return;
    // For example, "C:\skins" becomes "C:\skins\", while "skins/" is kept as it is.
    WCHAR last = m_pStrResourcePath[m_pStrResourcePath.GetLength() - 1];
    if (last != L'\\' && last != L'/')
        m_pStrResourcePath += L'\\';
}

// Only a cached archive has an open archive of its own to delete. The handle is cleared in every
// case.
void CResourceLocation::CloseResourceZip()
{
    if (m_bCachedResourceZip && m_hResourceZip)
        delete CZipArchive::FromHandle(m_hResourceZip);
    m_hResourceZip = nullptr;
}

void CResourceLocation::SetResourceZip(LPCWSTR pstrZip, bool bCachedResourceZip)
{
    // With the same name and mode nothing is closed or reopened. A null name is compared as empty
    // text.
    if (m_pStrResourceZip == (pstrZip ? pstrZip : L"") && m_bCachedResourceZip == bCachedResourceZip)
        return;
    CloseResourceZip();
    m_pStrResourceZip = pstrZip;
    m_bCachedResourceZip = bCachedResourceZip;
    if (m_bCachedResourceZip && !m_pStrResourceZip.IsEmpty()) {
        CSkinString file = m_pStrResourcePath + m_pStrResourceZip.GetData();
        m_hResourceZip = CZipArchive::ToHandle(CZipArchive::OpenFile(file));
    }
}

// While the memory name is current, a further call returns at once and keeps the first block's
// archive.
void CResourceLocation::SetResourceZip(LPVOID pVoid, unsigned int len)
{
    if (m_pStrResourceZip == kMemoryZipName)
        return;
    CloseResourceZip();
    m_pStrResourceZip = kMemoryZipName;
    m_bCachedResourceZip = true;
    // The archive reads the caller's block in place through its MemoryStream, without copying it.
    m_hResourceZip = CZipArchive::ToHandle(CZipArchive::OpenMemory(pVoid, len));
}

} // namespace SkinUI
