/*
 * Turns a string into positioned lines inside a layout rectangle in four passes. It splits at line
 * feeds and wraps each paragraph, then picks how many lines the height admits, trims the lines
 * that show, and finally aligns them and computes their bounding box. Every width comes from the
 * GDI font's extent of a run, so measuring and drawing agree. The helpers keep no state apart from
 * the font they query, and LayOutText drives them in that order.
 */
#include "TextLayout.h"

#include <algorithm>
#include <cmath>

namespace Gdiplus {

namespace {

const std::wstring kEllipsis = L"...";

bool IsSpace(wchar_t c)
{
    // U+3000 counts as a space here and also falls in the ideographic ranges below. IsSpace is
    // tested first when wrapping, so it acts as a space.
    return c == L' ' || c == L'\t' || c == 0x3000;
}

// Ideographs and kana may break on either side.
bool IsIdeographic(wchar_t c)
{
    // The ranges are inclusive. WrapParagraph allows a break after any such character and before
    // one.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF)
           || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x3000 && c <= 0x303F);
}

REAL Width(win32::GdiFont& font, const std::wstring& text, size_t count)
{
    // The count is clamped to the string's length, so a count past the end measures the whole
    // string.
    return static_cast<REAL>(font.Extent(text.data(), std::min(count, text.size())));
}

// The width of a line as laid out: trailing spaces do not count unless the
// format measures them.
REAL LineWidth(win32::GdiFont& font, const std::wstring& line, bool trailingSpaces)
{
    // For example, "ab  " with trailingSpaces false is measured as "ab".
    size_t end = line.size();
    if (!trailingSpaces)
        while (end > 0 && IsSpace(line[end - 1]))
            --end;
    return Width(font, line, end);
}

// Splits one paragraph into lines no wider than `limit`: at the last space
// or ideograph boundary that fits, else inside the word.
void WrapParagraph(win32::GdiFont& font, const std::wstring& paragraph, REAL limit, std::vector<std::wstring>& out)
{
    size_t start = 0;
    while (start < paragraph.size()) {
        REAL width = 0;
        size_t end = start, lastBreak = std::wstring::npos;
        for (; end < paragraph.size(); ++end) {
            wchar_t c = paragraph[end];
            // Advances are summed one character at a time, each measured on its own.
            REAL advance = static_cast<REAL>(font.Extent(&paragraph[end], 1));
            // Spaces never force a break, so a run of spaces may hang past the limit. With limit
            // 100, width 95 and advance 6, the sum 101 exceeds 100.001 and the line stops before
            // that character.
            if (!IsSpace(c) && width + advance > limit + 0.001f)
                break;
            width += advance;
            // A break is allowed after a space, after an ideograph, and before an ideograph.
            if (IsSpace(c))
                lastBreak = end + 1;
            else if (IsIdeographic(c) || (end + 1 < paragraph.size() && IsIdeographic(paragraph[end + 1])))
                lastBreak = end + 1;
        }
        // The rest of the paragraph fits, so it becomes the last line.
        if (end >= paragraph.size()) {
            out.push_back(paragraph.substr(start));
            return;
        }
        // A break is used only if one was found after at least one character of this line.
        // Otherwise the word is cut, always keeping at least one character so the loop advances: a
        // single character wider than the limit gives end == start and cut == start + 1.
        size_t cut = lastBreak != std::wstring::npos && lastBreak > start ? lastBreak : std::max(end, start + 1);
        out.push_back(paragraph.substr(start, cut - start));
        start = cut;
    }
    // An empty paragraph never enters the loop, yet still yields one empty line so blank lines
    // keep their height.
    if (paragraph.empty())
        out.push_back(std::wstring());
}

// Cuts a line to `limit` by the trimming mode; `more` says that text was
// cut after the line, which an ellipsis shows even when the line fits.
std::wstring Trim(win32::GdiFont& font, const std::wstring& line, REAL limit, StringTrimming trimming, bool more)
{
    bool ellipsis = trimming == StringTrimmingEllipsisCharacter || trimming == StringTrimmingEllipsisWord
                    || trimming == StringTrimmingEllipsisPath;
    bool wholeWords = trimming == StringTrimmingWord || trimming == StringTrimmingEllipsisWord;
    if (trimming == StringTrimmingNone)
        return line;
    // A line that fits and has nothing cut after it is kept as is.
    if (!more && LineWidth(font, line, false) <= limit)
        return line;
    REAL tail = ellipsis ? Width(font, kEllipsis, kEllipsis.size()) : 0;
    size_t keep = line.size();
    // Drops characters from the end until the prefix plus the ellipsis fits. With limit 50 and an
    // ellipsis 12 wide, the prefix must be at most 38 wide.
    while (keep > 0 && Width(font, line, keep) + tail > limit)
        --keep;
    if (wholeWords) {
        size_t word = keep;
        // Backs up to a point with a space on either side. If it reaches the start, a single long
        // word is cut at the character boundary instead.
        while (word > 0 && word < line.size() && !IsSpace(line[word]) && !IsSpace(line[word - 1]))
            --word;
        if (word > 0)
            keep = word;
    }
    // Spaces before the cut are dropped so the ellipsis follows the last visible word.
    while (keep > 0 && IsSpace(line[keep - 1]))
        --keep;
    return line.substr(0, keep) + (ellipsis ? kEllipsis : std::wstring());
}

} // namespace

