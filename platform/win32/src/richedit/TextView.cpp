/*
 * Lays out and draws the paragraphs of a TextDocument with Pango and cairo, and answers an edit
 * control's geometric questions: caret rectangles, hit tests, line numbers, cursor and word stops,
 * and links. Each paragraph has an Entry whose height and line count first come from an estimate
 * based on the default format's font metrics. They become exact when Laid builds the paragraph's
 * PangoLayout. Cumulative tops and first-line numbers are built from those entries lazily by
 * EnsureTops, and they are valid only up to m_topsValid, which layout, Apply and InvalidateAll
 * lower whenever earlier heights change. Entries are indexed by paragraph, so a change to the
 * document's paragraphs must reach Apply before the next query.
 */
#include "richedit/TextView.h"

#include "richedit/UrlDetection.h"

#include "gdi/GdiFont.h"
#include "text/TextCodec.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

namespace win32::richedit {

namespace {

// Used both as the Pango context's resolution and in twip conversion, so point sizes and twip
// distances land on the same pixel scale.
constexpr double kPixelsPerInch = 96.0;

int TwipsToPixels(LONG twips, double zoom)
{
    return static_cast<int>(std::lround(twips * kPixelsPerInch / 1440.0 * zoom));
}

// cairo takes channels in 0..1, so each 0..255 byte of the COLORREF is divided by 255.
void SetColor(cairo_t* cr, COLORREF color)
{
    cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
}

// Sets the UTF-8 byte range an attribute covers, start inclusive and end exclusive, and returns
// the same attribute so it can be inserted in one expression.
PangoAttribute* Ranged(PangoAttribute* attribute, int start, int end)
{
    attribute->start_index = static_cast<guint>(start);
    attribute->end_index = static_cast<guint>(end);
    return attribute;
}

// The line height and average character width of a font, in pixels.
struct FontEstimate {
    int lineHeight = 16;
    int charWidth = 7;
};

// Pango measures a font's metrics by shaping a sample text, which costs more
// than laying out a short paragraph. Every view of a thread uses the
// thread's font map at the same resolution and font options, so a font's
// answer holds for all of them for as long as the thread lives.
FontEstimate EstimateOf(PangoContext* context, const PangoFontDescription* font)
{
    // Keyed by the description's string form, so descriptions that print alike share one
    // measurement.
    thread_local std::unordered_map<std::string, FontEstimate> known;
    // Pango's string is copied into the key, then released with g_free.
    char* name = pango_font_description_to_string(font);
    const std::string key(name);
    g_free(name);
    auto it = known.find(key);
    if (it != known.end())
        return it->second;
    PangoFontMetrics* metrics = pango_context_get_metrics(context, font, nullptr);
    FontEstimate estimate;
    // Ascent plus descent, rounded to pixels; at least 1, so every estimated paragraph is at least
    // a pixel high, which TallerThan relies on.
    estimate.lineHeight = std::max(1, PANGO_PIXELS(pango_font_metrics_get_ascent(metrics) +
                                                   pango_font_metrics_get_descent(metrics)));
    estimate.charWidth = std::max(1, PANGO_PIXELS(pango_font_metrics_get_approximate_char_width(metrics)));
    pango_font_metrics_unref(metrics);
    known.emplace(key, estimate);
    return estimate;
}

} // namespace

TextView::TextView(const TextDocument& document)
    : m_document(document)
{
    // The thread's font map: fonts are shared by every view of the thread,
    // and fontconfig's answers stay cached for as long as the thread lives.
    m_fontMap = pango_cairo_font_map_get_default();
    // The context belongs to the view and is released in the destructor; the default font map is
    // not released here.
    m_context = pango_font_map_create_context(m_fontMap);
    pango_cairo_context_set_resolution(m_context, kPixelsPerInch);
    // Whole-pixel advances, as the layer's GDI text has them, so that caret
    // positions fall on pixels.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(m_context, options);
    cairo_font_options_destroy(options);
    // One empty entry per paragraph; InvalidateAll then gives each its estimate.
    m_entries.resize(static_cast<size_t>(document.ParagraphCount()));
    InvalidateAll();
}

// Frees every layout through Forget, then the cached font descriptions, and the context last.
TextView::~TextView()
{
    for (Entry& entry : m_entries)
        Forget(entry);
    for (PangoFontDescription* font : m_fonts)
        if (font)
            pango_font_description_free(font);
    g_object_unref(m_context);
}

// Any setting can change fonts, widths or the shown text, so every layout and cached font is
// dropped.
void TextView::SetSettings(const ViewSettings& settings)
{
    m_settings = settings;
    InvalidateAll();
}

// Cached fonts are freed first so that FontFor(0) builds its font again at the current zoom. Every
// entry returns to an estimate, the widest width restarts at 0, and every top must be counted
// again.
void TextView::InvalidateAll()
{
    for (PangoFontDescription* font : m_fonts)
        if (font)
            pango_font_description_free(font);
    m_fonts.clear();
    // The default format's line height and average character width give
    // the estimates of paragraphs not laid out yet.
    const FontEstimate estimate = EstimateOf(m_context, FontFor(0));
    m_lineHeight = estimate.lineHeight;
    m_charWidth = estimate.charWidth;
    m_widest = 0;
    for (int i = 0; i < static_cast<int>(m_entries.size()); ++i) {
        Forget(m_entries[static_cast<size_t>(i)]);
        Estimate(i);
    }
    m_topsValid = 0;
}

// Returns an entry to its estimated state; its lines and height stay as they were until Estimate
// or Laid replaces them.
void TextView::Forget(Entry& entry)
{
    entry.exact = false;
    entry.linksFound = false;
    // Most paragraphs of a long document were never laid out: nothing to free.
    if (!entry.layout && entry.byteOf.empty() && entry.links.empty())
        return;
    if (entry.layout)
        g_object_unref(entry.layout);
    entry.layout = nullptr;
    entry.exact = false;
    entry.linksFound = false;
    entry.links.clear();
    entry.byteOf.clear();
}

// Wrapped text is estimated as characters times average width over the wrap width, rounded up: 250
// characters at 7 px in a 600 px wrap give (1750 + 599) / 600 = 3 lines, 48 px high at a 16 px
// line height. Unwrapped and empty paragraphs count as one line.
void TextView::Estimate(int index)
{
    Entry& entry = m_entries[static_cast<size_t>(index)];
    const int length = m_document.ParagraphAt(index).text.Length();
    int lines = 1;
    if (m_settings.wrapWidth > 0)
        lines = std::max(1, (length * m_charWidth + m_settings.wrapWidth - 1) / m_settings.wrapWidth);
    entry.lines = lines;
    entry.height = lines * m_lineHeight;
}

// Removed entries are forgotten, and the first of them are reused for the inserted paragraphs. If
// one paragraph splits into three (removed 1, inserted 3), the old entry is cleared, two new ones
// follow it, and all three are estimated.
void TextView::Apply(const ParagraphChange& change)
{
    auto at = m_entries.begin() + change.first;
    for (auto it = at; it != at + change.removed; ++it)
        Forget(*it);
    if (change.inserted > change.removed)
        m_entries.insert(at + change.removed, static_cast<size_t>(change.inserted - change.removed), Entry());
    else if (change.removed > change.inserted)
        m_entries.erase(at + change.inserted, at + change.removed);
    for (int i = change.first; i < change.first + change.inserted; ++i)
        Estimate(i);
    // Tops are kept as the bottoms of the paragraphs before: the first
    // changed paragraph's bottom moves.
    m_topsValid = std::min(m_topsValid, change.first);
}

// Builds a font description once per character format index and caches it until InvalidateAll. The
// size in points is height in twips / 20 * zoom, and sub- and superscripts use two thirds of it:
// 240 twips at zoom 1 give 12 pt, or 8 pt as a superscript.
PangoFontDescription* TextView::FontFor(int format)
{
    if (format >= static_cast<int>(m_fonts.size()))
        m_fonts.resize(static_cast<size_t>(format) + 1, nullptr);
    PangoFontDescription*& font = m_fonts[static_cast<size_t>(format)];
    if (font)
        return font;
    const CharFormat& cf = m_document.CharFormats()[format];
    LOGFONTW logFont {};
    // The value-initialised LOGFONTW keeps its last face character zero, so a face name that is
    // too long stays terminated.
    wcsncpy(logFont.lfFaceName, cf.face.c_str(), LF_FACESIZE - 1);
    logFont.lfPitchAndFamily = cf.pitchAndFamily;
    font = pango_font_description_new();
    pango_font_description_set_family(font, FontFamilyFor(logFont).c_str());
    double points = cf.height / 20.0 * m_settings.zoom;
    if (cf.effects & (CFE_SUBSCRIPT | CFE_SUPERSCRIPT))
        points *= 2.0 / 3.0;
    // Pango sizes are points times PANGO_SCALE; at least 1 so that a zero height still yields a
    // valid size.
    pango_font_description_set_size(font, std::max(1, static_cast<int>(points * PANGO_SCALE)));
    // The weight is clamped into Pango's 100..1000 range.
    pango_font_description_set_weight(font, static_cast<PangoWeight>(std::clamp<int>(cf.weight, 100, 1000)));
    pango_font_description_set_style(font, (cf.effects & CFE_ITALIC) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return font;
}

// Auto-coloured formats take the settings' autoColor.
COLORREF TextView::ColorOf(int format) const
{
    const CharFormat& cf = m_document.CharFormats()[format];
    return (cf.effects & CFE_AUTOCOLOR) ? m_settings.autoColor : cf.color;
}

// The layout's origin is at start indent plus offset, never left of 0: 720 + 360 twips at zoom 1
// give 72 px.
int TextView::LeftMargin(int index) const
{
    const ParaFormat& pf = m_document.ParaFormats()[m_document.ParagraphAt(index).paraFormat];
    return std::max(0, TwipsToPixels(pf.startIndent + pf.offset, m_settings.zoom));
}

// Links are found at most once per entry, until Forget clears linksFound. They are [from, to)
// character offsets in the paragraph text, and there are none while autoUrl is off.
void TextView::FindLinks(int index)
{
    Entry& entry = m_entries[static_cast<size_t>(index)];
    if (entry.linksFound)
        return;
    entry.linksFound = true;
    entry.links.clear();
    if (m_settings.autoUrl)
        entry.links = FindUrls(m_document.ParagraphAt(index).text.Get());
}

// Returns the paragraph's entry with its layout built. It works in three passes: the text, then
// character attributes, then paragraph shape. A measured height or line count that differs from
// the estimate invalidates the tops below it.
TextView::Entry& TextView::Laid(int index)
{
    Entry& entry = m_entries[static_cast<size_t>(index)];
    if (entry.layout)
        return entry;
    const Paragraph& paragraph = m_document.ParagraphAt(index);
    const ParaFormat& pf = m_document.ParaFormats()[paragraph.paraFormat];
    const double zoom = m_settings.zoom;

    // Pass 1: the text as UTF-8, and where each character starts in it.
    std::wstring shown = paragraph.text.Get();
    // Every character is masked, so the length and all character offsets are unchanged.
    if (m_settings.passwordChar)
        std::fill(shown.begin(), shown.end(), m_settings.passwordChar);
    const size_t count = shown.size();
    // byteOf holds each character's starting byte plus the total length, so character range [from,
    // to) maps to bytes byteOf[from]..byteOf[to]. It is strictly increasing, which OffsetOfByte's
    // binary search relies on.
    entry.byteOf.resize(count + 1);
    std::string utf8;
    // Enough for text in which every character takes one byte.
    utf8.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        entry.byteOf[i] = static_cast<int>(utf8.size());
        wchar_t c = shown[i];
        // Lone surrogates and other values that are not characters show as
        // the replacement character.
        if ((c >= 0xD800 && c <= 0xDFFF) || static_cast<uint32_t>(c) > 0x10FFFF)
            c = 0xFFFD;
        // g_unichar_to_utf8 writes at most 6 bytes.
        char buffer[6];
        const int n = g_unichar_to_utf8(static_cast<gunichar>(c), buffer);
        utf8.append(buffer, static_cast<size_t>(n));
    }
    entry.byteOf[count] = static_cast<int>(utf8.size());

    PangoLayout* layout = pango_layout_new(m_context);
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
    // An empty paragraph is as high as its mark's font.
    // The mark's format is the layout's own: its font, and its colour, which
    // drawing sets. Runs say only where they differ, so a paragraph in one
    // format needs no attributes at all.
    const int markFormat = paragraph.runs.back().format;
    // The paragraph must have at least one run, since the mark's format is taken from the last
    // one.
    pango_layout_set_font_description(layout, FontFor(markFormat));
    entry.color = ColorOf(markFormat);

    // Pass 2: attributes from the runs, and links over them.
    FindLinks(index);
    PangoAttrList* attributes = pango_attr_list_new();
    int offset = 0;
    for (const Run& run : paragraph.runs) {
        const int from = offset;
        // Runs are clipped to the text's end, and a run left empty adds no attributes.
        const int to = std::min<int>(offset + run.length, static_cast<int>(count));
        offset += run.length;
        if (from >= to)
            continue;
        const int a = entry.byteOf[static_cast<size_t>(from)];
        const int b = entry.byteOf[static_cast<size_t>(to)];
        const CharFormat& cf = m_document.CharFormats()[run.format];
        // A font attribute is added only where the run's font differs from the layout's default.
        if (run.format != markFormat && !pango_font_description_equal(FontFor(run.format), FontFor(markFormat)))
            pango_attr_list_insert(attributes, Ranged(pango_attr_font_desc_new(FontFor(run.format)), a, b));
        const COLORREF color = ColorOf(run.format);
        if (color != entry.color)
            pango_attr_list_insert(attributes, Ranged(pango_attr_foreground_new(GetRValue(color) * 257,
                                                                               GetGValue(color) * 257,
                                                                               GetBValue(color) * 257), a, b));
        if (!(cf.effects & CFE_AUTOBACKCOLOR))
            pango_attr_list_insert(attributes, Ranged(pango_attr_background_new(GetRValue(cf.backColor) * 257,
                                                                               GetGValue(cf.backColor) * 257,
                                                                               GetBValue(cf.backColor) * 257), a, b));
        if (cf.effects & CFE_UNDERLINE)
            pango_attr_list_insert(attributes, Ranged(pango_attr_underline_new(
                cf.underlineType == CFU_UNDERLINEDOUBLE ? PANGO_UNDERLINE_DOUBLE : PANGO_UNDERLINE_SINGLE), a, b));
        if (cf.effects & CFE_STRIKEOUT)
            pango_attr_list_insert(attributes, Ranged(pango_attr_strikethrough_new(TRUE), a, b));
        // Rise is in Pango units: the run's offset, plus a third of the font height for
        // superscript or minus a sixth for subscript. A 240-twip superscript at zoom 1 rises 16 *
        // 1024 / 3 = 5461 units, about 5 px.
        int rise = TwipsToPixels(cf.offset, zoom) * PANGO_SCALE;
        if (cf.effects & CFE_SUPERSCRIPT)
            rise += TwipsToPixels(cf.height, zoom) * PANGO_SCALE / 3;
        else if (cf.effects & CFE_SUBSCRIPT)
            rise -= TwipsToPixels(cf.height, zoom) * PANGO_SCALE / 6;
        if (rise)
            pango_attr_list_insert(attributes, Ranged(pango_attr_rise_new(rise), a, b));
    }
    // Links are marked over the run attributes with the settings' link colour and a single
    // underline.
    for (const auto& [from, to] : entry.links) {
        const int a = entry.byteOf[static_cast<size_t>(from)];
        const int b = entry.byteOf[static_cast<size_t>(to)];
        const COLORREF color = m_settings.linkColor;
        pango_attr_list_insert(attributes, Ranged(pango_attr_foreground_new(GetRValue(color) * 257,
                                                                           GetGValue(color) * 257,
                                                                           GetBValue(color) * 257), a, b));
        pango_attr_list_insert(attributes, Ranged(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), a, b));
    }
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);

    // Pass 3: the paragraph's shape: width, indents, alignment, tab stops.
    const int left = LeftMargin(index);
    const int right = TwipsToPixels(pf.rightIndent, zoom);
    if (m_settings.wrapWidth > 0) {
        // The width available between the margins, at least 1 px: a 600 px wrap with 72 px left
        // and 36 px right leaves 492 px.
        pango_layout_set_width(layout, std::max(1, m_settings.wrapWidth - left - right) * PANGO_SCALE);
        // Breaks at word boundaries, and inside a word too long for a line.
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    // The paragraph's offset becomes the layout's indent, negated and in Pango units.
    pango_layout_set_indent(layout, -TwipsToPixels(pf.offset, zoom) * PANGO_SCALE);
    switch (pf.alignment) {
    case PFA_CENTER:
        pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
        break;
    case PFA_RIGHT:
        pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT);
        break;
    case PFA_JUSTIFY:
        pango_layout_set_justify(layout, TRUE);
        break;
    default:
        break;
    }
    // A paragraph without tab stops gets one stop at 720 twips, 48 px at zoom 1. TRUE makes the
    // positions pixels.
    const size_t tabCount = pf.tabs.empty() ? 1 : pf.tabs.size();
    PangoTabArray* tabs = pango_tab_array_new(static_cast<gint>(tabCount), TRUE);
    for (size_t i = 0; i < tabCount; ++i)
        pango_tab_array_set_tab(tabs, static_cast<gint>(i), PANGO_TAB_LEFT,
                                std::max(1, TwipsToPixels(pf.tabs.empty() ? 720 : pf.tabs[i], zoom)));
    pango_layout_set_tabs(layout, tabs);
    pango_tab_array_free(tabs);

    entry.layout = layout;
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    height = std::max(1, height);
    const int lines = pango_layout_get_line_count(layout);
    // Tops below move only when the estimate was wrong.
    if (entry.height != height || entry.lines != lines)
        m_topsValid = std::min(m_topsValid, index);
    entry.height = height;
    entry.lines = lines;
    entry.exact = true;
    // The widest laid-out paragraph including its margin; it only grows until InvalidateAll.
    m_widest = std::max(m_widest, width + left);
    return entry;
}

