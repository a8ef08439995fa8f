// The parse walks the text once and rewrites it in place: the characters
// that end names and values become terminators, entity references are
// decoded by compacting the text, and the gaps this leaves are filled with
// spaces so that the rest of the text still reads as it did. Nesting is
// followed through the parent links of the element array rather than by
// recursion, so a deeply nested document cannot exhaust the stack.
#include "SkinUI/core/src/MarkupParser.h"

#include "SkinUI/core/src/MarkupText.h"

#include <cassert>

namespace SkinUI {

namespace {

template <typename Char>
inline void SkipWhitespace(Char*& pstr)
{
    pstr = MarkupCharacters::SkipWhitespace(pstr);
}

// The same where a longer run is likely: between tags, where documents are
// indented.
template <typename Char>
inline void SkipIndentation(Char*& pstr)
{
    pstr = MarkupText<Char>::SkipWhitespaceRun(pstr);
}

// Whether the text at pstr begins with the ASCII text, which holds no
// terminator; the comparison stops at the first difference, so it never
// reads past the end of the text.
template <typename Char>
inline bool StartsWith(const Char* pstr, const char* ascii, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        if (pstr[i] != static_cast<Char>(ascii[i]))
            return false;
    }
    return true;
}

struct Entity {
    const char* text; // the name and its semicolon
    size_t length;
    char ch;
};

constexpr Entity kEntities[] = {
    {"amp;", 4, '&'}, {"lt;", 3, '<'}, {"gt;", 3, '>'}, {"quot;", 5, '"'}, {"apos;", 5, '\''},
};

// Decodes the entity after an '&' (already stepped over) into dest. An
// unknown name leaves a literal '&' and its characters are read as data.
template <typename Char>
inline void DecodeEntity(Char*& pstr, Char*& dest)
{
    for (const Entity& entity : kEntities) {
        if (StartsWith(pstr, entity.text, entity.length)) {
            *dest++ = static_cast<Char>(entity.ch);
            pstr += entity.length;
            return;
        }
    }
    *dest++ = static_cast<Char>('&');
}

} // namespace

// Copies character data up to cEnd onto itself, decoding entities, and
// returns the end of the copied text. The source stops at cEnd or at the end
// of the document; what lies between the two ends becomes spaces.
template <typename Char>
inline Char* CMarkupParser<Char>::ParseData(Char*& pstr, Char cEnd)
{
    Char* pstrDest = pstr;
    for (;;) {
        // Plain characters are copied as a run; until the first entity the
        // destination is the source itself and nothing moves.
        Char* pstrStop = MarkupText<Char>::FindDataStop(pstr, cEnd, m_bCollapseSpaces);
        size_t cchRun = static_cast<size_t>(pstrStop - pstr);
        if (pstrDest != pstr)
            memmove(pstrDest, pstr, cchRun * sizeof(Char));
        pstrDest += cchRun;
        pstr = pstrStop;
        if (*pstr == 0 || *pstr == cEnd)
            break;
        if (*pstr == '&') {
            while (*pstr == '&') {
                ++pstr;
                DecodeEntity(pstr, pstrDest);
            }
            if (*pstr == cEnd)
                break;
        } else {
            assert(m_bCollapseSpaces && *pstr == ' ');
            *pstrDest++ = *pstr++;
            SkipWhitespace(pstr);
        }
    }
    for (Char* pstrFill = pstrDest + 1; pstrFill < pstr; ++pstrFill)
        *pstrFill = ' ';
    return pstrDest;
}

template <typename Char>
CMarkupParser<Char>::CMarkupParser(CMarkup& document, Char* pstrText)
    : m_document(document), m_pstrText(pstrText), m_bCollapseSpaces(!document.m_bPreserveWhitespace)
{
}

template <typename Char>
typename CMarkupParser<Char>::Result CMarkupParser<Char>::Fail(LPCWSTR pstrError, const Char* pstrLocation)
{
    m_document.FailedAt(pstrError, pstrLocation);
    return Result::Failed;
}

