/*
 * Turns an image description into the parts a control paints with, and attaches the cached image
 * on demand. SetAttributeString resets every part and keeps the whole text as both description and
 * image name. ModifyAttribute then overwrites parts from key='value' items, so a bare name
 * survives as the image name. LoadImageW later asks the resource cache for that name once and fits
 * the source rectangle to the image.
 */
#include "SkinUI/render/ImageAttribute.h"

#include "SkinUI/render/ResourceCache.h"

#include <cwchar>

namespace SkinUI {

namespace {

inline bool IsWhitespace(WCHAR ch)
{
    // Every control character and the space count, but the terminator does not, so skipping
    // whitespace always stops at the end of the text.
    return ch > 0 && ch <= 32;
}

// Four decimal numbers, each read one character after the end of the one
// before, so exactly one separator stands between them. Missing numbers
// read as 0.
RECT ParseRect(LPCWSTR pstrValue)
{
    LONG parts[4] = {};
    LPWSTR pstr = const_cast<LPWSTR>(pstrValue);
    for (int i = 0; i < 4; ++i) {
        // wcstol leaves pstr where the digits ended, or unmoved when none follow. So "1,,3,4"
        // reads 1, then 0 at the empty slot, then 3 and 4, giving {1,0,3,4}.
        parts[i] = static_cast<LONG>(wcstol(pstr, &pstr, 10));
        // Stepping over the separator never passes the terminator.
        if (*pstr)
            ++pstr;
    }
    return RECT{parts[0], parts[1], parts[2], parts[3]};
}

} // namespace

CImageAttribute::CImageAttribute()
{
    Clear();
}

CImageAttribute::CImageAttribute(const CImageAttribute& image)
{
    Clear();
    *this = image;
}

const CImageAttribute& CImageAttribute::operator=(const CImageAttribute& image)
{
    if (this == &image)
        return *this;
    m_sImageAttribute = image.m_sImageAttribute;
    m_sImage = image.m_sImage;
    m_sResType = image.m_sResType;
    // Only the pointer is copied, so both attributes refer to one cached image.
    m_imageInfo = image.m_imageInfo;
    m_bLoadSuccess = image.m_bLoadSuccess;
    m_rcDest = image.m_rcDest;
    m_rcSource = image.m_rcSource;
    m_rcCorner = image.m_rcCorner;
    m_bFade = image.m_bFade;
    m_dwMask = image.m_dwMask;
    m_bHole = image.m_bHole;
    m_bTiledX = image.m_bTiledX;
    m_bTiledY = image.m_bTiledY;
    return *this;
}

const CImageAttribute& CImageAttribute::operator=(const CSkinString& pStrImage)
{
    SetAttributeString(pStrImage);
    return *this;
}

const CImageAttribute& CImageAttribute::operator=(LPCWSTR pStrImage)
{
    SetAttributeString(pStrImage);
    return *this;
}

CImageAttribute::~CImageAttribute() = default;

void CImageAttribute::Clear()
{
    m_sImageAttribute.Empty();
    m_sImage.Empty();
    m_sResType.Empty();
    m_imageInfo = nullptr;
    // True means no load has failed yet; only a failed cache lookup in LoadImageW sets it false.
    m_bLoadSuccess = true;
    m_rcDest = RECT{0, 0, 0, 0};
    m_rcSource = RECT{0, 0, 0, 0};
    m_rcCorner = RECT{0, 0, 0, 0};
    m_bFade = 0xFF;
    m_dwMask = 0;
    m_bHole = false;
    m_bTiledX = false;
    m_bTiledY = false;
}

void CImageAttribute::SetAttributeString(LPCWSTR pStrImageAttri)
{
    // A null text compares as empty. The same text keeps the earlier image and load result.
    if (m_sImageAttribute == (pStrImageAttri ? pStrImageAttri : L""))
        return;
    Clear();
    m_sImageAttribute = pStrImageAttri;
    // The whole text stands as the image name until a file or res item replaces it; that is how a
    // bare name works.
    m_sImage = m_sImageAttribute;
    ModifyAttribute(pStrImageAttri);
}

void CImageAttribute::ModifyAttribute(LPCWSTR pStrModify)
{
    if (!pStrModify)
        return;
    CSkinString sItem;
    CSkinString sValue;
    LPCWSTR pstr = pStrModify;
    while (*pstr != L'\0') {
        // Pass: the key, up to '=' or whitespace.
        sItem.Empty();
        sValue.Empty();
        while (IsWhitespace(*pstr))
            ++pstr;
        while (*pstr != L'\0' && *pstr != L'=' && !IsWhitespace(*pstr))
            sItem += *pstr++;
        while (IsWhitespace(*pstr))
            ++pstr;
        // A bare name ends here, since what follows its characters is the terminator, not '='.
        if (*pstr++ != L'=')
            break;
        while (IsWhitespace(*pstr))
            ++pstr;
        // Pass: the value, between single quotes.
        if (*pstr++ != L'\'')
            break;
        while (*pstr != L'\0' && *pstr != L'\'')
            sValue += *pstr++;
        // An unclosed quote stops parsing before the item is applied.
        if (*pstr++ != L'\'')
            break;

        // Pass: apply the item.
        if (!sValue.IsEmpty()) {
            if (sItem == L"file" || sItem == L"res") {
                m_sImage = sValue;
            } else if (sItem == L"restype") {
                m_sResType = sValue;
            } else if (sItem == L"dest") {
                m_rcDest = ParseRect(sValue);
            } else if (sItem == L"source") {
                m_rcSource = ParseRect(sValue);
            } else if (sItem == L"corner") {
                m_rcCorner = ParseRect(sValue);
            } else if (sItem == L"mask") {
                LPCWSTR pstrMask = sValue;
                if (*pstrMask == L'#')
                    ++pstrMask;
                // Base 16 with the '#' skipped: '#FF00FF' gives 0xFF00FF.
                m_dwMask = static_cast<DWORD>(wcstoul(pstrMask, nullptr, 16));
            } else if (sItem == L"fade") {
                // Only the low byte is kept: 300 stores 44.
                m_bFade = static_cast<BYTE>(wcstol(sValue, nullptr, 10));
            } else if (sItem == L"hole") {
                m_bHole = sValue == L"true";
            } else if (sItem == L"xtiled") {
                m_bTiledX = sValue == L"true";
            } else if (sItem == L"ytiled") {
                m_bTiledY = sValue == L"true";
            }
        }
        // Items are separated by exactly one space.
        if (*pstr++ != L' ')
            break;
    }
}

bool CImageAttribute::LoadImageW(CResourceCache* pResources)
{
    if (m_imageInfo)
        return true;
    if (!m_bLoadSuccess || !pResources)
        return false;
    m_imageInfo = pResources->GetImageEx(m_sImage, m_sResType.IsEmpty() ? nullptr : m_sResType.GetData(), m_dwMask);
    if (!m_imageInfo) {
        m_bLoadSuccess = false;
        return false;
    }
    // An all-zero source means the whole image: for a 40x20 image it becomes 0,0,40,20.
    if (m_rcSource.left == 0 && m_rcSource.right == 0 && m_rcSource.top == 0 && m_rcSource.bottom == 0) {
        m_rcSource.right = m_imageInfo->nX;
        m_rcSource.bottom = m_imageInfo->nY;
    }
    // Only right and bottom are cut to the image's size: a source of 0,0,50,50 on a 40x20 image
    // becomes 0,0,40,20.
    if (m_rcSource.right > m_imageInfo->nX)
        m_rcSource.right = m_imageInfo->nX;
    if (m_rcSource.bottom > m_imageInfo->nY)
        m_rcSource.bottom = m_imageInfo->nY;
    return true;
}

} // namespace SkinUI
