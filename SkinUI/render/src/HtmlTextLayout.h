// Lays out and draws one text of the HTML-like language inside a rectangle:
// the font, colour and spacing stacks, lines wrapped at the right edge, links
// with their rectangles, inline images and raw passages.
//
// Drawing takes two passes over every line: a measuring pass finds the
// line's height (its tallest font or image), its width and its links'
// rectangles, and a drawing pass goes over the same text again from the
// state the line began with. Measuring alone (DT_CALCRECT) takes one pass.
#pragma once

#include "SkinUI/core/SkinString.h"
#include "SkinUI/render/FontInfo.h"
#include "SkinUI/render/src/HtmlTextToken.h"

#include <windows.h>

#include <vector>

namespace SkinUI {

class CResourceCache;

class CHtmlTextLayout {
public:
    // The link arrays hold nLinkCapacity slots (none when either is null);
    // their rectangles from the last paint tell which link the mouse is
    // over.
    CHtmlTextLayout(HDC hDC, CResourceCache& resources, const RECT& rc, DWORD dwTextColor, RECT* prcLinks,
                    CSkinString* sLinks, int nLinkCapacity, UINT uStyle, POINT ptMouse);
    CHtmlTextLayout(const CHtmlTextLayout&) = delete;
    CHtmlTextLayout& operator=(const CHtmlTextLayout&) = delete;

    // Lays the text out, drawing it unless the style measures.
    void Run(LPCWSTR pstrText);

    int GetLinkCount() const { return m_iLinkIndex; }
    // What a measuring run covered: the bottom of its last line (or lowest
    // image) and the widest position, no wider than the rectangle.
    RECT GetExtent() const;

private:
    // What a line begins with, restored for its drawing pass.
    struct TLineStart {
        LPCWSTR p = nullptr;
        std::vector<TFontInfo*> fonts;
        std::vector<DWORD> colors;
        std::vector<int> spacing;
        bool bRaw = false;
        bool bSelected = false;
        bool bInLink = false;
        int iLinkIndex = 0;
    };

    bool IsSingleLine() const { return (m_uStyle & DT_SINGLELINE) != 0; }
    bool AtLineStart() const { return m_pt.x <= m_rc.left; }
    TFontInfo* CurrentFont() const;
    DWORD CurrentColor() const;
    int CurrentSpacing() const;
    const TEXTMETRICW& Metrics(TFontInfo* pFont);
    // The font's height on a line, with its leading and the spacing.
    int FontLineHeight(TFontInfo* pFont);

    // Pass: one token of the text.
    void NextToken();
    void OpenTag(const html::TToken& token);
    void CloseTag(const html::TToken& token);
    void TextRun(const html::TToken& token);
    // One character drawn on its own (a space or an escape).
    void Character(WCHAR ch, int nConsumed);
    void Image(const html::TToken& token);

    // Line ends: false when the layout stops here.
    bool EndLine();
    void StartLine();
    void SaveLineStart();
    void RestoreLineStart();

    // The stacks, with the DC following the current font and colour.
    void PushFont(TFontInfo* pFont);
    void PopFont();
    // The current font with one style switched on, found or added.
    TFontInfo* Variant(bool bBold, bool bUnderline, bool bItalic);
    void PushColor(DWORD dwColor);
    void PopColor();
    void ApplyFont();
    void ApplyColor();
    void ApplySelection();

    // Draws in the drawing pass, its top at the line's bottom less the
    // font's height.
    void DrawChars(LPCWSTR p, int n, int cx);
    void Advance(int cx);

    HDC m_hDC;
    CResourceCache& m_resources;
    RECT m_rc;
    DWORD m_dwTextColor;
    RECT* m_prcLinks;
    CSkinString* m_sLinks;
    int m_nLinkCapacity;
    UINT m_uStyle;
    bool m_bDraw;
    CSkinString m_sHoverLink;
    bool m_bHoverLink;

    LPCWSTR m_p;
    POINT m_pt;
    int m_cyLine;
    bool m_bLineEnd;
    // In drawing mode: whether this is the line's drawing pass.
    bool m_bDrawPass;
    // The shift of a centred or right-aligned line of several lines' text.
    int m_xShift;
    std::vector<TFontInfo*> m_fonts;
    std::vector<DWORD> m_colors;
    std::vector<int> m_spacing;
    bool m_bRaw;
    bool m_bSelected;
    bool m_bInLink;
    // Whether the open link began on this line rather than going on from
    // the line before.
    bool m_bLinkOpenedOnLine;
    int m_iLinkIndex;
    TLineStart m_lineStart;
    TFontInfo* m_pAppliedFont;

    int m_cxMaxWidth;
    int m_cyMaxImageBottom;
    int m_cyLastLineBottom;
};

} // namespace SkinUI