// Entry i of the tops vector is paragraph i's y, and entry i of the first-lines vector is the
// number of its first line, with the totals in entry count. Only indices up to m_topsValid are
// valid, and this extends them to index. For example, heights 16, 32 and 16 give tops 0, 16, 48
// and 64.
void TextView::EnsureTops(int index)
{
    const int count = static_cast<int>(m_entries.size());
    if (static_cast<int>(m_tops.size()) != count + 1) {
        m_tops.resize(static_cast<size_t>(count) + 1);
        m_firstLines.resize(static_cast<size_t>(count) + 1);
        m_tops[0] = 0;
        m_firstLines[0] = 0;
    }
    // Clamped after paragraphs were removed.
    m_topsValid = std::min(m_topsValid, count);
    index = std::min(index, count);
    // Only as far as asked: laying out the paragraphs of a screen moves the
    // tops below it, which are counted again when something needs them.
    for (int i = m_topsValid; i < index; ++i) {
        const Entry& entry = m_entries[static_cast<size_t>(i)];
        m_tops[static_cast<size_t>(i) + 1] = m_tops[static_cast<size_t>(i)] + entry.height;
        m_firstLines[static_cast<size_t>(i) + 1] = m_firstLines[static_cast<size_t>(i)] + entry.lines;
    }
    m_topsValid = std::max(m_topsValid, index);
}

