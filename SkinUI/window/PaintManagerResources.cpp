// The shared resources as the paint manager offers them. The tree's fonts,
// images, default lists and colours live in the manager's resource cache;
// where skins are found, the plug-ins, the colour adjustment and GDI+ are
// the process's. The manager adds what only it can do: repainting its tree
// when a change reaches every control's drawing.
#include "SkinUI/window/PaintManagerUI.h"

#include "SkinUI/render/ColorAdjustment.h"
#include "SkinUI/render/GdiplusSession.h"

namespace SkinUI {

// Locations and module.

void CPaintManagerUI::SetInstance(HINSTANCE hInst)
{
    // The instance is stored first, then the GDI+ session is started, then the shadow class
    // receives the same handle; Term is the only call here that shuts that session down again.
    CResourceLocation::SetInstance(hInst);
    CGdiplusSession::Startup();
    CShadowUI::Initialize(hInst);
}

HINSTANCE CPaintManagerUI::GetInstance()
{
    return CResourceLocation::GetInstance();
}

// The path getters return copies, while GetResourcePath and GetResourceZip hand back references to
// the strings CResourceLocation keeps.
CSkinString CPaintManagerUI::GetInstancePath()
{
    return CResourceLocation::GetInstancePath();
}

CSkinString CPaintManagerUI::GetCurrentPath()
{
    return CResourceLocation::GetCurrentPath();
}

void CPaintManagerUI::SetCurrentPath(LPCWSTR pStrPath)
{
    CResourceLocation::SetCurrentPath(pStrPath);
}

void CPaintManagerUI::SetResourceDll(HINSTANCE hInst)
{
    CResourceLocation::SetResourceDll(hInst);
}

HINSTANCE CPaintManagerUI::GetResourceDll()
{
    return CResourceLocation::GetResourceDll();
}

void CPaintManagerUI::SetResourcePath(LPCWSTR pStrPath)
{
    CResourceLocation::SetResourcePath(pStrPath);
}

const CSkinString& CPaintManagerUI::GetResourcePath()
{
    return CResourceLocation::GetResourcePath();
}

void CPaintManagerUI::SetResourceZip(LPCWSTR pstrZip, bool bCachedResourceZip)
{
    CResourceLocation::SetResourceZip(pstrZip, bCachedResourceZip);
}

void CPaintManagerUI::SetResourceZip(LPVOID pVoid, unsigned int len)
{
    CResourceLocation::SetResourceZip(pVoid, len);
}

const CSkinString& CPaintManagerUI::GetResourceZip()
{
    return CResourceLocation::GetResourceZip();
}

bool CPaintManagerUI::IsCachedResourceZip()
{
    return CResourceLocation::IsCachedResourceZip();
}

HANDLE CPaintManagerUI::GetResourceZipHandle()
{
    return CResourceLocation::GetResourceZipHandle();
}

// This is static and changes the process-wide setting in CResourceCache, so it reaches every
// manager's cache; SetDefaultFont, by contrast, changes only this manager's default font.
void CPaintManagerUI::SetDefaultFontName(LPCWSTR pStrFontName)
{
    CResourceCache::SetDefaultFontName(pStrFontName);
}

// GDI+ is shut down before the archive is closed, so Term belongs after the last window that draws
// through GDI+ is gone.
void CPaintManagerUI::Term()
{
    CGdiplusSession::Shutdown();
    CResourceLocation::CloseResourceZip();
}

// Plug-ins and the colour adjustment.

bool CPaintManagerUI::LoadPlugin(LPCWSTR pstrModuleName)
{
    // The manager keeps no record of its own: the result is CControlPlugins' answer, and
    // GetPlugins returns the same list whichever manager is asked.
    return CControlPlugins::LoadPlugin(pstrModuleName);
}

CStdPtrArray* CPaintManagerUI::GetPlugins()
{
    return CControlPlugins::GetPlugins();
}

// The first parameter is unnamed and never read. Repainting happens only when
// CColorAdjustment::SetHSL reports true, so a failed or rejected call leaves every tree as it was.
void CPaintManagerUI::SetHSL(bool, short H, short S, short L)
{
    if (!CColorAdjustment::SetHSL(H, S, L))
        return;
    // m_aPreMessages holds the managers that Init bound to a window and that have not been
    // destroyed yet. A manager that was never bound is not in the list, so it is not repainted.
    for (int i = 0; i < m_aPreMessages.GetSize(); ++i)
        static_cast<CPaintManagerUI*>(m_aPreMessages[i])->InvalidateRoot();
}

void CPaintManagerUI::GetHSL(short* H, short* S, short* L)
{
    CColorAdjustment::GetHSL(H, S, L);
}

// Each manager reloads its own cache. Through ReloadAllImages, only the managers whose images
// actually changed repaint.
void CPaintManagerUI::ReloadSkin()
{
    for (int i = 0; i < m_aPreMessages.GetSize(); ++i)
        static_cast<CPaintManagerUI*>(m_aPreMessages[i])->ReloadAllImages();
}

// The tree's resources.

bool CPaintManagerUI::UseParentResource(CPaintManagerUI* pm)
{
    // The cache decides whether the parent link is accepted; m_pParentResourcePM changes only when
    // it is, so GetParentResource names the parent the cache uses. A null pm is passed on to the
    // cache as null.
    if (!m_resources.UseParent(pm ? &pm->m_resources : nullptr))
        return false;
    m_pParentResourcePM = pm;
    return true;
}

// The colour getters and setters read and write only this manager's cache. None of them calls
// InvalidateRoot, so a new colour appears only where controls are painted again.
DWORD CPaintManagerUI::GetDefaultDisabledColor() const
{
    return m_resources.GetDefaultDisabledColor();
}

void CPaintManagerUI::SetDefaultDisabledColor(DWORD dwColor)
{
    m_resources.SetDefaultDisabledColor(dwColor);
}

DWORD CPaintManagerUI::GetDefaultFontColor() const
{
    return m_resources.GetDefaultFontColor();
}

void CPaintManagerUI::SetDefaultFontColor(DWORD dwColor)
{
    m_resources.SetDefaultFontColor(dwColor);
}

DWORD CPaintManagerUI::GetDefaultLinkFontColor() const
{
    return m_resources.GetDefaultLinkFontColor();
}

void CPaintManagerUI::SetDefaultLinkFontColor(DWORD dwColor)
{
    m_resources.SetDefaultLinkFontColor(dwColor);
}

DWORD CPaintManagerUI::GetDefaultLinkHoverFontColor() const
{
    return m_resources.GetDefaultLinkHoverFontColor();
}

void CPaintManagerUI::SetDefaultLinkHoverFontColor(DWORD dwColor)
{
    m_resources.SetDefaultLinkHoverFontColor(dwColor);
}

DWORD CPaintManagerUI::GetDefaultSelectedBkColor() const
{
    return m_resources.GetDefaultSelectedBkColor();
}

void CPaintManagerUI::SetDefaultSelectedBkColor(DWORD dwColor)
{
    m_resources.SetDefaultSelectedBkColor(dwColor);
}

TFontInfo* CPaintManagerUI::GetDefaultFontInfo()
{
    return m_resources.GetDefaultFontInfo();
}

// Like the colour setters, changing the default font triggers no repaint here.
void CPaintManagerUI::SetDefaultFont(LPCWSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic)
{
    m_resources.SetDefaultFont(pStrFontName, nSize, bBold, bUnderline, bItalic);
}

DWORD CPaintManagerUI::GetCustomFontCount() const
{
    return m_resources.GetCustomFontCount();
}

// AddFont and AddFontAt return the HFONT the cache made. The record stays in the cache, and
// RemoveFont and RemoveFontAt are the way to drop it again.
HFONT CPaintManagerUI::AddFont(LPCWSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic)
{
    return m_resources.AddFont(pStrFontName, nSize, bBold, bUnderline, bItalic);
}

HFONT CPaintManagerUI::AddFontAt(int index, LPCWSTR pStrFontName, int nSize, bool bBold, bool bUnderline,
                                 bool bItalic)
{
    return m_resources.AddFontAt(index, pStrFontName, nSize, bBold, bUnderline, bItalic);
}

HFONT CPaintManagerUI::GetFont(int index)
{
    return m_resources.GetFont(index);
}

HFONT CPaintManagerUI::GetFont(LPCWSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic)
{
    return m_resources.GetFont(pStrFontName, nSize, bBold, bUnderline, bItalic);
}

bool CPaintManagerUI::FindFont(HFONT hFont)
{
    return m_resources.FindFont(hFont);
}

bool CPaintManagerUI::FindFont(LPCWSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic)
{
    return m_resources.FindFont(pStrFontName, nSize, bBold, bUnderline, bItalic);
}

int CPaintManagerUI::GetFontIndex(HFONT hFont)
{
    return m_resources.GetFontIndex(hFont);
}

int CPaintManagerUI::GetFontIndex(LPCWSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic)
{
    return m_resources.GetFontIndex(pStrFontName, nSize, bBold, bUnderline, bItalic);
}

bool CPaintManagerUI::RemoveFont(HFONT hFont)
{
    return m_resources.RemoveFont(hFont);
}

bool CPaintManagerUI::RemoveFontAt(int index)
{
    return m_resources.RemoveFontAt(index);
}

void CPaintManagerUI::RemoveAllFonts()
{
    m_resources.RemoveAllFonts();
}

TFontInfo* CPaintManagerUI::GetFontInfo(int index)
{
    return m_resources.GetFontInfo(index);
}

TFontInfo* CPaintManagerUI::GetFontInfo(HFONT hFont)
{
    return m_resources.GetFontInfo(hFont);
}

// LoadImageW and FreeImage are static and bypass m_resources: the loaded record belongs to no
// manager's cache, so the caller must hand it back to FreeImage.
TImageInfo* CPaintManagerUI::LoadImageW(LPCWSTR bitmap, LPCWSTR type, DWORD mask)
{
    return CResourceCache::LoadImageW(bitmap, type, mask);
}

void CPaintManagerUI::FreeImage(const TImageInfo* bitmap)
{
    CResourceCache::FreeImage(bitmap);
}

// GetImage, GetImageEx and AddImage all go to this manager's own cache, unlike the static
// LoadImageW above.
const TImageInfo* CPaintManagerUI::GetImage(LPCWSTR bitmap)
{
    return m_resources.GetImage(bitmap);
}

const TImageInfo* CPaintManagerUI::GetImageEx(LPCWSTR bitmap, LPCWSTR type, DWORD mask)
{
    return m_resources.GetImageEx(bitmap, type, mask);
}

const TImageInfo* CPaintManagerUI::AddImage(LPCWSTR bitmap, LPCWSTR type, DWORD mask)
{
    return m_resources.AddImage(bitmap, type, mask);
}

const TImageInfo* CPaintManagerUI::AddImage(LPCWSTR bitmap, HBITMAP hBitmap, int iWidth, int iHeight, bool bAlpha)
{
    return m_resources.AddImage(bitmap, hBitmap, iWidth, iHeight, bAlpha);
}

bool CPaintManagerUI::RemoveImage(LPCWSTR bitmap)
{
    return m_resources.RemoveImage(bitmap);
}

void CPaintManagerUI::RemoveAllImages()
{
    m_resources.RemoveAllImages();
}

// This is the only image call in this file that repaints. ReloadSkin calls it on each bound
// manager.
void CPaintManagerUI::ReloadAllImages()
{
    // The records stay where they are, so only the pixels change.
    if (m_resources.ReloadAllImages())
        InvalidateRoot();
}

void CPaintManagerUI::AddDefaultAttributeList(LPCWSTR pStrControlName, LPCWSTR pStrControlAttrList)
{
    m_resources.AddDefaultAttributeList(pStrControlName, pStrControlAttrList);
}

LPCWSTR CPaintManagerUI::GetDefaultAttributeList(LPCWSTR pStrControlName) const
{
    return m_resources.GetDefaultAttributeList(pStrControlName);
}

bool CPaintManagerUI::RemoveDefaultAttributeList(LPCWSTR pStrControlName)
{
    return m_resources.RemoveDefaultAttributeList(pStrControlName);
}

// Like the other attribute-list calls, this clears only this manager's lists and leaves controls
// already built from them unchanged.
void CPaintManagerUI::RemoveAllDefaultAttributeList()
{
    m_resources.RemoveAllDefaultAttributeList();
}

} // namespace SkinUI
