// The cache's fonts: a default font and a list of custom fonts addressed by
// index, each created from the description of the system's default GUI
// font.
#include "SkinUI/render/ResourceCache.h"

#include <cwchar>

namespace SkinUI {

// The face name InitDefaultFont writes into the default font when this is not empty. It is one
// static value for every cache, and SetDefaultFontName only stores it. It therefore affects only
// the caches whose InitDefaultFont runs after it is set.
CSkinString CResourceCache::m_pStrDefaultFontName;

namespace {

// The face field holds 32 characters with its terminator: longer names are
// cut, never left unterminated.
void CopyFaceName(LOGFONTW& lf, LPCWSTR pStrFontName)
{
    // wcsncpy copies at most 31 characters and pads the rest with zeros. It adds no terminator
    // when the source has 31 or more, so the next line writes one into the last slot.
    wcsncpy(lf.lfFaceName, pStrFontName, LF_FACESIZE - 1);
    lf.lfFaceName[LF_FACESIZE - 1] = L'\0';
}

// Gives the description of the stock DEFAULT_GUI_FONT. If GetObjectW fails, the zero-initialised
// LOGFONTW comes back, with height 0, weight 0 and an empty face.
LOGFONTW DefaultGuiFont()
{
    LOGFONTW lf = {};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(LOGFONTW), &lf);
    return lf;
}

} // namespace

void CResourceCache::SetDefaultFontName(LPCWSTR pStrFontName)
{
    m_pStrDefaultFontName = pStrFontName;
}

void CResourceCache::InitDefaultFont()
{
    LOGFONTW lf = DefaultGuiFont();
    // DEFAULT_CHARSET leaves the character set to the font mapper, which then picks it from the
    // face name.
    lf.lfCharSet = DEFAULT_CHARSET;
    if (!m_pStrDefaultFontName.IsEmpty())
        CopyFaceName(lf, m_pStrDefaultFontName);
    // Every cache of the thread starts with this same font: it is shared,
    // and so are its loaded face and glyphs.
    m_pDefaultFont = CFontCache::Get(lf);
    // The handle is null when CFontCache::Get gives no font. The description is still filled from
    // lf.
    m_DefaultFontInfo.hFont = m_pDefaultFont ? m_pDefaultFont->GetHandle() : nullptr;
    m_DefaultFontInfo.sFontName = lf.lfFaceName;
    // lfHeight is negative for a character height, so a stock height of -11 becomes an iSize of
    // 11. This is the same sign that CreateSkinFont reverses with lfHeight = -nSize.
    m_DefaultFontInfo.iSize = -lf.lfHeight;
    // Only weights of 700 and above count as bold, so a weight of 600 is recorded as not bold.
    m_DefaultFontInfo.bBold = lf.lfWeight >= FW_BOLD;
    m_DefaultFontInfo.bUnderline = lf.lfUnderline == TRUE;
    m_DefaultFontInfo.bItalic = lf.lfItalic == TRUE;
    // Cleared metrics have a tmHeight of zero, which is what MeasureFont tests. The first
    // GetDefaultFontInfo on the root cache then measures them.
    m_DefaultFontInfo.tm = {};
}

// Starts from the GUI font's description, so every field not set here keeps the stock value. A
// null name becomes an empty face, which lets the font mapper choose a face. The caller owns the
// returned HFONT, which is null when creation fails.
HFONT CResourceCache::CreateSkinFont(LPCWSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic,
                                      bool bClearType)
{
    LOGFONTW lf = DefaultGuiFont();
    CopyFaceName(lf, pStrFontName ? pStrFontName : L"");
    lf.lfCharSet = DEFAULT_CHARSET;
    // A negative height asks GDI for the character height rather than the cell height, so an nSize
    // of 12 gives an lfHeight of -12.
    lf.lfHeight = -nSize;
    if (bClearType)
        lf.lfQuality = CLEARTYPE_QUALITY;
    if (bBold)
        lf.lfWeight += FW_BOLD;
    if (bUnderline)
        lf.lfUnderline = TRUE;
    if (bItalic)
        lf.lfItalic = TRUE;
    return CreateFontIndirectW(&lf);
}

