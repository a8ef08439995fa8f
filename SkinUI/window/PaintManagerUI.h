// The paint manager: one per window. It connects the window with its tree of
// controls and owns the resources the tree shares: fonts, cached images,
// default attribute lists and default colours, with a fallback to a parent
// manager's. Where skin files and images are found (the resource folder, a
// zip archive, module resources), the control plug-ins and the colour
// adjustment are process-wide.
#pragma once

#include "SkinUI/core/SkinString.h"
#include "SkinUI/core/StdPtrArray.h"
#include "SkinUI/core/StdStringPtrMap.h"
#include "SkinUI/render/FontInfo.h"
#include "SkinUI/render/ImageInfo.h"

#include <windows.h>

namespace Gdiplus {
struct GdiplusStartupInput;
}

namespace SkinUI {

class CControlUI;

// A plug-in's control factory, exported as "CreateControl".
typedef CControlUI* (*LPCREATECONTROL)(LPCWSTR pstrType);

class CPaintManagerUI {
public:
    // The zip name that marks an archive held in memory.
    static constexpr LPCWSTR kMemoryZipName = L"membuffer";

    CPaintManagerUI();
    ~CPaintManagerUI();
    CPaintManagerUI(const CPaintManagerUI&) = delete;
    CPaintManagerUI& operator=(const CPaintManagerUI&) = delete;

    // Binds the manager to its window: takes the window's DC and joins the
    // process-wide list of managers.
    void Init(HWND hWnd);
    HWND GetPaintWindow() const { return m_hWndPaint; }
    HDC GetPaintDC() const { return m_hDcPaint; }

    void SetUseLayeredWindow(bool bLayered) { m_bLayered = bLayered; }
    bool IsLayeredWindow() const { return m_bLayered; }
    void SetUseGdiplusText(bool bUse) { m_bUseGdiplusText = bUse; }
    bool IsUseGdiplusText() const { return m_bUseGdiplusText; }

    // Locations and module (process-wide).
    // Stores the instance and starts GDI+.
    static void SetInstance(HINSTANCE hInst);
    static HINSTANCE GetInstance();
    // The folder of the instance's module file, with its trailing backslash.
    static CSkinString GetInstancePath();
    static CSkinString GetCurrentPath();
    static void SetCurrentPath(LPCWSTR pStrPath);
    static void SetResourceDll(HINSTANCE hInst);
    // The resource module, or the instance when none is set.
    static HINSTANCE GetResourceDll();
    // Stores the resource folder; a folder without a trailing separator
    // gets a backslash.
    static void SetResourcePath(LPCWSTR pStrPath);
    static const CSkinString& GetResourcePath();
    // Names the zip archive inside the resource folder. When cached, the
    // archive is opened now and stays open.
    static void SetResourceZip(LPCWSTR pstrZip, bool bCachedResourceZip = false);
    // Uses an archive held in memory, which the caller keeps alive.
    static void SetResourceZip(LPVOID pVoid, unsigned int len);
    static const CSkinString& GetResourceZip();
    static bool IsCachedResourceZip();
    // The open archive (a CZipArchive), or null.
    static HANDLE GetResourceZipHandle();
    // The face that replaces the system face in every new default font.
    static void SetDefaultFontName(LPCWSTR pStrFontName);
    // Shuts GDI+ down and closes an archive held open.
    static void Term();

    // Control plug-ins (process-wide). Modules are never unloaded.
    static bool LoadPlugin(LPCWSTR pstrModuleName);
    static CStdPtrArray* GetPlugins();

    // The colour adjustment every control applies (process-wide).
    static void SetHSL(bool bUseHSL, short H, short S, short L);
    static void GetHSL(short* H, short* S, short* L);
    // Every manager loads all its images again.
    static void ReloadSkin();

    // The managers that are bound to a window, in the order they were bound.
    static CStdPtrArray* GetPaintManagers() { return &m_aPreMessages; }

    // Resources of a parent manager are used where this one has none.
    bool UseParentResource(CPaintManagerUI* pm);
    CPaintManagerUI* GetParentResource() const { return m_pParentResourcePM; }

    // Default colours, 0xAARRGGBB.
    DWORD GetDefaultDisabledColor() const;
    void SetDefaultDisabledColor(DWORD dwColor) { m_dwDefaultDisabledColor = dwColor; }
    DWORD GetDefaultFontColor() const;
    void SetDefaultFontColor(DWORD dwColor) { m_dwDefaultFontColor = dwColor; }
    DWORD GetDefaultLinkFontColor() const;
    void SetDefaultLinkFontColor(DWORD dwColor) { m_dwDefaultLinkFontColor = dwColor; }
    DWORD GetDefaultLinkHoverFontColor() const;
    void SetDefaultLinkHoverFontColor(DWORD dwColor) { m_dwDefaultLinkHoverFontColor = dwColor; }
    DWORD GetDefaultSelectedBkColor() const;
    void SetDefaultSelectedBkColor(DWORD dwColor) { m_dwDefaultSelectedBkColor = dwColor; }

