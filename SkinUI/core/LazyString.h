// A text that most owners never set: one pointer until it is first given
// characters, then a CSkinString of its own, kept until the owner goes. An
// unset text reads as the empty string.
//
// A reference taken from Get stays valid as long as the owner lives; taken
// before the first text was set, it is the shared empty string and does not
// follow later changes.
#pragma once

#include "SkinUI/core/SkinString.h"

namespace SkinUI {

class CLazyString {
public:
    CLazyString() = default;
    ~CLazyString() { delete m_pString; }
    CLazyString(const CLazyString&) = delete;
    CLazyString& operator=(const CLazyString&) = delete;

    const CSkinString& Get() const { return m_pString ? *m_pString : Empty(); }
    operator const CSkinString&() const { return Get(); }
    operator LPCWSTR() const { return Get(); }
    LPCWSTR GetData() const { return Get().GetData(); }
    bool IsEmpty() const { return !m_pString || m_pString->IsEmpty(); }
    int GetLength() const { return m_pString ? m_pString->GetLength() : 0; }
    bool operator==(LPCWSTR text) const { return Get() == text; }
    bool operator!=(LPCWSTR text) const { return Get() != text; }

    // A null text counts as the empty text.
    CLazyString& operator=(LPCWSTR text);
    CLazyString& operator=(const CSkinString& text) { return *this = text.GetData(); }

private:
    static const CSkinString& Empty();

    CSkinString* m_pString = nullptr;
};

} // namespace SkinUI
