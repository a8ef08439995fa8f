/*
 * Lays out and draws a small tag markup (links, bold, italic, underline, colours, fonts, images,
 * paragraphs, raw text) in a rectangle through GDI, or only measures it when DT_CALCRECT is set.
 * Run walks the text token by token. Each line is first laid out in a measuring pass that finds
 * its height, link rectangles and alignment shift. When drawing, the state saved by SaveLineStart
 * is restored and the same line is replayed in a drawing pass. Font, colour and spacing stacks,
 * the raw, selected and link flags and the link index are the state that replay must reproduce, so
 * each step changes them the same way in both passes; GetExtent reports the area used once Run is
 * done.
 */
#include "SkinUI/render/src/HtmlTextLayout.h"

#include "SkinUI/core/AttributeValue.h"
#include "SkinUI/render/ImageAttribute.h"
#include "SkinUI/render/RenderEngine.h"
#include "SkinUI/render/ResourceCache.h"

#include <cassert>
#include <cwchar>
#include <cwctype>
#include <string>

namespace SkinUI {

namespace {

// Swaps the low and high colour bytes and drops the top byte: 0xFF112233 gives a COLORREF whose
// red is 0x11 and blue 0x33.
inline COLORREF GdiColor(DWORD color)
{
    return RGB(GetBValue(color), GetGValue(color), GetRValue(color));
}

inline bool IsAsciiLetter(WCHAR ch)
{
    return (ch >= L'a' && ch <= L'z') || (ch >= L'A' && ch <= L'Z');
}

// Positions and heights are held within this range, so that no tag's
// number, however large, overflows the arithmetic of a line.
constexpr long long kMaxCoordinate = 1 << 28;

// Limits a 64-bit value to plus or minus 2^28 before narrowing it to int, so two clamped values
// can still be added in int without overflow.
int ClampCoordinate(long long value)
{
    if (value > kMaxCoordinate)
        return static_cast<int>(kMaxCoordinate);
    if (value < -kMaxCoordinate)
        return static_cast<int>(-kMaxCoordinate);
    return static_cast<int>(value);
}

inline bool IsBlank(WCHAR ch)
{
    return ch == L' ' || ch == L'\t';
}

// A decimal number of a tag's argument; nothing numeric gives 0. Numbers
// past the range of int are held at its ends.
int ReadInt(LPCWSTR& p, LPCWSTR end)
{
    // Leading blanks are skipped so that several numbers can be read one after another from the
    // same pointer, as the image tag does with its count and index.
    while (p < end && IsBlank(*p))
        ++p;
    bool negative = false;
    if (p < end && (*p == L'-' || *p == L'+')) {
        negative = *p == L'-';
        ++p;
    }
    long long value = 0;
    while (p < end && *p >= L'0' && *p <= L'9') {
        // Digits stop accumulating once the value reaches 0x7FFFFFFF but are still consumed:
        // '99999999999' stops at 9999999999, passes over the last digit and comes back clamped to
        // 268435456.
        if (value < 0x7FFFFFFF)
            value = value * 10 + (*p - L'0');
        ++p;
    }
    return ClampCoordinate(negative ? -value : value);
}

// Whether a word boundary lies before the character at index i of the run:
// after a character that is not an ASCII letter (a space, a digit, any
// Chinese character), or before a space.
bool IsBoundary(LPCWSTR p, int i)
{
    // i must be at least 1 because p[i - 1] is read; the word-break scan runs from the cut point
    // down to 1.
    return !IsAsciiLetter(p[i - 1]) || p[i] == L' ';
}

} // namespace

// The link arrays are used only when both are given and the capacity is positive; otherwise the
// capacity is 0 and every link write below is skipped by its index-against-capacity check. Drawing
// happens unless DT_CALCRECT is set.
CHtmlTextLayout::CHtmlTextLayout(HDC hDC, CResourceCache& resources, const RECT& rc, DWORD dwTextColor,
                                 RECT* prcLinks, CSkinString* sLinks, int nLinkCapacity, UINT uStyle,
                                 POINT ptMouse)
    : m_hDC(hDC),
      m_resources(resources),
      m_rc(rc),
      m_dwTextColor(dwTextColor),
      m_prcLinks(prcLinks),
      m_sLinks(sLinks),
      m_nLinkCapacity(prcLinks && sLinks && nLinkCapacity > 0 ? nLinkCapacity : 0),
      m_uStyle(uStyle),
      m_bDraw((uStyle & DT_CALCRECT) == 0),
      m_bHoverLink(false),
      m_p(nullptr),
      m_pt{rc.left, rc.top},
      m_cyLine(0),
      m_bLineEnd(false),
      m_bDrawPass(false),
      m_xShift(0),
      m_bRaw(false),
      m_bSelected(false),
      m_bInLink(false),
      m_bLinkOpenedOnLine(false),
      m_iLinkIndex(0),
      m_pAppliedFont(nullptr),
      m_cxMaxWidth(rc.left),
      m_cyMaxImageBottom(rc.top),
      m_cyLastLineBottom(rc.top)
{
    // The link under the mouse in the last paint is the hovered one.
    for (int i = 0; i < m_nLinkCapacity; ++i) {
        if (::PtInRect(&m_prcLinks[i], ptMouse)) {
            // The hovered link is matched by its text, so every rectangle of a link split over
            // lines, and any link with the same text, takes the hover colour.
            m_sHoverLink = m_sLinks[i];
            m_bHoverLink = true;
            break;
        }
    }
}

// The bottom is the lower of the last line's bottom and the lowest image; the right edge shrinks
// to the widest x reached and never grows past the given rectangle.
RECT CHtmlTextLayout::GetExtent() const
{
    RECT rc = m_rc;
    rc.bottom = m_cyLastLineBottom > m_cyMaxImageBottom ? m_cyLastLineBottom : m_cyMaxImageBottom;
    if (m_cxMaxWidth < rc.right)
        rc.right = m_cxMaxWidth;
    return rc;
}

// State.

TFontInfo* CHtmlTextLayout::CurrentFont() const
{
    // Falls back to the resource cache's default font when no tag has pushed one; colour and
    // spacing fall back the same way to the base colour and 0.
    return m_fonts.empty() ? m_resources.GetDefaultFontInfo() : m_fonts.back();
}

DWORD CHtmlTextLayout::CurrentColor() const
{
    return m_colors.empty() ? m_dwTextColor : m_colors.back();
}

int CHtmlTextLayout::CurrentSpacing() const
{
    return m_spacing.empty() ? 0 : m_spacing.back();
}

const TEXTMETRICW& CHtmlTextLayout::Metrics(TFontInfo* pFont)
{
    // A font of a cache that had no DC to measure in is measured here once.
    if (pFont->tm.tmHeight == 0) {
        // The old object is put back so the DC keeps the font ApplyFont chose; the result is
        // stored in the font info, so later calls skip the measure.
        HGDIOBJ hOld = ::SelectObject(m_hDC, pFont->hFont);
        ::GetTextMetricsW(m_hDC, &pFont->tm);
        ::SelectObject(m_hDC, hOld);
    }
    return pFont->tm;
}

int CHtmlTextLayout::FontLineHeight(TFontInfo* pFont)
{
    const TEXTMETRICW& tm = Metrics(pFont);
    // Line height is text height plus external leading plus the innermost paragraph spacing, e.g.
    // 16 + 2 + 4 gives 22.
    return ClampCoordinate(static_cast<long long>(tm.tmHeight) + tm.tmExternalLeading + CurrentSpacing());
}

void CHtmlTextLayout::ApplyFont()
{
    TFontInfo* pFont = CurrentFont();
    // Comparing with the last selected font spares a SelectObject; m_pAppliedFont starts null, so
    // the first call always selects.
    if (pFont == m_pAppliedFont)
        return;
    ::SelectObject(m_hDC, pFont->hFont);
    m_pAppliedFont = pFont;
}

void CHtmlTextLayout::ApplyColor()
{
    // Only the drawing mode touches the DC's colour and background mode; measuring leaves them as
    // the caller set them.
    if (m_bDraw)
        ::SetTextColor(m_hDC, GdiColor(CurrentColor()));
}

void CHtmlTextLayout::ApplySelection()
{
    if (m_bDraw)
        ::SetBkMode(m_hDC, m_bSelected ? OPAQUE : TRANSPARENT);
}

void CHtmlTextLayout::PushFont(TFontInfo* pFont)
{
    // A null font from a failed lookup pushes nothing.
    if (!pFont)
        return;
    m_fonts.push_back(pFont);
    ApplyFont();
    // The line is as high as its tallest font; its height is settled by
    // the measuring pass.
    if (!m_bDrawPass) {
        const int cy = FontLineHeight(pFont);
        if (cy > m_cyLine)
            m_cyLine = cy;
    }
}

void CHtmlTextLayout::PopFont()
{
    // The closing font is taken before the pop, so the italic check compares it with the font that
    // applies after it.
    TFontInfo* pOld = CurrentFont();
    if (!m_fonts.empty())
        m_fonts.pop_back();
    TFontInfo* pNew = CurrentFont();
    // Italic text leans over what follows it: leave it half the overhang
    // of a space.
    if (pOld->bItalic && !pNew->bItalic) {
        ABC abc = {};
        if (::GetCharABCWidthsW(m_hDC, L' ', L' ', &abc))
            Advance(abc.abcC / 2);
    }
    ApplyFont();
}

TFontInfo* CHtmlTextLayout::Variant(bool bBold, bool bUnderline, bool bItalic)
{
    TFontInfo* pFont = CurrentFont();
    // Styles already on the current font are kept, so bold inside italic gives a bold italic
    // variant of the same face and size.
    bBold = bBold || pFont->bBold;
    bUnderline = bUnderline || pFont->bUnderline;
    bItalic = bItalic || pFont->bItalic;
    HFONT hFont = m_resources.GetFont(pFont->sFontName, pFont->iSize, bBold, bUnderline, bItalic);
    // A font the cache does not yet hold is added to it; when both calls fail the result is null,
    // which PushFont ignores.
    if (!hFont)
        hFont = m_resources.AddFont(pFont->sFontName, pFont->iSize, bBold, bUnderline, bItalic);
    return hFont ? m_resources.GetFontInfo(hFont) : nullptr;
}

void CHtmlTextLayout::PushColor(DWORD dwColor)
{
    m_colors.push_back(dwColor);
    ApplyColor();
}

void CHtmlTextLayout::PopColor()
{
    // An unmatched close tag pops nothing and the base text colour stays.
    if (!m_colors.empty())
        m_colors.pop_back();
    ApplyColor();
}

// The whole text, line by line.

void CHtmlTextLayout::Run(LPCWSTR pstrText)
{
    m_p = pstrText;
    ApplyFont();
    ApplyColor();
    // The selection background colour is set once here, so the s tag only has to switch the
    // background mode between opaque and transparent.
    if (m_bDraw) {
        ::SetBkMode(m_hDC, TRANSPARENT);
        ::SetBkColor(m_hDC, GdiColor(m_resources.GetDefaultSelectedBkColor()));
    }
    StartLine();

    // The loop goes on after the text ends while a line end is pending, so the last line is still
    // measured and drawn.
    while (*m_p || m_bLineEnd) {
        // A line ends when the pen reaches the right edge or a line feed is next; EndLine then
        // consumes the feed.
        if (!m_bLineEnd && (m_pt.x >= m_rc.right || *m_p == L'\n'))
            m_bLineEnd = true;
        if (m_bLineEnd) {
            if (!EndLine())
                break;
            continue;
        }
        [[maybe_unused]] const LPCWSTR pBefore = m_p;
        NextToken();
        // A token either takes text or ends the line, so every line ends.
        assert(m_p != pBefore || m_bLineEnd);
        // Without the end-of-text case the loop would stop before EndLine, and the last line would
        // be neither drawn nor counted in the extent.
        if (m_pt.x >= m_rc.right || *m_p == L'\n' || *m_p == L'\0')
            m_bLineEnd = true;
    }
}

void CHtmlTextLayout::StartLine()
{
    m_xShift = 0;
    m_bLinkOpenedOnLine = false;
    // The line starts as high as the current font; larger fonts, images and paragraph tags raise
    // it while measuring, and a y tag sets it.
    m_cyLine = FontLineHeight(CurrentFont());
    // A link that goes on from the line before starts a new rectangle.
    if (m_bInLink && m_iLinkIndex < m_nLinkCapacity) {
        m_prcLinks[m_iLinkIndex].left = m_pt.x;
        m_prcLinks[m_iLinkIndex].top = m_pt.y;
    }
    SaveLineStart();
}

// Everything a tag can change is copied, so the drawing pass replays the line from the state the
// measuring pass began with; the y position, line height and shift stay as measured.
void CHtmlTextLayout::SaveLineStart()
{
    m_lineStart.p = m_p;
    m_lineStart.fonts = m_fonts;
    m_lineStart.colors = m_colors;
    m_lineStart.spacing = m_spacing;
    m_lineStart.bRaw = m_bRaw;
    m_lineStart.bSelected = m_bSelected;
    m_lineStart.bInLink = m_bInLink;
    m_lineStart.iLinkIndex = m_iLinkIndex;
}

void CHtmlTextLayout::RestoreLineStart()
{
    m_p = m_lineStart.p;
    m_fonts = m_lineStart.fonts;
    m_colors = m_lineStart.colors;
    m_spacing = m_lineStart.spacing;
    m_bRaw = m_lineStart.bRaw;
    m_bSelected = m_lineStart.bSelected;
    m_bInLink = m_lineStart.bInLink;
    m_iLinkIndex = m_lineStart.iLinkIndex;
    // Reset so that a link coming in from the previous line is again seen as continued during the
    // replay.
    m_bLinkOpenedOnLine = false;
    // The DC is set again because tags read while measuring have changed its font, colour and
    // background mode.
    ApplyFont();
    ApplyColor();
    ApplySelection();
}

bool CHtmlTextLayout::EndLine()
{
    if (*m_p == L'\n')
        ++m_p;
    m_bLineEnd = false;
    // A negative height from a y tag counts as 0, so the next line never starts above this one.
    const int lineBottom = ClampCoordinate(static_cast<long long>(m_pt.y) + (m_cyLine > 0 ? m_cyLine : 0));

    if (!m_bDrawPass) {
        // Pass: the line is measured. An open link ends its rectangle here
        // and goes on in the next slot, with the same text.
        if (m_bInLink && m_iLinkIndex < m_nLinkCapacity) {
            // The right edge is cut at the rectangle; the next slot gets the same link text, and
            // StartLine sets its left and top when the next line begins.
            m_prcLinks[m_iLinkIndex].right = m_pt.x < m_rc.right ? m_pt.x : m_rc.right;
            ++m_iLinkIndex;
            if (m_iLinkIndex < m_nLinkCapacity)
                m_sLinks[m_iLinkIndex] = m_sLinks[m_iLinkIndex - 1];
        }
        // Every link of the line reaches its bottom; an aligned line's links
        // move with it.
        if (!IsSingleLine() && (m_uStyle & (DT_CENTER | DT_RIGHT))) {
            // With the box from 0 to 200 and a line ending at 120, free is 80: a centred line
            // moves 40, a right-aligned one 80; a line that reached the edge has no free space.
            const int used = (m_pt.x < m_rc.right ? m_pt.x : m_rc.right) - m_rc.left;
            const int free = static_cast<int>(m_rc.right - m_rc.left) - used;
            m_xShift = (m_uStyle & DT_CENTER) ? free / 2 : free;
        }
        // Only links from the index saved at the line's start get this line's bottom and shift,
        // which replaces any bottom CloseTag gave them.
        for (int i = m_lineStart.iLinkIndex; i < m_iLinkIndex && i < m_nLinkCapacity; ++i) {
            m_prcLinks[i].bottom = lineBottom;
            m_prcLinks[i].left += m_xShift;
            m_prcLinks[i].right += m_xShift;
        }
        if (m_bDraw) {
            // Pass: the same line again, drawn at the height just found.
            m_bDrawPass = true;
            m_pt.x = m_rc.left;
            RestoreLineStart();
            return true;
        }
    } else {
        // The drawing pass wrote no rectangle but must step the index as the measuring pass did,
        // so the next line starts from the same slot.
        if (m_bInLink && m_iLinkIndex < m_nLinkCapacity)
            ++m_iLinkIndex;
        m_bDrawPass = false;
    }

    m_cyLastLineBottom = lineBottom;
    // When IsSingleLine holds, layout stops after the first line, whatever text remains.
    if (IsSingleLine())
        return false;
    m_pt.x = m_rc.left;
    m_pt.y = lineBottom;
    // Drawing stops at the first line starting at or below the bottom; measuring goes on to the
    // end of the text so the extent covers all of it.
    if (m_bDraw && m_pt.y >= m_rc.bottom)
        return false;
    StartLine();
    return true;
}

// Tokens.

void CHtmlTextLayout::NextToken()
{
    const html::TToken token = html::ReadToken(m_p, m_bRaw);
    switch (token.kind) {
    case html::TokenKind::End:
    case html::TokenKind::LineFeed:
        m_bLineEnd = true;
        return;
    case html::TokenKind::Space:
        // A space goes through Character, where it never forces a break, so trailing spaces may
        // pass the edge before Run ends the line.
        Character(L' ', 1);
        return;
    case html::TokenKind::Escape:
        Character(token.letter, token.length);
        return;
    case html::TokenKind::RawEnd:
        // Leaves raw mode and steps over the marker without drawing anything.
        m_bRaw = false;
        m_p += token.length;
        return;
    case html::TokenKind::OpenTag:
        OpenTag(token);
        return;
    case html::TokenKind::CloseTag:
        // Close tags are consumed before they act; open tags consume themselves, because an image
        // that does not fit must stay unread for the next line.
        m_p += token.length;
        CloseTag(token);
        return;
    case html::TokenKind::Run:
        TextRun(token);
        return;
    }
}

void CHtmlTextLayout::OpenTag(const html::TToken& token)
{
    LPCWSTR arg = token.argument;
    LPCWSTR argEnd = arg + token.argumentLength;
    // Copied so the argument can be compared and parsed as a terminated string.
    const std::wstring argument(arg, argEnd);

    // An image that does not fit waits for the next line, tag and all.
    if (token.letter == L'i' && token.argumentLength > 0 && !IsBlank(*arg)) {
        Image(token);
        return;
    }
    m_p += token.length;

    switch (token.letter) {
    case L'a': {
        const bool bHover = m_bHoverLink && m_sHoverLink == argument.c_str();
        PushColor(bHover ? m_resources.GetDefaultLinkHoverFontColor() : m_resources.GetDefaultLinkFontColor());
        if (!CurrentFont()->bUnderline)
            PushFont(Variant(false, true, false));
        // Rectangle and text are written only while measuring; both passes set the link flags so
        // that the line state matches during the replay.
        if (!m_bDrawPass && m_iLinkIndex < m_nLinkCapacity) {
            m_prcLinks[m_iLinkIndex] = RECT{m_pt.x, m_pt.y, m_pt.x, m_pt.y};
            m_sLinks[m_iLinkIndex] = argument.c_str();
        }
        m_bInLink = true;
        m_bLinkOpenedOnLine = true;
        return;
    }
    case L'b':
        if (!CurrentFont()->bBold)
            PushFont(Variant(true, false, false));
        return;
    case L'c':
        PushColor(ParseAttributeColor(argument.c_str(), true));
        return;
    case L'f': {
        LPCWSTR p = arg;
        while (p < argEnd && IsBlank(*p))
            ++p;
        // An argument starting with a digit is a font number passed to GetFontInfo; anything else
        // is read as a face name.
        if (p < argEnd && *p >= L'0' && *p <= L'9') {
            PushFont(m_resources.GetFontInfo(ReadInt(p, argEnd)));
            return;
        }
        // A face name, then an optional size, then style words.
        LPCWSTR face = p;
        while (p < argEnd && !IsBlank(*p))
            ++p;
        const std::wstring faceName(face, p);
        // Without a size the font is 10; style words are found anywhere in the rest, in any case,
        // so 'Arial 12 Bold Italic' gives Arial, 12, bold and italic.
        int size = 10;
        while (p < argEnd && IsBlank(*p))
            ++p;
        if (p < argEnd && *p >= L'0' && *p <= L'9')
            size = ReadInt(p, argEnd);
        std::wstring styles(p, argEnd);
        for (wchar_t& ch : styles)
            ch = static_cast<wchar_t>(std::towlower(ch));
        const bool bBold = styles.find(L"bold") != std::wstring::npos;
        const bool bUnderline = styles.find(L"underline") != std::wstring::npos;
        const bool bItalic = styles.find(L"italic") != std::wstring::npos;
        HFONT hFont = m_resources.GetFont(faceName.c_str(), size, bBold, bUnderline, bItalic);
        if (!hFont)
            hFont = m_resources.AddFont(faceName.c_str(), size, bBold, bUnderline, bItalic);
        if (hFont)
            PushFont(m_resources.GetFontInfo(hFont));
        return;
    }
    case L'i':
        if (!CurrentFont()->bItalic)
            PushFont(Variant(false, false, true));
        return;
    case L'n':
        // A line break tag does nothing in a single-line layout.
        if (!IsSingleLine())
            m_bLineEnd = true;
        return;
    case L'p': {
        if (!AtLineStart())
            m_bLineEnd = true;
        LPCWSTR p = arg;
        m_spacing.push_back(ReadInt(p, argEnd));
        // When the tag opens a line, StartLine measured its height without this spacing, so it is
        // raised here; otherwise the next StartLine includes it.
        if (AtLineStart() && !m_bDrawPass) {
            const int cy = FontLineHeight(CurrentFont());
            if (cy > m_cyLine)
                m_cyLine = cy;
        }
        return;
    }
    case L'r':
        // Raw mode lasts until a RawEnd token or a run that ends it clears it; it is saved with
        // the line state so the replay reads the text the same way.
        m_bRaw = true;
        return;
    case L's':
        // The s tag toggles rather than sets, so the open and close tags act alike.
        m_bSelected = !m_bSelected;
        ApplySelection();
        return;
    case L'u':
        if (!CurrentFont()->bUnderline)
            PushFont(Variant(false, true, false));
        return;
    case L'x': {
        LPCWSTR p = arg;
        // Moves the pen by the number, which may be negative; both passes move it the same way.
        Advance(ReadInt(p, argEnd));
        return;
    }
    case L'y': {
        LPCWSTR p = arg;
        const int cy = ReadInt(p, argEnd);
        // Sets the line height outright, lower as well as higher, but only while measuring, so the
        // drawing pass keeps the settled height.
        if (!m_bDrawPass)
            m_cyLine = cy;
        return;
    }
    default:
        return;
    }
}

void CHtmlTextLayout::CloseTag(const html::TToken& token)
{
    switch (token.letter) {
    case L'b':
    case L'f':
    case L'i':
    case L'u':
        PopFont();
        return;
    case L'a':
        // A link that went on from the line before but ends before anything
        // of it stands on this line has no rectangle here.
        if (m_bInLink && !m_bLinkOpenedOnLine && AtLineStart()) {
            m_bInLink = false;
        } else if (m_bInLink && m_iLinkIndex < m_nLinkCapacity) {
            if (!m_bDrawPass) {
                RECT& rc = m_prcLinks[m_iLinkIndex];
                // Only the measuring pass closes the rectangle; the bottom taken here from the
                // link font is replaced by the line's bottom when EndLine runs.
                rc.right = m_pt.x < m_rc.right ? m_pt.x : m_rc.right;
                const TEXTMETRICW& tm = Metrics(CurrentFont());
                rc.bottom = m_pt.y + tm.tmHeight + tm.tmExternalLeading;
            }
            // Both passes step the index, so the next link uses the next slot.
            ++m_iLinkIndex;
        }
        m_bInLink = false;
        PopColor();
        PopFont();
        return;
    case L'c':
        PopColor();
        return;
    case L'p':
        // A paragraph also ends on a line of its own; dropping its spacing means the next line
        // starts without it.
        if (!AtLineStart())
            m_bLineEnd = true;
        if (!m_spacing.empty())
            m_spacing.pop_back();
        return;
    case L's':
        m_bSelected = !m_bSelected;
        ApplySelection();
        return;
    default:
        return;
    }
}

void CHtmlTextLayout::Character(WCHAR ch, int nConsumed)
{
    // One character is measured with the font the DC holds, which ApplyFont keeps equal to the
    // current font.
    SIZE sz = {0, 0};
    ::GetTextExtentPoint32W(m_hDC, &ch, 1, &sz);
    // An escaped bracket that passes the edge goes to the next line, as a
    // run's last character would.
    if (ch != L' ' && !AtLineStart() && !IsSingleLine() && m_pt.x + sz.cx > m_rc.right) {
        // The character stays unread, so the next line begins with it; a space never takes this
        // branch.
        m_bLineEnd = true;
        return;
    }
    if (!m_bDrawPass) {
        const int cy = FontLineHeight(CurrentFont());
        if (cy > m_cyLine)
            m_cyLine = cy;
    }
    DrawChars(&ch, 1, sz.cx);
    // nConsumed covers an escape's whole text while only one character is drawn.
    m_p += nConsumed;
    Advance(sz.cx);
}

void CHtmlTextLayout::TextRun(const html::TToken& token)
{
    LPCWSTR p = m_p;
    int n = token.length;
    const TEXTMETRICW& tm = Metrics(CurrentFont());
    // The room left to the edge may be negative when a space or an x tag pushed the pen past it.
    const int avail = ClampCoordinate(static_cast<long long>(m_rc.right) - m_pt.x);
    const bool bAtStart = AtLineStart();
    bool bCut = false;
    bool bEllipsis = false;
    SIZE sz = {0, 0};
    int ellipsisWidth = 0;

    // Pass: how much of the run fits. The estimate from the widest
    // character spares the exact measure of runs well inside the edge.
    if (static_cast<long long>(n) * tm.tmMaxCharWidth >= avail) {
        int fit = n;
        ::GetTextExtentExPointW(m_hDC, p, n, avail, &fit, nullptr, &sz);
        if (fit < n) {
            bCut = true;
            int keep = fit;
            if (m_uStyle & DT_WORDBREAK) {
                // Back to the last word boundary; a word that has none moves
                // to the next line whole, unless it starts the line.
                int boundary = 0;
                for (int i = keep; i > 0; --i)
                    if (IsBoundary(p, i)) {
                        boundary = i;
                        break;
                    }
                // With no boundary the whole run waits for the next line (keep 0), unless it
                // opened the line, in which case the cut stands mid-word.
                keep = boundary > 0 ? boundary : (bAtStart ? keep : 0);
                // The spaces at the break stay on this line.
                while (keep > 0 && keep < n && p[keep] == L' ')
                    ++keep;
            }
            if (m_uStyle & DT_END_ELLIPSIS) {
                // Cut until the ellipsis fits after what is left, however
                // short the run is.
                SIZE szDots = {0, 0};
                ::GetTextExtentPoint32W(m_hDC, L"...", 3, &szDots);
                ellipsisWidth = szDots.cx;
                SIZE szKeep = {0, 0};
                while (keep > 0) {
                    ::GetTextExtentPoint32W(m_hDC, p, keep, &szKeep);
                    if (szKeep.cx + ellipsisWidth <= avail)
                        break;
                    --keep;
                }
                bEllipsis = true;
            }
            // A line takes at least one character, so that every line
            // moves the text on.
            if (keep == 0 && bAtStart && !IsSingleLine())
                keep = 1;
            n = keep;
            // A cut run always ends the line; the rest of it is read again at the start of the
            // next line.
            m_bLineEnd = true;
        }
    }
    // The width is measured exactly when the run was cut or when the estimate skipped the fitting
    // call; an uncut fitting call already gave it.
    if (n > 0 && (bCut || sz.cx == 0))
        ::GetTextExtentPoint32W(m_hDC, p, n, &sz);
    if (n == 0)
        sz.cx = 0;

    // An empty piece leaves the height alone, so a run moved whole to the next line does not raise
    // this one.
    if (!m_bDrawPass && n > 0) {
        const int cy = FontLineHeight(CurrentFont());
        if (cy > m_cyLine)
            m_cyLine = cy;
    }
    DrawChars(p, n, sz.cx);
    if (bEllipsis && m_bDrawPass) {
        // The dots go right after the kept text, at the same bottom-aligned height.
        const int x = m_pt.x + sz.cx + m_xShift;
        ::TextOutW(m_hDC, x, m_pt.y + m_cyLine - tm.tmHeight - tm.tmExternalLeading, L"...", 3);
    }
    m_p += n;
    // A run that ends raw mode also swallows the marker, but only when all of it was taken; a cut
    // run keeps raw mode for the next line.
    if (!bCut && token.endsRaw) {
        m_p += html::kRawEndLength;
        m_bRaw = false;
    }
    // The dots' width is advanced in both passes, so measuring and drawing reach the same x.
    Advance(sz.cx + (bEllipsis ? ellipsisWidth : 0));
}

void CHtmlTextLayout::Image(const html::TToken& token)
{
    LPCWSTR arg = token.argument;
    LPCWSTR argEnd = arg + token.argumentLength;
    const std::wstring argument(arg, argEnd);
    const TImageInfo* pImage = nullptr;
    int count = 1;
    int index = 0;
    // An argument holding file=' or res=' is a full image description; otherwise it is a name
    // followed by a frame count and a frame index, e.g. 'icons 3 2'.
    if (argument.find(L"file='") != std::wstring::npos || argument.find(L"res='") != std::wstring::npos) {
        // Items of an image description: the name and resource type.
        CImageAttribute description;
        description.SetAttributeString(argument.c_str());
        if (!description.m_sImage.IsEmpty())
            pImage = m_resources.GetImageEx(description.m_sImage,
                                            description.m_sResType.IsEmpty() ? nullptr
                                                                             : static_cast<LPCWSTR>(
                                                                                   description.m_sResType));
    } else {
        LPCWSTR p = arg;
        while (p < argEnd && !IsBlank(*p))
            ++p;
        const std::wstring name(arg, p);
        count = ReadInt(p, argEnd);
        index = ReadInt(p, argEnd);
        pImage = m_resources.GetImage(name.c_str());
        if (!pImage)
            pImage = m_resources.GetImageEx(name.c_str());
    }
    // A missing or bad count gives one frame; an index out of range falls back to frame 0.
    if (count < 1)
        count = 1;
    if (index < 0 || index >= count)
        index = 0;
    // An image that cannot be found or has no size is consumed and draws nothing.
    if (!pImage || pImage->nX <= 0 || pImage->nY <= 0) {
        m_p += token.length;
        return;
    }

    // The bitmap is cut into count equal strips: 90 wide with count 3 gives 30, and index 2 takes
    // x 60 to 90.
    const int cx = pImage->nX / count;
    const int cy = pImage->nY;
    // At a line start the image is placed even if it is wider than the room left, so the layout
    // cannot stall on it.
    if (m_pt.x + cx > m_rc.right && !AtLineStart() && !IsSingleLine()) {
        m_bLineEnd = true;
        return;
    }
    m_p += token.length;
    if (!m_bDrawPass && cy > m_cyLine)
        m_cyLine = cy;
    if (m_bDrawPass) {
        // Bottom on the line's bottom, or centred on a taller line.
        RECT rcBox;
        rcBox.left = m_pt.x + m_xShift;
        rcBox.right = rcBox.left + cx;
        rcBox.bottom = m_pt.y + m_cyLine;
        // A 20-high image on a 30-high line ends 5 above the line's bottom.
        if (cy < m_cyLine)
            rcBox.bottom -= (m_cyLine - cy) / 2;
        rcBox.top = rcBox.bottom - cy;
        const RECT rcPart = {index * cx, 0, (index + 1) * cx, cy};
        const RECT rcCorners = {0, 0, 0, 0};
        CRenderEngine::DrawImage(m_hDC, pImage->hBitmap, rcBox, rcBox, rcPart, rcCorners, pImage->alphaChannel,
                                 255);
    }
    // Images are tracked apart from lines because a later y tag can make a line lower than its
    // image, and GetExtent must still cover the image.
    if (m_pt.y + cy > m_cyMaxImageBottom)
        m_cyMaxImageBottom = m_pt.y + cy;
    Advance(cx);
}

void CHtmlTextLayout::DrawChars(LPCWSTR p, int n, int)
{
    // Text is drawn only in the drawing pass, its height plus leading ending on the line's bottom:
    // on a 30-high line a 16-high font with no leading starts 14 below the top.
    if (!m_bDrawPass || n <= 0)
        return;
    const TEXTMETRICW& tm = Metrics(CurrentFont());
    ::TextOutW(m_hDC, m_pt.x + m_xShift, m_pt.y + m_cyLine - tm.tmHeight - tm.tmExternalLeading, p, n);
}

void CHtmlTextLayout::Advance(int cx)
{
    // Clamping keeps repeated x tags from overflowing; the furthest x reached is kept for
    // GetExtent.
    m_pt.x = ClampCoordinate(static_cast<long long>(m_pt.x) + cx);
    if (m_pt.x > m_cxMaxWidth)
        m_cxMaxWidth = m_pt.x;
}

} // namespace SkinUI
