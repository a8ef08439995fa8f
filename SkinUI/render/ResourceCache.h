// The resources one tree of controls shares: its default font and custom
// fonts, its cached images, the default attribute lists of its tags and its
// five default colours. A cache may use a parent cache, whose default font,
// colours and lists then stand in for its own, and whose fonts and images
// are found where this one has none.
//
// Each window's paint manager owns one; the skin's Image, Font and Default
// elements fill it, and controls read it when they paint.
#pragma once

#include "SkinUI/core/SkinString.h"
#include "SkinUI/core/StdPtrArray.h"
#include "SkinUI/core/StdStringPtrMap.h"
#include "SkinUI/render/FontInfo.h"
#include "SkinUI/render/ImageInfo.h"
#include "SkinUI/render/src/FontCache.h"

#include <windows.h>

namespace SkinUI {

class CResourceCache {
public:
    CResourceCache();
    ~CResourceCache();
    CResourceCache(const CResourceCache&) = delete;
    CResourceCache& operator=(const CResourceCache&) = delete;

    // Fonts are measured in this DC once it is known, else on first use.
    void SetMeasureDC(HDC hDC) { m_hDcMeasure = hDC; }
    // Deletes every font, image and default attribute list.
    void RemoveAll();

    // The parent, unless this cache is in the parent's own chain.
    bool UseParent(CResourceCache* pParent);
    CResourceCache* GetParent() const { return m_pParent; }

    // Default colours, 0xAARRGGBB; the parent's when there is a parent.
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

    // Fonts. Custom fonts are addressed by index; an index out of range
    // means the default font.
    // The face that replaces the system face in every new default font
    // (process-wide).
    static void SetDefaultFontName(LPCWSTR pStrFontName);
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
    // This cache's image, else the parent's.
    const TImageInfo* GetImage(LPCWSTR bitmap);
    // This cache's image, loaded into it when missing; the parent is not
    // asked.
    const TImageInfo* GetImageEx(LPCWSTR bitmap, LPCWSTR type = nullptr, DWORD mask = 0);
    const TImageInfo* AddImage(LPCWSTR bitmap, LPCWSTR type = nullptr, DWORD mask = 0);
    const TImageInfo* AddImage(LPCWSTR bitmap, HBITMAP hBitmap, int iWidth, int iHeight, bool bAlpha);
    bool RemoveImage(LPCWSTR bitmap);
    void RemoveAllImages();
    // Loads every cached image again into its record, which stays where it
    // is; true when any image was replaced.
    bool ReloadAllImages();

    // Default attribute lists by control tag; the first list for a tag wins.
    void AddDefaultAttributeList(LPCWSTR pStrControlName, LPCWSTR pStrControlAttrList);
    LPCWSTR GetDefaultAttributeList(LPCWSTR pStrControlName) const;
    bool RemoveDefaultAttributeList(LPCWSTR pStrControlName);
    const CStdStringPtrMap& GetDefaultAttribultes() const { return m_DefaultAttrHash; }
    void RemoveAllDefaultAttributeList();

private:
    // Creates a font from the default GUI font's description.
    static HFONT CreateSkinFont(LPCWSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic,
                                bool bClearType);
    TFontInfo* MakeFontInfo(HFONT hFont, LPCWSTR pStrFontName, int nSize, bool bBold, bool bUnderline,
                            bool bItalic);
    // Fills the font's metrics when they are still unknown and a DC exists.
    void MeasureFont(TFontInfo* pFontInfo);
    void InitDefaultFont();

    CResourceCache* m_pParent;
    HDC m_hDcMeasure;
    DWORD m_dwDefaultDisabledColor;
    DWORD m_dwDefaultFontColor;
    DWORD m_dwDefaultLinkFontColor;
    DWORD m_dwDefaultLinkHoverFontColor;
    DWORD m_dwDefaultSelectedBkColor;
    TFontInfo m_DefaultFontInfo;
    // Holds m_DefaultFontInfo.hFont: the thread's shared default font until
    // the default is changed, a font of this cache's own after.
    CFontCache::FontRef m_pDefaultFont;
    CStdPtrArray m_aCustomFonts;
    CStdStringPtrMap m_mImageHash;
    CStdStringPtrMap m_DefaultAttrHash;

    static CSkinString m_pStrDefaultFontName;
};

} // namespace SkinUI