    // Fonts.
    TFontInfo* GetDefaultFontInfo();
    void SetDefaultFont(LPCWSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic);
    DWORD GetCustomFontCount() const;
    HFONT AddFont(LPCWSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic);
    HFONT AddFontAt(int index, LPCWSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic);
    HFONT GetFont(int index);
    HFONT GetFont(LPCWSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic);
    bool FindFont(HFONT hFont);
    bool FindFont(LPCWSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic);
    int GetFontIndex(HFONT hFont);
    int GetFontIndex(LPCWSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic);
    bool RemoveFont(HFONT hFont);
    bool RemoveFontAt(int index);
    void RemoveAllFonts();
    TFontInfo* GetFontInfo(int index);
    TFontInfo* GetFontInfo(HFONT hFont);

    // Images.
    // Loads an image by file name (type null) or by resource name or id and
    // type; the caller owns the record. Null on any failure.
    static TImageInfo* LoadImageW(LPCWSTR bitmap, LPCWSTR type = nullptr, DWORD mask = 0);
    static void FreeImage(const TImageInfo* bitmap);
    const TImageInfo* GetImage(LPCWSTR bitmap);
    const TImageInfo* GetImageEx(LPCWSTR bitmap, LPCWSTR type = nullptr, DWORD mask = 0);
    const TImageInfo* AddImage(LPCWSTR bitmap, LPCWSTR type = nullptr, DWORD mask = 0);
    const TImageInfo* AddImage(LPCWSTR bitmap, HBITMAP hBitmap, int iWidth, int iHeight, bool bAlpha);
    bool RemoveImage(LPCWSTR bitmap);
    void RemoveAllImages();
    void ReloadAllImages();

    // Default attribute lists by control tag; the first list for a tag wins.
    void AddDefaultAttributeList(LPCWSTR pStrControlName, LPCWSTR pStrControlAttrList);
    LPCWSTR GetDefaultAttributeList(LPCWSTR pStrControlName) const;
    bool RemoveDefaultAttributeList(LPCWSTR pStrControlName);
    const CStdStringPtrMap& GetDefaultAttribultes() const { return m_DefaultAttrHash; }
    void RemoveAllDefaultAttributeList();

private:
    static void CloseResourceZip();
    // Creates a font from the default GUI font's description.
    static HFONT CreateSkinFont(LPCWSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic,
                                bool bClearType);
    TFontInfo* MakeFontInfo(HFONT hFont, LPCWSTR pStrFontName, int nSize, bool bBold, bool bUnderline,
                            bool bItalic);
    // Fills the font's metrics when they are still unknown and a DC exists.
    void MeasureFont(TFontInfo* pFontInfo);
    void InitDefaultFont();
    // Repaints the whole tree, after a change every control's drawing
    // depends on.
    void InvalidateRoot();

    HWND m_hWndPaint;
    HDC m_hDcPaint;
    bool m_bLayered;
    bool m_bUseGdiplusText;

    CPaintManagerUI* m_pParentResourcePM;
    DWORD m_dwDefaultDisabledColor;
    DWORD m_dwDefaultFontColor;
    DWORD m_dwDefaultLinkFontColor;
    DWORD m_dwDefaultLinkHoverFontColor;
    DWORD m_dwDefaultSelectedBkColor;
    TFontInfo m_DefaultFontInfo;
    CStdPtrArray m_aCustomFonts;
    CStdStringPtrMap m_mImageHash;
    CStdStringPtrMap m_DefaultAttrHash;

    static HINSTANCE m_hInstance;
    static HINSTANCE m_hResourceInstance;
    static CSkinString m_pStrResourcePath;
    static CSkinString m_pStrResourceZip;
    static bool m_bCachedResourceZip;
    static HANDLE m_hResourceZip;
    static CSkinString m_pStrDefaultFontName;
    static CStdPtrArray m_aPlugins;
    static short m_H;
    static short m_S;
    static short m_L;
    static CStdPtrArray m_aPreMessages;
    static ULONG_PTR m_gdiplusToken;
    static Gdiplus::GdiplusStartupInput* m_pGdiplusStartupInput;
};

} // namespace SkinUI
