// The cache's life, its parent, its default colours and its default
// attribute lists.
#include "SkinUI/render/ResourceCache.h"

namespace SkinUI {

CResourceCache::CResourceCache()
    : m_pParent(nullptr),
      m_hDcMeasure(nullptr),
      m_dwDefaultDisabledColor(0xFFA7A6AA),
      // Blue 1 rather than pure black.
      m_dwDefaultFontColor(0xFF000001),
      m_dwDefaultLinkFontColor(0xFF0000FF),
      m_dwDefaultLinkHoverFontColor(0xFFD3215F),
      m_dwDefaultSelectedBkColor(0xFFBAE4FF)
{
    InitDefaultFont();
}

CResourceCache::~CResourceCache()
{
    RemoveAll();
}

void CResourceCache::RemoveAll()
{
    // The default font reference is released first, and the raw handle is nulled so that
    // m_DefaultFontInfo holds no handle to a released font.
    m_pDefaultFont.reset();
    m_DefaultFontInfo.hFont = nullptr;
    RemoveAllFonts();
    RemoveAllImages();
    RemoveAllDefaultAttributeList();
}

// A null pParent skips the loop and clears the parent. If B already uses A as parent,
// A.UseParent(B) walks B, then A, meets itself and refuses.
bool CResourceCache::UseParent(CResourceCache* pParent)
{
    // A cache may not become its own ancestor.
    for (CResourceCache* parent = pParent; parent; parent = parent->GetParent()) {
        if (parent == this)
            return false;
    }
    m_pParent = pParent;
    return true;
}

DWORD CResourceCache::GetDefaultDisabledColor() const
{
    // While a parent is set, the first cache up the chain without a parent answers. This cache's
    // own colour is not read, even after a setter has changed it.
    return m_pParent ? m_pParent->GetDefaultDisabledColor() : m_dwDefaultDisabledColor;
}

DWORD CResourceCache::GetDefaultFontColor() const
{
    return m_pParent ? m_pParent->GetDefaultFontColor() : m_dwDefaultFontColor;
}

DWORD CResourceCache::GetDefaultLinkFontColor() const
{
    return m_pParent ? m_pParent->GetDefaultLinkFontColor() : m_dwDefaultLinkFontColor;
}

DWORD CResourceCache::GetDefaultLinkHoverFontColor() const
{
    return m_pParent ? m_pParent->GetDefaultLinkHoverFontColor() : m_dwDefaultLinkHoverFontColor;
}

DWORD CResourceCache::GetDefaultSelectedBkColor() const
{
    return m_pParent ? m_pParent->GetDefaultSelectedBkColor() : m_dwDefaultSelectedBkColor;
}

void CResourceCache::AddDefaultAttributeList(LPCWSTR pStrControlName, LPCWSTR pStrControlAttrList)
{
    // Null arguments and a tag that already has a list are ignored, so the first list stays. The
    // list is stored as a new CSkinString, which is deleted again if Insert fails.
    if (!pStrControlName || !pStrControlAttrList || m_DefaultAttrHash.Find(pStrControlName))
        return;
    auto* pList = new CSkinString(pStrControlAttrList);
    if (!m_DefaultAttrHash.Insert(pStrControlName, pList))
        delete pList;
}

LPCWSTR CResourceCache::GetDefaultAttributeList(LPCWSTR pStrControlName) const
{
    auto* pList = static_cast<CSkinString*>(m_DefaultAttrHash.Find(pStrControlName));
    if (pList)
        return pList->GetData();
    // Unlike the colours, this cache's own list comes first, and the parent is asked only when
    // this cache has none.
    return m_pParent ? m_pParent->GetDefaultAttributeList(pStrControlName) : nullptr;
}

bool CResourceCache::RemoveDefaultAttributeList(LPCWSTR pStrControlName)
{
    // Only this cache's map is searched, so a parent's list is never removed here.
    auto* pList = static_cast<CSkinString*>(m_DefaultAttrHash.Find(pStrControlName));
    if (!pList)
        return false;
    delete pList;
    return m_DefaultAttrHash.Remove(pStrControlName);
}

void CResourceCache::RemoveAllDefaultAttributeList()
{
    // Each list was allocated by AddDefaultAttributeList, so it is deleted here before the map's
    // entries are cleared.
    for (int i = 0; i < m_DefaultAttrHash.GetSize(); ++i) {
        LPCWSTR key = m_DefaultAttrHash.GetAt(i);
        if (key)
            delete static_cast<CSkinString*>(m_DefaultAttrHash.Find(key, false));
    }
    m_DefaultAttrHash.RemoveAll();
}

} // namespace SkinUI