// The top may rest on estimated heights of paragraphs above.
int TextView::ParagraphTop(int index)
{
    EnsureTops(index);
    return m_tops[static_cast<size_t>(index)];
}

// Either the estimate or the laid-out height, whichever the entry holds now.
int TextView::ParagraphHeight(int index)
{
    return m_entries[static_cast<size_t>(index)].height;
}

int TextView::TotalHeight()
{
    const int count = static_cast<int>(m_entries.size());
    EnsureTops(count);
    return m_tops[static_cast<size_t>(count)];
}

// Lays out paragraphs from the first one only until their sum passes height. With 500 paragraphs
// and a height of 400, the answer is true with no layout at all.
bool TextView::TallerThan(int height)
{
    const int count = static_cast<int>(m_entries.size());
    // Every paragraph is at least a pixel high, laid out or not.
    if (count > height)
        return true;
    int bottom = 0;
    for (int i = 0; i < count; ++i) {
        bottom += Laid(i).height;
        if (bottom > height)
            return true;
    }
    return false;
}

// Tops are extended 64 paragraphs at a time. upper_bound then finds the first top greater than y,
// and the paragraph before it contains y. With tops 0, 16, 48, 64, y = 20 gives paragraph 1. A y
// above 0 or below the end is clamped to the first or last paragraph.
int TextView::ParagraphAtY(int y)
{
    const int count = static_cast<int>(m_entries.size());
    EnsureTops(0);
    // Tops are counted on until one passes y.
    while (m_topsValid < count && m_tops[static_cast<size_t>(m_topsValid)] <= y)
        EnsureTops(std::min(count, m_topsValid + 64));
    auto end = m_tops.begin() + m_topsValid + 1;
    auto it = std::upper_bound(m_tops.begin(), end, y);
    return std::clamp(static_cast<int>(it - m_tops.begin()) - 1, 0, count - 1);
}

