// The parse of a skin document: one walk over the text that rewrites it in
// place and fills the document's element array. It runs on wide text or on
// UTF-8 bytes (see MarkupText.h); offsets in the element array count units
// of the text it ran on.
#pragma once

#include "SkinUI/core/Markup.h"

namespace SkinUI {

template <typename Char>
class CMarkupParser {
public:
    enum class Result {
        Parsed,
        Failed,
        // UTF-8 only: the document needs a character longer than one byte
        // overwritten, which the byte form cannot do in place; parse the
        // wide form instead.
        NeedsWideText,
    };

    CMarkupParser(CMarkup& document, Char* pstrText);
    Result Parse();

private:
    enum class ListStep { Continue, Done, Failed };

    ListStep LeaveList(Char*& pstr, ULONG& iParent, ULONG& iLast);
    // The parse's result once the list walk has ended.
    static Result Outcome(ListStep step);
    Result ParseAttributes(Char*& pstrTag);
    // Inlined into its callers: it runs for every value and text, and its
    // position argument must stay in a register.
    [[gnu::always_inline]] inline Char* ParseData(Char*& pstr, Char cEnd);
    Result Fail(LPCWSTR pstrError, const Char* pstrLocation);
    // The array moves as it grows, so elements are always reached through it.
    CMarkup::tagXMLELEMENT& ElementAt(ULONG index) { return m_document.m_pElements[index]; }
    ULONG OffsetOf(const Char* pstr) const { return static_cast<ULONG>(pstr - m_pstrText); }

    CMarkup& m_document;
    Char* m_pstrText;
    bool m_bCollapseSpaces;
};

extern template class CMarkupParser<WCHAR>;
extern template class CMarkupParser<char>;

} // namespace SkinUI