template <typename Char>
typename CMarkupParser<Char>::Result CMarkupParser<Char>::Outcome(ListStep step)
{
    assert(step != ListStep::Continue);
    return step == ListStep::Done ? Result::Parsed : Result::Failed;
}

template <typename Char>
typename CMarkupParser<Char>::Result CMarkupParser<Char>::Parse()
{
    using Text = MarkupText<Char>;
    ULONG placeholder;
    if (!m_document.ReserveElement(&placeholder)) {
        m_document.Failed(L"Out of memory");
        return Result::Failed;
    }
    assert(placeholder == 0);
    ElementAt(0) = CMarkup::tagXMLELEMENT{0, 0, 0, 0, 0};
    m_document.m_szErrorMsg[0] = L'\0';
    m_document.m_szErrorXML[0] = L'\0';

    Char* pstr = m_pstrText;
    // The list being read: the element it lies in (0 at the top level) and
    // the last element made in it so far.
    ULONG iParent = 0;
    ULONG iLast = 0;
    SkipIndentation(pstr);
    for (;;) {
        // Pass: the end of a list. At the top level, or directly inside the
        // root, the document may simply end.
        if (*pstr == 0 && iParent <= 1) {
            if (ListStep step = LeaveList(pstr, iParent, iLast); step != ListStep::Continue)
                return Outcome(step);
            continue;
        }
        SkipIndentation(pstr);
        if (*pstr != '<')
            return Fail(L"Expected start tag", pstr);
        if (pstr[1] == '/') {
            if (ListStep step = LeaveList(pstr, iParent, iLast); step != ListStep::Continue)
                return Outcome(step);
            continue;
        }
        *pstr++ = 0;
        SkipWhitespace(pstr);

        // Pass: comments and declarations make no element.
        if (*pstr == '!' || *pstr == '?') {
            Char chEnd = *pstr == '!' ? '-' : '?';
            while (*pstr != 0 && !(pstr[0] == chEnd && pstr[1] == '>'))
                ++pstr;
            if (*pstr != 0)
                pstr += 2;
            SkipIndentation(pstr);
            continue;
        }
        SkipWhitespace(pstr);

        // Pass: the start tag makes a new element, linked into its list.
        ULONG iPos;
        if (!m_document.ReserveElement(&iPos))
            return Fail(L"Out of memory", pstr);
        ElementAt(iPos) = CMarkup::tagXMLELEMENT{OffsetOf(pstr), 0, 0, iParent, 0};
        if (iLast > 0)
            ElementAt(iLast).iNext = iPos;
        else if (iParent > 0)
            ElementAt(iParent).iChild = iPos;
        Char* pstrNameEnd = Text::SkipIdentifier(pstr);
        pstr = pstrNameEnd;
        if (*pstr == 0)
            return Fail(L"Error parsing element name", pstr);
        Result attributes = ParseAttributes(pstr);
        if (attributes != Result::Parsed)
            return attributes;
        SkipWhitespace(pstr);
        if (pstr[0] == '/' && pstr[1] == '>') {
            ElementAt(iPos).iData = OffsetOf(pstr);
            *pstr = 0;
            pstr += 2;
        } else {
            if (*pstr != '>')
                return Fail(L"Expected start-tag closing", pstr);
            ++pstr;
            ElementAt(iPos).iData = OffsetOf(pstr);
            Char* pstrDataEnd = ParseData(pstr, '<');
            if (*pstr == 0 && iParent <= 1) {
                // An element at this level may stay open at the end of the
                // document; its name and text still end where they end.
                *pstrDataEnd = 0;
                *pstrNameEnd = 0;
                if (ListStep step = LeaveList(pstr, iParent, iLast); step != ListStep::Continue)
                    return Outcome(step);
                continue;
            }
            if (*pstr != '<')
                return Fail(L"Expected end-tag start", pstr);
            // The text ends where its compacted characters end; when nothing
            // was compacted that is the '<', which the next step overwrites.
            if (pstrDataEnd < pstr)
                *pstrDataEnd = 0;
            iParent = iPos;
            iLast = 0;
            if (pstr[1] != '/') {
                // Pass: descend into the element's children.
                SkipWhitespace(pstr);
                continue;
            }
            if (ListStep step = LeaveList(pstr, iParent, iLast); step != ListStep::Continue)
                return Outcome(step);
            continue;
        }
        *pstrNameEnd = 0;
        SkipIndentation(pstr);
        iLast = iPos;
    }
}