// Finds the first character starting at or after byte; for a byte at a character's start, that is
// the character itself.
int TextView::OffsetOfByte(const Entry& entry, int byte) const
{
    auto it = std::lower_bound(entry.byteOf.begin(), entry.byteOf.end(), byte);
    return static_cast<int>(it - entry.byteOf.begin());
}

// A 1 px wide caret at the strong cursor position. The offset is clamped to 0..length, so a cp on
// the paragraph mark sits after the text.
RECT TextView::CaretRect(int cp)
{
    const int index = m_document.ParagraphOf(cp);
    Entry& entry = Laid(index);
    const int offset = std::clamp(cp - m_document.ParagraphStart(index), 0, static_cast<int>(entry.byteOf.size()) - 1);
    PangoRectangle strong {};
    pango_layout_get_cursor_pos(entry.layout, entry.byteOf[static_cast<size_t>(offset)], &strong, nullptr);
    const int top = ParagraphTop(index);
    RECT rect;
    rect.left = LeftMargin(index) + PANGO_PIXELS(strong.x);
    rect.right = rect.left + 1;
    rect.top = top + PANGO_PIXELS(strong.y);
    rect.bottom = rect.top + std::max(1, PANGO_PIXELS(strong.height));
    return rect;
}

// The y is clamped into the hit paragraph. A trailing result means the point lies in the
// character's later half, so the position moves one cursor stop past it.
int TextView::PositionFromPoint(int x, int y)
{
    const int index = ParagraphAtY(y);
    Entry& entry = Laid(index);
    const int start = m_document.ParagraphStart(index);
    int byte = 0, trailing = 0;
    const int localY = std::clamp(y - ParagraphTop(index), 0, std::max(0, entry.height - 1));
    pango_layout_xy_to_index(entry.layout, (x - LeftMargin(index)) * PANGO_SCALE, localY * PANGO_SCALE, &byte,
                             &trailing);
    int offset = OffsetOfByte(entry, byte);
    const int length = m_document.ParagraphAt(index).text.Length();
    if (trailing > 0 && offset < length)
        offset = NextCursorPosition(start + offset, true) - start;
    return start + std::min(offset, length);
}

