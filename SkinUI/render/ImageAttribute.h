// One image slot of a control: the image description string, its parsed
// parts, and the cached image once it is loaded.
//
// A description is a bare image name, or items key='value' separated by one
// space: file or res (the name), restype, dest, source and corner (four
// integers), mask (hexadecimal, optional '#'), fade (0..255), and hole,
// xtiled and ytiled (true when the value is "true").
#pragma once

#include "SkinUI/core/SkinString.h"
#include "SkinUI/render/ImageInfo.h"

#include <windows.h>

namespace SkinUI {

class CResourceCache;

class CImageAttribute {
public:
    CImageAttribute();
    CImageAttribute(const CImageAttribute& image);
    const CImageAttribute& operator=(const CImageAttribute& image);
    const CImageAttribute& operator=(const CSkinString& pStrImage);
    const CImageAttribute& operator=(LPCWSTR pStrImage);
    virtual ~CImageAttribute();

    // Resets every part and parses the text, unless it is the description
    // already held.
    void SetAttributeString(LPCWSTR pStrImageAttri);
    // Parses the text over the current parts without resetting them.
    void ModifyAttribute(LPCWSTR pStrModify);
    CSkinString GetAttributeString() const { return m_sImageAttribute; }
    operator LPCWSTR() const { return m_sImageAttribute; }
    bool operator==(LPCWSTR pStrImage) const { return m_sImageAttribute == pStrImage; }

    // Attaches the cached image, loading it into the cache once; a failure
    // is remembered until the description changes.
    bool LoadImageW(CResourceCache* pResources);
    bool IsLoadSuccess() const { return !m_sImageAttribute.IsEmpty() && m_bLoadSuccess; }

    CSkinString m_sImageAttribute;
    CSkinString m_sImage;
    CSkinString m_sResType;
    const TImageInfo* m_imageInfo;
    bool m_bLoadSuccess;
    RECT m_rcDest;
    RECT m_rcSource;
    RECT m_rcCorner;
    BYTE m_bFade;
    DWORD m_dwMask;
    bool m_bHole;
    bool m_bTiledX;
    bool m_bTiledY;

private:
    void Clear();
};

} // namespace SkinUI
