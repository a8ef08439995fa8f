/*
 * Holds the document as a vector of paragraphs, each with its text, a run list covering text and
 * mark, and a paragraph format index, plus a lazily kept table of paragraph start positions. Reads
 * such as Text and Copy walk a range paragraph by paragraph through ForEachPiece and join the
 * pieces into one string or Fragment. Replace cuts a fragment at its '\r' marks into new
 * paragraphs, joins on the head before the range and the tail after it, and swaps them in for the
 * old ones, while ResetToLines rebuilds everything from line records. Each edit lowers
 * m_startsValid so the next position query recomputes starts from the first paragraph that moved.
 */
#include "richedit/TextDocument.h"

#include <algorithm>
#include <cassert>

namespace win32::richedit {

namespace {

// Appends a run, joining it to the last when the format is the same.
template <class Runs>
void AppendRun(Runs& runs, int length, int format)
{
    // Empty or negative lengths add nothing, so run lists never hold a zero-length run.
    if (length <= 0)
        return;
    if (!runs.empty() && runs.back().format == format)
        runs.back().length += length;
    else
        runs.push_back({length, format});
}

// The runs of [from, to) of a run list.
template <class Out, class Runs>
void AppendRuns(Out& out, const Runs& runs, int from, int to)
{
    // cp is the start of the current run and each run is clipped to [from, to): runs {3,A},{4,B}
    // with [2,5) give 1 of A and 2 of B, then stop since 7 >= 5. Appending merges with out's last
    // run, so pieces from neighbouring paragraphs join when their formats match.
    int cp = 0;
    for (const Run& run : runs) {
        const int end = cp + run.length;
        const int a = std::max(cp, from);
        const int b = std::min(end, to);
        if (a < b)
            AppendRun(out, b - a, run.format);
        if (end >= to)
            break;
        cp = end;
    }
}

} // namespace

Fragment Fragment::Plain(std::wstring text, int format, int paraFormat)
{
    Fragment fragment;
    fragment.text = std::move(text);
    // Empty text gets no run at all.
    AppendRun(fragment.runs, fragment.Length(), format);
    fragment.paraFormats.assign(static_cast<size_t>(std::count(fragment.text.begin(), fragment.text.end(), L'\r')),
                                paraFormat);
    return fragment;
}

void Fragment::Truncate(int length)
{
    // Lengths at or past the end change nothing; a negative length empties the fragment.
    if (length >= Length())
        return;
    text.resize(static_cast<size_t>(std::max(length, 0)));
    std::vector<Run> kept;
    // Runs are recut to the new text length.
    AppendRuns(kept, runs, 0, Length());
    runs = std::move(kept);
    // Marks are counted from the start, so the entries kept belong to the marks that remain.
    paraFormats.resize(static_cast<size_t>(std::count(text.begin(), text.end(), L'\r')));
    // The paragraph the fragment now ends in is no longer the one a trailing format described.
    trailingParaFormat = -1;
}

void Fragment::DropClosingMark()
{
    if (text.empty() || text.back() != L'\r')
        return;
    // Read before Truncate, which resets trailingParaFormat to -1; hence it is assigned only
    // afterwards.
    const int closed = paraFormats.empty() ? -1 : paraFormats.back();
    Truncate(Length() - 1);
    trailingParaFormat = closed;
}

int Paragraph::FormatAt(int offset) const
{
    int cp = 0;
    for (const Run& run : runs) {
        cp += run.length;
        if (offset < cp)
            return run.format;
    }
    // An offset past all runs takes the last run's format; a paragraph with no runs reads as
    // format 0.
    return runs.empty() ? 0 : runs.back().format;
}

TextDocument::TextDocument()
{
    Paragraph last;
    // An empty document is one paragraph holding only its final mark, matching m_length of 1.
    last.runs.push_back({1, 0});
    m_paragraphs.push_back(std::move(last));
}

void TextDocument::UpdateStarts() const
{
    const int count = ParagraphCount();
    // Nothing to do when every start is valid and the cache size matches the paragraph count.
    if (m_startsValid >= count && static_cast<int>(m_starts.size()) == count)
        return;
    m_starts.resize(static_cast<size_t>(count));
    int index = std::min(m_startsValid, count);
    // Recomputing resumes at the first invalid paragraph, from the previous start plus that
    // paragraph's length; earlier entries are kept.
    int cp = index == 0 ? 0 : m_starts[static_cast<size_t>(index - 1)] + m_paragraphs[static_cast<size_t>(index - 1)].Length();
    for (; index < count; ++index) {
        m_starts[static_cast<size_t>(index)] = cp;
        cp += m_paragraphs[static_cast<size_t>(index)].Length();
    }
    m_startsValid = count;
    // The last start plus the last paragraph's length must equal the document length.
    assert(cp == m_length);
}

int TextDocument::ParagraphStart(int index) const
{
    UpdateStarts();
    return m_starts[static_cast<size_t>(index)];
}

int TextDocument::ParagraphOf(int cp) const
{
    UpdateStarts();
    // Out-of-range positions map to the first or last paragraph.
    cp = std::clamp(cp, 0, m_length - 1);
    // upper_bound finds the first start past cp: with starts {0,4,9}, cp 4 gives the entry 9 at
    // index 2, so paragraph 1; cp 3 gives paragraph 0.
    auto it = std::upper_bound(m_starts.begin(), m_starts.end(), cp);
    return static_cast<int>(it - m_starts.begin()) - 1;
}

std::wstring TextDocument::Text(int cpMin, int cpMax) const
{
    std::wstring text;
    cpMin = std::clamp(cpMin, 0, m_length);
    cpMax = std::clamp(cpMax, cpMin, m_length);
    text.reserve(static_cast<size_t>(cpMax - cpMin));
    ForEachPiece(cpMin, cpMax, [&](const Paragraph& paragraph, int, int from, int to) {
        // The offset at the text's length is the mark, added as '\r' only when the piece reaches
        // the paragraph's end.
        const int textTo = std::min(to, paragraph.text.Length());
        if (from < textTo)
            text.append(paragraph.text.Get(), static_cast<size_t>(from), static_cast<size_t>(textTo - from));
        if (to == paragraph.Length())
            text.push_back(L'\r');
    });
    return text;
}

Fragment TextDocument::Copy(int cpMin, int cpMax) const
{
    Fragment fragment;
    cpMin = std::clamp(cpMin, 0, m_length);
    cpMax = std::clamp(cpMax, cpMin, m_length);
    fragment.text = Text(cpMin, cpMax);
    ForEachPiece(cpMin, cpMax, [&](const Paragraph& paragraph, int, int from, int to) {
        // All pieces feed one run list, and paraFormats gets one entry for each '\r' that Text put
        // in the string, in the same order.
        AppendRuns(fragment.runs, paragraph.runs, from, to);
        if (to == paragraph.Length())
            fragment.paraFormats.push_back(paragraph.paraFormat);
    });
    return fragment;
}

int TextDocument::FormatAt(int cp) const
{
    const int index = ParagraphOf(cp);
    return m_paragraphs[static_cast<size_t>(index)].FormatAt(cp - ParagraphStart(index));
}

ParagraphChange TextDocument::Replace(int cpMin, int cpMax, const Fragment& fragment)
{
    // Clamping to TextLength keeps the final mark out of every range, so it is never removed.
    cpMin = std::clamp(cpMin, 0, TextLength());
    cpMax = std::clamp(cpMax, cpMin, TextLength());
    const int first = ParagraphOf(cpMin);
    const int last = ParagraphOf(cpMax);
    // These refer into m_paragraphs and are read only before pass 2 moves paragraphs; head and
    // tail are the same paragraph when the range lies in one.
    const Paragraph& head = m_paragraphs[static_cast<size_t>(first)];
    const Paragraph& tail = m_paragraphs[static_cast<size_t>(last)];
    const int headOffset = cpMin - ParagraphStart(first);
    const int tailOffset = cpMax - ParagraphStart(last);

    // Pass 1: cut the fragment into paragraphs at its marks; the first joins
    // the head's text before the range, the last the tail's text after it.
    // One paragraph for each mark the fragment brings, and the last.
    std::vector<Paragraph> made(1);
    made.reserve(fragment.paraFormats.size() + 1);
    made[0].text.Edit().assign(head.text.Get(), 0, static_cast<size_t>(headOffset));
    AppendRuns(made[0].runs, head.runs, 0, headOffset);
    size_t mark = 0;
    int cp = 0;
    size_t runIndex = 0;
    int runLeft = fragment.runs.empty() ? 0 : fragment.runs[0].length;
    // runIndex and runLeft persist across calls, so successive pieces and marks take the
    // fragment's runs in order.
    auto takeRuns = [&](Paragraph& into, int count) {
        while (count > 0 && runIndex < fragment.runs.size()) {
            const int now = std::min(count, runLeft);
            AppendRun(into.runs, now, fragment.runs[runIndex].format);
            count -= now;
            runLeft -= now;
            if (runLeft == 0 && ++runIndex < fragment.runs.size())
                runLeft = fragment.runs[runIndex].length;
        }
        // A fragment whose runs fall short is given the default format.
        AppendRun(into.runs, count, 0);
    };
    const int fragmentLength = fragment.Length();
    while (cp < fragmentLength) {
        const size_t end = fragment.text.find(L'\r', static_cast<size_t>(cp));
        const int pieceEnd = end == std::wstring::npos ? fragmentLength : static_cast<int>(end);
        Paragraph& current = made.back();
        current.text.Edit().append(fragment.text, static_cast<size_t>(cp), static_cast<size_t>(pieceEnd - cp));
        takeRuns(current, pieceEnd - cp);
        cp = pieceEnd;
        if (end == std::wstring::npos)
            break;
        takeRuns(current, 1); // the mark
        // A mark without a paraFormats entry gets format 0.
        current.paraFormat = mark < fragment.paraFormats.size() ? fragment.paraFormats[mark] : 0;
        ++mark;
        ++cp;
        made.emplace_back();
    }
    // The paragraph holding cpMax keeps its mark and format: replacing "b" in "abc" by "x\ry"
    // gives "ax" closed by the fragment's mark and paraFormats[0], then "yc" closed by the old
    // mark with the old format.
    Paragraph& closing = made.back();
    closing.text.Edit().append(tail.text.Get(), static_cast<size_t>(tailOffset), std::wstring::npos);
    AppendRuns(closing.runs, tail.runs, tailOffset, tail.Length());
    closing.paraFormat = tail.paraFormat;

    // Pass 2: put the new paragraphs in place of the old.
    const int removed = last - first + 1;
    const int inserted = static_cast<int>(made.size());
    m_length += fragmentLength - (cpMax - cpMin);
    auto at = m_paragraphs.begin() + first;
    const int common = std::min(removed, inserted);
    // The first common paragraphs are move-assigned in place; extras are inserted or surplus old
    // ones erased after them, both through an iterator taken before the vector changes.
    std::move(made.begin(), made.begin() + common, at);
    if (inserted > removed)
        m_paragraphs.insert(at + common, std::make_move_iterator(made.begin() + common), std::make_move_iterator(made.end()));
    else if (removed > inserted)
        m_paragraphs.erase(at + common, at + removed);
    // Starts up to and including first stay valid, since the paragraphs before it kept their
    // lengths.
    m_startsValid = std::min(m_startsValid, first + 1);
    return {first, removed, inserted};
}

ParagraphChange TextDocument::ResetToLines(const std::shared_ptr<const std::string>& bytes,
                                           const std::vector<Utf8Line>& lines, int format, int paraFormat)
{
    // At least one line is needed so the document keeps a last paragraph and its mark.
    assert(!lines.empty());
    const int removed = ParagraphCount();
    // The paragraphs are made in the storage of those they replace: a
    // document loaded again and again touches no fresh memory for them.
    m_paragraphs.clear();
    m_paragraphs.reserve(lines.size());
    m_length = 0;
    for (const Utf8Line& line : lines) {
        Paragraph& paragraph = m_paragraphs.emplace_back();
        // Paragraphs get only a raw pointer to the bytes; m_sources below holds the shared
        // ownership.
        paragraph.text = ParagraphText(bytes.get(), line.offset, line.byteLength, line.length);
        // One run covers the line's text and its mark, hence length + 1.
        paragraph.runs.push_back({line.length + 1, format});
        paragraph.paraFormat = paraFormat;
        m_length += line.length + 1;
    }
    // Every paragraph that read the earlier bytes is gone.
    m_sources.assign(1, bytes);
    // Every cached start is invalid, to be rebuilt on the next query.
    m_startsValid = 0;
    return {0, removed, ParagraphCount()};
}

ParagraphChange TextDocument::SetParaFormat(int first, int last, int paraFormat)
{
    // An out-of-range first is clamped into the document, and a last below first becomes first.
    first = std::clamp(first, 0, ParagraphCount() - 1);
    last = std::clamp(last, first, ParagraphCount() - 1);
    for (int i = first; i <= last; ++i)
        m_paragraphs[static_cast<size_t>(i)].paraFormat = paraFormat;
    // Lengths do not change, so starts stay valid; equal removed and inserted counts mark these
    // paragraphs for new layout only.
    return {first, last - first + 1, last - first + 1};
}

} // namespace win32::richedit
