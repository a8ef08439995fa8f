/*
 * Assigning null or empty text to an unset string leaves it unallocated. Once allocated, the
 * string is kept and only reassigned.
 */
#include "SkinUI/core/LazyString.h"

namespace SkinUI {

CLazyString& CLazyString::operator=(LPCWSTR text)
{
    if (!m_pString) {
        if (!text || !*text)
            return *this;
        m_pString = new CSkinString;
    }
    m_pString->Assign(text);
    return *this;
}

const CSkinString& CLazyString::Empty()
{
    static const CSkinString empty;
    return empty;
}

} // namespace SkinUI