// A line number needs exact line counts for every paragraph before it, so all of them up to
// lastParagraph are laid out.
void TextView::EnsureLinesExact(int lastParagraph)
{
    if (m_settings.wrapWidth <= 0)
        return; // unwrapped paragraphs are one line each, laid out or not
    for (int i = 0; i <= lastParagraph && i < static_cast<int>(m_entries.size()); ++i)
        if (!m_entries[static_cast<size_t>(i)].exact)
            Laid(i);
}

// With wrapping, this lays out the whole document.
int TextView::LineCount()
{
    const int count = static_cast<int>(m_entries.size());
    EnsureLinesExact(count - 1);
    EnsureTops(count);
    return m_firstLines[static_cast<size_t>(count)];
}

// A cp at or past the document's length gets LineCount, one past the last line's index. Unwrapped,
// a paragraph's index is its line number.
int TextView::LineOfPosition(int cp)
{
    if (cp >= m_document.Length())
        return LineCount();
    const int index = m_document.ParagraphOf(cp);
    EnsureLinesExact(index);
    EnsureTops(index);
    int line = m_firstLines[static_cast<size_t>(index)];
    if (m_settings.wrapWidth > 0) {
        Entry& entry = Laid(index);
        const int offset = cp - m_document.ParagraphStart(index);
        int lineInParagraph = 0, x = 0;
        pango_layout_index_to_line_x(entry.layout, entry.byteOf[static_cast<size_t>(offset)], FALSE,
                                     &lineInParagraph, &x);
        line += lineInParagraph;
    }
    return line;
}