// Ends the list inside iParent: reads the parent's closing tag when one
// follows, then goes on with the list the parent itself lies in.
template <typename Char>
typename CMarkupParser<Char>::ListStep CMarkupParser<Char>::LeaveList(Char*& pstr, ULONG& iParent, ULONG& iLast)
{
    if (iParent == 0)
        return ListStep::Done;
    ULONG iPos = iParent;
    Char* pstrName = m_pstrText + ElementAt(iPos).iStart;
    size_t cchName = static_cast<size_t>(MarkupText<Char>::SkipIdentifier(pstrName) - pstrName);
    if (pstr[0] == '<' && pstr[1] == '/') {
        *pstr = 0;
        pstr += 2;
        SkipWhitespace(pstr);
        // Names hold no terminator, so the comparison stops in the text.
        for (size_t i = 0; i < cchName; ++i) {
            if (pstr[i] != pstrName[i]) {
                Fail(L"Unmatched closing tag", pstr);
                return ListStep::Failed;
            }
        }
        pstr += cchName;
        SkipWhitespace(pstr);
        Char ch = *pstr;
        if (ch != 0)
            pstr = MarkupText<Char>::StepOver(pstr);
        if (ch != '>') {
            Fail(L"Unmatched closing tag", pstr);
            return ListStep::Failed;
        }
    }
    pstrName[cchName] = 0;
    SkipIndentation(pstr);
    iLast = iPos;
    iParent = ElementAt(iPos).iParent;
    return ListStep::Continue;
}

template <typename Char>
typename CMarkupParser<Char>::Result CMarkupParser<Char>::ParseAttributes(Char*& pstrTag)
{
    // The walk runs on a local position, so that it can stay in a register;
    // the caller's position is updated on every way out.
    Char* pstr = pstrTag;
    auto fail = [&](LPCWSTR pstrError) {
        pstrTag = pstr;
        return Fail(pstrError, pstr);
    };
    if (*pstr == '>' || (pstr[0] == '/' && pstr[1] == '>'))
        return Result::Parsed;
    // The character that ends the name becomes its terminator.
    if (!MarkupText<Char>::IsSingleUnit(pstr))
        return Result::NeedsWideText;
    *pstr++ = 0;
    SkipWhitespace(pstr);
    while (*pstr != 0 && *pstr != '>' && *pstr != '/') {
        // Pass: most attributes are read in one step, which writes the same
        // two terminators the walk below writes for them.
        size_t ichNameEnd = 0;
        size_t ichValueEnd = 0;
        if (MarkupText<Char>::MatchPlainAttribute(pstr, m_bCollapseSpaces, ichNameEnd, ichValueEnd)) {
            pstr[ichNameEnd] = 0;
            pstr[ichValueEnd] = 0;
            pstr += ichValueEnd + 1;
            SkipWhitespace(pstr);
            continue;
        }
        Char* pstrNameEnd = MarkupText<Char>::SkipIdentifier(pstr);
        pstr = pstrNameEnd;
        SkipWhitespace(pstr);
        if (*pstr != '=')
            return fail(L"Error while parsing attributes");
        *pstr = ' ';
        *pstrNameEnd = 0;
        ++pstr;
        SkipWhitespace(pstr);
        if (*pstr != '"')
            return fail(L"Expected attribute value");
        ++pstr;
        Char* pstrValueEnd = ParseData(pstr, '"');
        if (*pstr == 0)
            return fail(L"Error while parsing attribute string");
        *pstrValueEnd = 0;
        if (pstrValueEnd != pstr)
            *pstr = ' ';
        ++pstr;
        SkipWhitespace(pstr);
    }
    pstrTag = pstr;
    return Result::Parsed;
}

template class CMarkupParser<WCHAR>;
template class CMarkupParser<char>;

} // namespace SkinUI
