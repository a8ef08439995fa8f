// The laid-out document: one Pango layout per paragraph, made when a
// paragraph is first shown, measured or hit, and dropped when an edit
// touches it. Paragraphs never laid out count with an estimated height, so
// opening a long document costs what its first screen shows.
//
// Coordinates are document pixels: x from the left of the text area, y from
// the top of the first paragraph. Positions are character positions of the
// document.
#pragma once

#include "richedit/TextDocument.h"

#include <windef.h>

#include <cairo.h>
#include <pango/pango.h>

#include <utility>
#include <vector>

namespace win32::richedit {

struct ViewSettings {
    int wrapWidth = 0;             // pixels; 0 or less: no wrapping
    double zoom = 1.0;
    COLORREF autoColor = 0;        // text whose colour is automatic
    COLORREF linkColor = RGB(0, 0, 255);
    bool autoUrl = false;          // links are found in the text
    WCHAR passwordChar = 0;        // shown in place of every character when set
};

class TextView {
public:
    explicit TextView(const TextDocument& document);
    ~TextView();
    TextView(const TextView&) = delete;
    TextView& operator=(const TextView&) = delete;

    const ViewSettings& Settings() const { return m_settings; }
    // Lays everything out anew when the settings change how text looks.
    void SetSettings(const ViewSettings& settings);
    // Every paragraph is laid out again (the default format changed).
    void InvalidateAll();
    // Follows one replacement of the document.
    void Apply(const ParagraphChange& change);

    int ParagraphTop(int index);
    int ParagraphHeight(int index);
    // The document's height, counting paragraphs never laid out with their
    // estimates.
    int TotalHeight();
    // Whether the document is taller than `height`, measured exactly:
    // paragraphs from the top are laid out until they pass it, so the
    // answer costs at most a screen of layout and never changes once the
    // text is painted.
    bool TallerThan(int height);
    // The paragraph at a document y (clamped to the first and last).
    int ParagraphAtY(int y);
    // The widest line laid out so far, for horizontal scrolling.
    int WidestLine() const { return m_widest; }

    // Where the caret stands before the character at cp: x, the line's top
    // and bottom.
    RECT CaretRect(int cp);
    // The position nearest a document point.
    int PositionFromPoint(int x, int y);

    // Lines across the document (a paragraph has at least one).
    int LineCount();
    int LineOfPosition(int cp);
    int LineStart(int line);     // -1 past the last line
    int LineEnd(int line);       // the position after the line's last character, its mark excluded
    int LineTop(int line);
    int LineHeight(int line);
    // The line's start and end cut at the given x: the first and last
    // positions, for Home/End and moving up and down.
    int PositionInLine(int line, int x);

    // Cursor positions (grapheme clusters) and words within a paragraph.
    int NextCursorPosition(int cp, bool forward);
    int WordStart(int cp);       // the start of the word at or before cp
    int WordEnd(int cp);         // the end of the word at or after cp
    int NextWordStart(int cp);   // ctrl+right: the next word's start
    int PreviousWordStart(int cp);

    // Links found in the text (auto URL detection): the range holding cp.
    bool LinkAt(int cp, CHARRANGE& range);

    struct Colors {
        COLORREF highlight;
        COLORREF highlightText;
    };
    // Draws the paragraphs that cross [top, bottom) (document y) with the
    // document origin at (originX, originY) of the cairo context.
    void Draw(cairo_t* cr, double originX, double originY, int top, int bottom, int selMin, int selMax,
              const Colors& colors);

private:
    struct Entry {
        PangoLayout* layout = nullptr;
        COLORREF color = 0;        // of the text that has no colour attribute
        int height = 0;
        int lines = 1;
        bool exact = false;
        std::vector<int> byteOf;   // byte index of each character offset (text length + 1 entries)
        std::vector<std::pair<int, int>> links; // offsets
        bool linksFound = false;
    };

    Entry& Laid(int index);
    void Forget(Entry& entry);
    void Estimate(int index);
    // Makes the tops and first lines of paragraphs [0, index] valid.
    void EnsureTops(int index);
    int LeftMargin(int index) const;
    COLORREF ColorOf(int format) const;
    PangoFontDescription* FontFor(int format);
    void FindLinks(int index);
    int OffsetOfByte(const Entry& entry, int byte) const;
    // Moves from cp + from by step within cp's paragraph until a log
    // attribute stops it, or the paragraph ends.
    template <class Stop>
    int ScanLogAttrs(int cp, int from, int step, Stop stop);
    // A line's top and bottom (past the last line: the end and a line more).
    std::pair<int, int> LineYRange(int line);
    // The paragraph and line of a document line number.
    std::pair<int, int> LocateLine(int line);
    void EnsureLinesExact(int lastParagraph);

    const TextDocument& m_document;
    ViewSettings m_settings;
    PangoFontMap* m_fontMap = nullptr;
    PangoContext* m_context = nullptr;
    std::vector<Entry> m_entries;
    std::vector<PangoFontDescription*> m_fonts; // by character format, made on first use
    // Each paragraph's top and first line number, one more entry for the
    // end; entries [0, m_topsValid] are valid.
    std::vector<int> m_tops;
    std::vector<int> m_firstLines;
    int m_topsValid = 0;
    int m_lineHeight = 16;      // of the default format, for estimates
    int m_charWidth = 7;
    int m_widest = 0;
};

} // namespace win32::richedit