std::pair<int, int> TextView::LocateLine(int line)
{
    // No such line: before the first or past the last.
    if (line < 0)
        return {-1, 0};
    if (m_settings.wrapWidth <= 0)
        return {line < static_cast<int>(m_entries.size()) ? line : -1, 0};
    // Lay out until the line's paragraph is reached.
    int index = 0;
    int first = 0;
    for (; index < static_cast<int>(m_entries.size()); ++index) {
        Entry& entry = Laid(index);
        if (line < first + entry.lines)
            return {index, line - first};
        first += entry.lines;
    }
    return {-1, 0};
}

int TextView::LineStart(int line)
{
    if (line < 0)
        return -1;
    if (m_settings.wrapWidth <= 0 && line >= static_cast<int>(m_entries.size()))
        return -1;
    auto [index, inParagraph] = LocateLine(line);
    if (index < 0)
        return -1;
    const int start = m_document.ParagraphStart(index);
    if (inParagraph == 0)
        return start;
    Entry& entry = Laid(index);
    PangoLayoutLine* layoutLine = pango_layout_get_line_readonly(entry.layout, inParagraph);
    return start + OffsetOfByte(entry, layoutLine->start_index);
}

// The last line of a paragraph ends at its text length, before the mark. A missing line gives the
// document's text length.
int TextView::LineEnd(int line)
{
    auto [index, inParagraph] = LocateLine(line);
    if (index < 0)
        return m_document.TextLength();
    const int start = m_document.ParagraphStart(index);
    const int length = m_document.ParagraphAt(index).text.Length();
    if (m_settings.wrapWidth <= 0)
        return start + length;
    Entry& entry = Laid(index);
    if (inParagraph + 1 >= entry.lines)
        return start + length;
    PangoLayoutLine* layoutLine = pango_layout_get_line_readonly(entry.layout, inParagraph);
    return start + OffsetOfByte(entry, layoutLine->start_index + layoutLine->length);
}