// The caller owns the record, which is allocated with new. It keeps the name and flags as given,
// not as GDI resolved them, and GetFontIndex matches on exactly these values.
TFontInfo* CResourceCache::MakeFontInfo(HFONT hFont, LPCWSTR pStrFontName, int nSize, bool bBold, bool bUnderline,
                                         bool bItalic)
{
    auto* pFontInfo = new TFontInfo;
    pFontInfo->hFont = hFont;
    pFontInfo->sFontName = pStrFontName;
    pFontInfo->iSize = nSize;
    pFontInfo->bBold = bBold;
    pFontInfo->bUnderline = bUnderline;
    pFontInfo->bItalic = bItalic;
    MeasureFont(pFontInfo);
    return pFontInfo;
}

// Measures at most once: a nonzero tmHeight marks the record as measured. Without a measuring DC
// it returns with tm untouched, so a later call can still measure. The previous object is selected
// back so that the font is not left selected in the DC, where DeleteObject on it would fail.
void CResourceCache::MeasureFont(TFontInfo* pFontInfo)
{
    if (pFontInfo->tm.tmHeight != 0 || !m_hDcMeasure)
        return;
    HGDIOBJ hOldFont = SelectObject(m_hDcMeasure, pFontInfo->hFont);
    GetTextMetricsW(m_hDcMeasure, &pFontInfo->tm);
    SelectObject(m_hDcMeasure, hOldFont);
}

// Defers up the parent chain, so the root cache's default font answers for every cache below it.
// Its metrics are measured on the first call that has a measuring DC.
TFontInfo* CResourceCache::GetDefaultFontInfo()
{
    if (m_pParent)
        return m_pParent->GetDefaultFontInfo();
    MeasureFont(&m_DefaultFontInfo);
    return &m_DefaultFontInfo;
}

// Builds the font without ClearType, unlike AddFontAt. When creation fails, the cache's previous
// default font and its description are kept.
void CResourceCache::SetDefaultFont(LPCWSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic)
{
    // A font of this cache's own: the shared one stays with the other
    // caches that use it.
    CFontCache::FontRef pFont = CFontCache::Own(CreateSkinFont(pStrFontName, nSize, bBold, bUnderline, bItalic, false));
    if (!pFont)
        return;
    m_pDefaultFont = pFont;
    m_DefaultFontInfo.hFont = pFont->GetHandle();
    m_DefaultFontInfo.sFontName = pStrFontName;
    m_DefaultFontInfo.iSize = nSize;
    m_DefaultFontInfo.bBold = bBold;
    m_DefaultFontInfo.bUnderline = bUnderline;
    m_DefaultFontInfo.bItalic = bItalic;
    m_DefaultFontInfo.tm = {};
    MeasureFont(&m_DefaultFontInfo);
}

DWORD CResourceCache::GetCustomFontCount() const
{
    return static_cast<DWORD>(m_aCustomFonts.GetSize());
}

// Appends: the index passed is the current size.
HFONT CResourceCache::AddFont(LPCWSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic)
{
    return AddFontAt(m_aCustomFonts.GetSize(), pStrFontName, nSize, bBold, bUnderline, bItalic);
}

// The font is created with ClearType quality. On success the cache owns both the HFONT and its
// record until RemoveFontAt or RemoveAllFonts. When insertion fails, both are freed and null is
// returned.
HFONT CResourceCache::AddFontAt(int index, LPCWSTR pStrFontName, int nSize, bool bBold, bool bUnderline,
                                 bool bItalic)
{
    HFONT hFont = CreateSkinFont(pStrFontName, nSize, bBold, bUnderline, bItalic, true);
    if (!hFont)
        return nullptr;
    TFontInfo* pFontInfo = MakeFontInfo(hFont, pStrFontName, nSize, bBold, bUnderline, bItalic);
    if (!m_aCustomFonts.InsertAt(index, pFontInfo)) {
        DeleteObject(hFont);
        delete pFontInfo;
        return nullptr;
    }
    return hFont;
}