TextLayout LayOutText(const WCHAR* text, size_t length, win32::GdiFont& font, const RectF& layoutRect,
                      const StringFormat* format)
{
    if (!format)
        format = StringFormat::GenericDefault();
    INT flags = format->GetFormatFlags();
    // A width of 0 turns wrapping off.
    bool wrap = !(flags & StringFormatFlagsNoWrap) && layoutRect.Width > 0;
    bool lineLimit = flags & StringFormatFlagsLineLimit;
    bool trailingSpaces = flags & StringFormatFlagsMeasureTrailingSpaces;
    const TEXTMETRICW& metrics = font.Metrics();
    REAL lineHeight = static_cast<REAL>(metrics.tmHeight);

    // Pass 1: paragraphs, then lines.
    std::vector<std::wstring> lines;
    std::wstring paragraph;
    auto flush = [&] {
        if (wrap)
            WrapParagraph(font, paragraph, layoutRect.Width, lines);
        else
            lines.push_back(paragraph);
        paragraph.clear();
    };
    for (size_t i = 0; i < length; ++i) {
        // Carriage returns are dropped, so CR LF breaks like LF and a lone CR breaks nothing.
        if (text[i] == L'\r')
            continue;
        if (text[i] == L'\n') {
            flush();
            continue;
        }
        paragraph += text[i];
    }
    // The final flush adds the last paragraph. Empty text yields one empty line, and text ending
    // in a line feed yields a trailing empty line.
    flush();

    // Pass 2: the lines that show. With a height limit, whole lines only
    // under the line-limit flag; otherwise a partly visible last line too.
    size_t visible = lines.size();
    if (layoutRect.Height > 0) {
        REAL fit = layoutRect.Height / lineHeight;
        // With height 50 and line height 16, fit is 3.125: the line limit floors this to 3,
        // otherwise it is ceiled to 4. The tolerance stops 3.0000001 from becoming 4.
        size_t limit = static_cast<size_t>(lineLimit ? std::floor(fit + 0.001f) : std::ceil(fit - 0.001f));
        // Without the line-limit flag at least one line shows even when the rectangle is shorter
        // than a line; with it, none may show.
        visible = std::min(visible, std::max<size_t>(limit, lineLimit ? 0 : 1));
    }
    bool cut = visible < lines.size();

    // Pass 3: trimming, where a line is too wide or text was cut after it.
    TextLayout layout;
    REAL limitWidth = layoutRect.Width > 0 ? layoutRect.Width : 0;
    size_t fitted = 0;
    for (size_t i = 0; i < visible; ++i) {
        std::wstring line = lines[i];
        bool last = i + 1 == visible;
        if (limitWidth > 0)
            line = Trim(font, line, limitWidth, format->GetTrimming(), last && cut);
        // Counts the characters of each visible line before trimming; dropped carriage returns and
        // line feeds are not counted.
        fitted += lines[i].size();
        LaidOutLine laidOut;
        // The width is measured after trimming, counting trailing spaces only under the format
        // flag.
        laidOut.width = LineWidth(font, line, trailingSpaces);
        laidOut.text = std::move(line);
        layout.lines.push_back(std::move(laidOut));
    }
    layout.codepointsFitted = static_cast<INT>(fitted);

    // Pass 4: alignment inside the layout rectangle.
    REAL blockHeight = lineHeight * static_cast<REAL>(layout.lines.size());
    REAL top = layoutRect.Y;
    // Vertical alignment needs a height limit. A block taller than the rectangle gets a negative
    // offset and starts above Y.
    if (layoutRect.Height > 0) {
        if (format->GetLineAlignment() == StringAlignmentCenter)
            top += (layoutRect.Height - blockHeight) / 2;
        else if (format->GetLineAlignment() == StringAlignmentFar)
            top += layoutRect.Height - blockHeight;
    }
    REAL left = 0, right = 0;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        LaidOutLine& line = layout.lines[i];
        line.top = top + lineHeight * static_cast<REAL>(i);
        // With no width limit room is 0, so centred lines are centred on X and far-aligned lines
        // end at X.
        REAL room = layoutRect.Width > 0 ? layoutRect.Width : 0;
        line.x = layoutRect.X;
        if (format->GetAlignment() == StringAlignmentCenter)
            line.x += (room - line.width) / 2;
        else if (format->GetAlignment() == StringAlignmentFar)
            line.x += room - line.width;
        // The bounds run from the leftmost line start to the rightmost line end.
        if (i == 0 || line.x < left)
            left = line.x;
        if (i == 0 || line.x + line.width > right)
            right = line.x + line.width;
    }
    layout.bounds = RectF(left, top, right - left, blockHeight);
    // Clipping needs both a width and a height limit.
    layout.clip = !(flags & StringFormatFlagsNoClip) && layoutRect.Width > 0 && layoutRect.Height > 0;
    layout.clipRect = layoutRect;
    return layout;
}

} // namespace Gdiplus