std::pair<int, int> TextView::LineYRange(int line)
{
    auto [index, inParagraph] = LocateLine(std::max(0, line));
    if (index < 0) {
        const int end = TotalHeight();
        return {end, end + m_lineHeight};
    }
    Entry& entry = Laid(index);
    PangoLayoutIter* iter = pango_layout_get_iter(entry.layout);
    for (int i = 0; i < inParagraph; ++i)
        pango_layout_iter_next_line(iter);
    int y0 = 0, y1 = 0;
    pango_layout_iter_get_line_yrange(iter, &y0, &y1);
    pango_layout_iter_free(iter);
    const int top = ParagraphTop(index);
    return {top + PANGO_PIXELS(y0), top + std::max(PANGO_PIXELS(y0) + 1, PANGO_PIXELS(y1))};
}

int TextView::LineTop(int line)
{
    return LineYRange(line).first;
}

int TextView::LineHeight(int line)
{
    const auto [top, bottom] = LineYRange(line);
    return bottom - top;
}

// A hit test at the vertical middle of the line.
int TextView::PositionInLine(int line, int x)
{
    const int top = LineTop(line);
    return PositionFromPoint(x, top + LineHeight(line) / 2);
}

// Starts at cp's offset plus from and steps until stop holds or the paragraph's edge is reached,
// so the result never leaves cp's paragraph.
template <class Stop>
int TextView::ScanLogAttrs(int cp, int from, int step, Stop stop)
{
    const int index = m_document.ParagraphOf(cp);
    const int start = m_document.ParagraphStart(index);
    const int length = m_document.ParagraphAt(index).text.Length();
    Entry& entry = Laid(index);
    int count = 0;
    const PangoLogAttr* attrs = pango_layout_get_log_attrs_readonly(entry.layout, &count);
    // Log attributes count the paragraph's characters one for one, and one
    // more for its end.
    int offset = std::clamp(cp - start + from, 0, std::min(length, count - 1));
    while (!stop(attrs[offset]) && (step > 0 ? offset < length : offset > 0))
        offset += step;
    return start + std::clamp(offset, 0, length);
}

// From the paragraph mark, forward moves one position into the next paragraph. Starting the scan
// one step away keeps cp itself from matching: an e followed by a combining accent at offset 0
// goes forward to offset 2.
int TextView::NextCursorPosition(int cp, bool forward)
{
    const int index = m_document.ParagraphOf(cp);
    const int offset = cp - m_document.ParagraphStart(index);
    // Across a paragraph mark one character at a time.
    if (forward && offset >= m_document.ParagraphAt(index).text.Length())
        return std::min(cp + 1, m_document.TextLength());
    if (!forward && offset == 0)
        return std::max(cp - 1, 0);
    const int step = forward ? 1 : -1;
    return ScanLogAttrs(cp, step, step, [](const PangoLogAttr& a) { return a.is_cursor_position; });
}

// A from of 0 lets cp itself be the answer when it is already a word start or end.
int TextView::WordStart(int cp)
{
    return ScanLogAttrs(cp, 0, -1, [](const PangoLogAttr& a) { return a.is_word_start; });
}

int TextView::WordEnd(int cp)
{
    return ScanLogAttrs(cp, 0, 1, [](const PangoLogAttr& a) { return a.is_word_end; });
}

// From the mark, this moves one position into the next paragraph.
int TextView::NextWordStart(int cp)
{
    const int index = m_document.ParagraphOf(cp);
    if (cp - m_document.ParagraphStart(index) >= m_document.ParagraphAt(index).text.Length())
        return std::min(cp + 1, m_document.TextLength());
    // Past the word and the spaces after it, as Windows moves.
    return ScanLogAttrs(cp, 1, 1, [](const PangoLogAttr& a) { return a.is_word_start; });
}

int TextView::PreviousWordStart(int cp)
{
    // At a paragraph's start, this moves one position back into the previous paragraph.
    if (cp == m_document.ParagraphStart(m_document.ParagraphOf(cp)))
        return std::max(cp - 1, 0);
    return ScanLogAttrs(cp, -1, -1, [](const PangoLogAttr& a) { return a.is_word_start; });
}