// Any out-of-range index, including the -1 that GetFontIndex gives for a miss, falls back to the
// default font. Parents' custom fonts are not searched.
HFONT CResourceCache::GetFont(int index)
{
    if (index < 0 || index >= m_aCustomFonts.GetSize())
        return GetDefaultFontInfo()->hFont;
    return static_cast<TFontInfo*>(m_aCustomFonts[index])->hFont;
}

// Looks in this cache and then up the parent chain. Unlike the index overload, a miss everywhere
// gives null rather than the default font.
HFONT CResourceCache::GetFont(LPCWSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic)
{
    int index = GetFontIndex(pStrFontName, nSize, bBold, bUnderline, bItalic);
    if (index >= 0)
        return static_cast<TFontInfo*>(m_aCustomFonts[index])->hFont;
    return m_pParent ? m_pParent->GetFont(pStrFontName, nSize, bBold, bUnderline, bItalic)
                               : nullptr;
}

bool CResourceCache::FindFont(HFONT hFont)
{
    if (GetFontIndex(hFont) >= 0)
        return true;
    return m_pParent && m_pParent->FindFont(hFont);
}

bool CResourceCache::FindFont(LPCWSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic)
{
    if (GetFontIndex(pStrFontName, nSize, bBold, bUnderline, bItalic) >= 0)
        return true;
    return m_pParent && m_pParent->FindFont(pStrFontName, nSize, bBold, bUnderline, bItalic);
}

int CResourceCache::GetFontIndex(HFONT hFont)
{
    for (int i = 0; i < m_aCustomFonts.GetSize(); ++i) {
        if (static_cast<TFontInfo*>(m_aCustomFonts[i])->hFont == hFont)
            return i;
    }
    return -1;
}

// A linear scan that returns the first match, so among duplicate descriptions the lowest index
// wins. A null name is compared as empty text.
int CResourceCache::GetFontIndex(LPCWSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic)
{
    for (int i = 0; i < m_aCustomFonts.GetSize(); ++i) {
        auto* pFontInfo = static_cast<TFontInfo*>(m_aCustomFonts[i]);
        if (pFontInfo->sFontName == (pStrFontName ? pStrFontName : L"") && pFontInfo->iSize == nSize &&
            pFontInfo->bBold == bBold && pFontInfo->bUnderline == bUnderline && pFontInfo->bItalic == bItalic)
            return i;
    }
    return -1;
}

// Removes only from this cache, never from a parent.
bool CResourceCache::RemoveFont(HFONT hFont)
{
    int index = GetFontIndex(hFont);
    return index >= 0 && RemoveFontAt(index);
}

// The GDI font and its record are freed before the slot is removed. A null record from GetAt
// returns false without changing the array.
bool CResourceCache::RemoveFontAt(int index)
{
    auto* pFontInfo = static_cast<TFontInfo*>(m_aCustomFonts.GetAt(index));
    if (!pFontInfo)
        return false;
    DeleteObject(pFontInfo->hFont);
    delete pFontInfo;
    return m_aCustomFonts.Remove(index);
}

// Every HFONT handed out by AddFont, AddFontAt or GetFont for these fonts becomes invalid here.
void CResourceCache::RemoveAllFonts()
{
    for (int i = 0; i < m_aCustomFonts.GetSize(); ++i) {
        auto* pFontInfo = static_cast<TFontInfo*>(m_aCustomFonts[i]);
        DeleteObject(pFontInfo->hFont);
        delete pFontInfo;
    }
    m_aCustomFonts.Empty();
}

TFontInfo* CResourceCache::GetFontInfo(int index)
{
    if (index < 0 || index >= m_aCustomFonts.GetSize())
        return GetDefaultFontInfo();
    auto* pFontInfo = static_cast<TFontInfo*>(m_aCustomFonts[index]);
    MeasureFont(pFontInfo);
    return pFontInfo;
}

// Looks in this cache, then in its parents. If none has the handle, the answer is this cache's
// default info, which itself comes from the root cache.
TFontInfo* CResourceCache::GetFontInfo(HFONT hFont)
{
    int index = GetFontIndex(hFont);
    if (index >= 0)
        return GetFontInfo(index);
    if (m_pParent)
        return m_pParent->GetFontInfo(hFont);
    return GetDefaultFontInfo();
}

} // namespace SkinUI
