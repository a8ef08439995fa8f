#include "SkinUI/core/TextArray.h"

#include <algorithm>
#include <cassert>
#include <cwchar>
#include <new>

namespace SkinUI {

namespace {

// Where a block's characters start, after its count and offsets.
LPWSTR Characters(int* pBlock)
{
    return reinterpret_cast<LPWSTR>(pBlock + 1 + pBlock[0]);
}

} // namespace

CTextArray::~CTextArray()
{
    ::operator delete(m_pBlock);
}

int CTextArray::GetCount() const
{
    return m_pBlock ? m_pBlock[0] : 0;
}

LPCWSTR CTextArray::GetAt(int iIndex) const
{
    if (iIndex < 0 || iIndex >= GetCount())
        return nullptr;
    const int nOffset = m_pBlock[1 + iIndex];
    return nOffset < 0 ? nullptr : Characters(m_pBlock) + nOffset;
}

bool CTextArray::SetAt(int iIndex, LPCWSTR pstrText)
{
    if (iIndex < 0)
        return false;
    if (pstrText && !*pstrText)
        pstrText = nullptr;
    const LPCWSTR pstrOld = GetAt(iIndex);
    if (pstrOld == pstrText || (pstrOld && pstrText && wcscmp(pstrOld, pstrText) == 0))
        return false;

    // Pass 1: the texts of the new block and their characters. The slot
    // count grows to the index and shrinks past trailing empty slots.
    const int nOldCount = GetCount();
    int nCount = std::max(nOldCount, iIndex + 1);
    auto textOf = [&](int i) { return i == iIndex ? pstrText : GetAt(i); };
    while (nCount > 0 && !textOf(nCount - 1))
        --nCount;
    size_t nChars = 0;
    for (int i = 0; i < nCount; ++i)
        if (LPCWSTR pstr = textOf(i))
            nChars += wcslen(pstr) + 1;

    // Pass 2: the new block, copied from the texts, which may lie in the
    // old block (or even be this slot's old text), so the old block goes
    // last.
    int* pBlock = nullptr;
    if (nCount > 0) {
        pBlock = static_cast<int*>(::operator new(sizeof(int) * (1 + nCount) + sizeof(WCHAR) * nChars));
        pBlock[0] = nCount;
        LPWSTR pstrNext = Characters(pBlock);
        for (int i = 0; i < nCount; ++i) {
            LPCWSTR pstr = textOf(i);
            if (!pstr) {
                pBlock[1 + i] = -1;
                continue;
            }
            const size_t nLength = wcslen(pstr);
            pBlock[1 + i] = static_cast<int>(pstrNext - Characters(pBlock));
            wmemcpy(pstrNext, pstr, nLength + 1);
            pstrNext += nLength + 1;
        }
        assert(static_cast<size_t>(pstrNext - Characters(pBlock)) == nChars);
    }
    ::operator delete(m_pBlock);
    m_pBlock = pBlock;
    return true;
}

} // namespace SkinUI