// Link offsets are relative to the paragraph; the returned range is in document positions.
bool TextView::LinkAt(int cp, CHARRANGE& range)
{
    if (!m_settings.autoUrl || cp < 0 || cp >= m_document.Length())
        return false;
    const int index = m_document.ParagraphOf(cp);
    FindLinks(index);
    const int start = m_document.ParagraphStart(index);
    for (const auto& [from, to] : m_entries[static_cast<size_t>(index)].links) {
        if (cp - start >= from && cp - start < to) {
            range = {start + from, start + to};
            return true;
        }
    }
    return false;
}

// Draws the paragraphs from the one at view y top until one starts at or below bottom, each at
// origin plus its top. Laying out drawn paragraphs can move the tops of later ones, and these are
// read again per paragraph.
void TextView::Draw(cairo_t* cr, double originX, double originY, int top, int bottom, int selMin, int selMax,
                    const Colors& colors)
{
    if (m_entries.empty() || top >= bottom)
        return;
    int index = ParagraphAtY(top);
    const int count = static_cast<int>(m_entries.size());
    for (; index < count; ++index) {
        Entry& entry = Laid(index);
        const int y = ParagraphTop(index);
        if (y >= bottom)
            break;
        const double x0 = originX + LeftMargin(index);
        const double y0 = originY + y;
        const int start = m_document.ParagraphStart(index);
        const int length = m_document.ParagraphAt(index).text.Length();

        // Pass 1: the selection's background, line by line. A selected mark
        // shows as a narrow block after its line.
        std::vector<cairo_rectangle_t> selected;
        // Clamped to length + 1 so that the mark, at offset length, can be selected. For a
        // paragraph at 10 of length 5 with selection 12..20, from is 2 and to is 6: bytes 2..5 are
        // highlighted, plus the mark's block.
        const int from = std::clamp(selMin - start, 0, length + 1);
        const int to = std::clamp(selMax - start, 0, length + 1);
        if (from < to) {
            const int a = entry.byteOf[static_cast<size_t>(std::min(from, length))];
            const int b = entry.byteOf[static_cast<size_t>(std::min(to, length))];
            PangoLayoutIter* iter = pango_layout_get_iter(entry.layout);
            do {
                PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
                int lineTop = 0, lineBottom = 0;
                pango_layout_iter_get_line_yrange(iter, &lineTop, &lineBottom);
                PangoRectangle logical {};
                pango_layout_iter_get_line_extents(iter, nullptr, &logical);
                int* ranges = nullptr;
                int rangeCount = 0;
                // When only the mark is selected, a equals b and no text range is drawn.
                if (a < b) {
                    pango_layout_line_get_x_ranges(line, a, b, &ranges, &rangeCount);
                    for (int r = 0; r < rangeCount; ++r) {
                        const double left = x0 + ranges[2 * r] / double(PANGO_SCALE);
                        const double right = x0 + ranges[2 * r + 1] / double(PANGO_SCALE);
                        if (right > left)
                            selected.push_back({left, y0 + lineTop / double(PANGO_SCALE), right - left,
                                                (lineBottom - lineTop) / double(PANGO_SCALE)});
                    }
                    g_free(ranges);
                }
                // The mark's block is 4 px wide and sits after the last line's logical extent.
                if (to > length && pango_layout_iter_at_last_line(iter)) {
                    const double end = x0 + (logical.x + logical.width) / double(PANGO_SCALE);
                    selected.push_back({end, y0 + lineTop / double(PANGO_SCALE), 4.0,
                                        (lineBottom - lineTop) / double(PANGO_SCALE)});
                }
            } while (pango_layout_iter_next_line(iter));
            pango_layout_iter_free(iter);
        }
        if (!selected.empty()) {
            SetColor(cr, colors.highlight);
            for (const auto& r : selected)
                cairo_rectangle(cr, r.x, r.y, r.width, r.height);
            cairo_fill(cr);
        }

        // Pass 2: the text in its own colours.
        SetColor(cr, entry.color);
        cairo_move_to(cr, x0, y0);
        pango_cairo_show_layout(cr, entry.layout);

        // Pass 3: the selected part once more, in the selection's text colour.
        if (!selected.empty()) {
            // Save and restore keep the clip to this paragraph's selection.
            cairo_save(cr);
            for (const auto& r : selected)
                cairo_rectangle(cr, r.x, r.y, r.width, r.height);
            cairo_clip(cr);
            cairo_new_path(cr);
            cairo_move_to(cr, x0, y0);
            // Adds the glyph outlines at the paragraph's origin; filling them inside the clip
            // recolours only the selected glyphs.
            pango_cairo_layout_path(cr, entry.layout);
            SetColor(cr, colors.highlightText);
            cairo_fill(cr);
            cairo_restore(cr);
        }
    }
}

} // namespace win32::richedit
