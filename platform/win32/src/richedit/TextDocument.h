// The text of the services: paragraphs, each its text and its runs of
// character formats, ending in a paragraph mark ('\r') that carries the
// paragraph's format. The last paragraph's mark is the document's end: it
// cannot be deleted and is not part of the text's length.
//
// Every edit is one replacement of a range by a fragment (text with its
// runs and the formats of the paragraph marks it holds), and reports which
// paragraphs it replaced, so that views re-lay only those.
#pragma once

#include "richedit/ParagraphText.h"
#include "richedit/TextFormats.h"

#include <algorithm>
#include <string>
#include <vector>

namespace win32::richedit {

// A piece of rich text. Runs cover the text exactly; each '\r' of the text is
// a paragraph mark whose paragraph format is the matching entry of
// paraFormats.
struct Fragment {
    std::wstring text;
    std::vector<Run> runs;
    std::vector<int> paraFormats;
    // The format of the paragraph the fragment ends in, when it brings one
    // (RTF states it for its last paragraph without a mark); -1 otherwise.
    int trailingParaFormat = -1;

    // Plain text in one format; every '\r' gets the one paragraph format.
    static Fragment Plain(std::wstring text, int format, int paraFormat);
    int Length() const { return static_cast<int>(text.size()); }
    // Keeps the first `length` characters, their runs and their marks.
    void Truncate(int length);
    // Drops the paragraph mark the fragment ends in, if any; the paragraph
    // it closed keeps its format as the trailing one. RTF read over the
    // whole text loses its closing mark so: the text's own last paragraph
    // takes its place.
    void DropClosingMark();
};

struct Paragraph {
    ParagraphText text; // without the mark
    RunList runs;       // cover the text and the mark
    int paraFormat = 0;

    int Length() const { return text.Length() + 1; }
    // The format of the character at an offset (the mark at text.size()).
    int FormatAt(int offset) const;
};

// Which paragraphs one replacement changed: `removed` paragraphs from
// `first` on gave way to `inserted` new ones.
struct ParagraphChange {
    int first = 0;
    int removed = 0;
    int inserted = 0;
};

class TextDocument {
public:
    TextDocument();

    FormatTable<CharFormat>& CharFormats() { return m_charFormats; }
    const FormatTable<CharFormat>& CharFormats() const { return m_charFormats; }
    FormatTable<ParaFormat>& ParaFormats() { return m_paraFormats; }
    const FormatTable<ParaFormat>& ParaFormats() const { return m_paraFormats; }

    // Characters including the final mark.
    int Length() const { return m_length; }
    // Characters of the text: the final mark is not counted.
    int TextLength() const { return m_length - 1; }

    int ParagraphCount() const { return static_cast<int>(m_paragraphs.size()); }
    const Paragraph& ParagraphAt(int index) const { return m_paragraphs[static_cast<size_t>(index)]; }
    int ParagraphStart(int index) const;
    // The paragraph holding the character at cp (0 <= cp < Length()).
    int ParagraphOf(int cp) const;

    // The text of [cpMin, cpMax), marks as '\r'.
    std::wstring Text(int cpMin, int cpMax) const;
    Fragment Copy(int cpMin, int cpMax) const;
    int FormatAt(int cp) const;

    // Replaces [cpMin, cpMax) (cpMax <= TextLength()) by the fragment.
    ParagraphChange Replace(int cpMin, int cpMax, const Fragment& fragment);
    // Replaces everything by plain text in one format: the paragraphs of
    // UTF-8 bytes found by SplitUtf8Lines, each decoded when first read.
    ParagraphChange ResetToLines(const std::shared_ptr<const std::string>& bytes, const std::vector<Utf8Line>& lines,
                                 int format, int paraFormat);
    // Gives paragraphs [first, last] a paragraph format.
    ParagraphChange SetParaFormat(int first, int last, int paraFormat);

    // Calls visit(format, cpStart, cpEnd) for each run piece in [cpMin, cpMax).
    template <class Visit>
    void ForEachRun(int cpMin, int cpMax, Visit visit) const;

private:
    void UpdateStarts() const;
    // Calls visit(paragraph, its start, from, to) with the offsets of
    // [cpMin, cpMax) in each paragraph it crosses (to counts the mark).
    template <class Visit>
    void ForEachPiece(int cpMin, int cpMax, Visit visit) const;

    FormatTable<CharFormat> m_charFormats;
    FormatTable<ParaFormat> m_paraFormats;
    std::vector<Paragraph> m_paragraphs;
    // The bytes that loaded paragraphs are read from until they are decoded.
    std::vector<std::shared_ptr<const std::string>> m_sources;
    int m_length = 1;
    // Paragraph starts, valid below m_startsValid.
    mutable std::vector<int> m_starts;
    mutable int m_startsValid = 0;
};

template <class Visit>
void TextDocument::ForEachPiece(int cpMin, int cpMax, Visit visit) const
{
    if (cpMin >= cpMax)
        return;
    int index = ParagraphOf(cpMin);
    int start = ParagraphStart(index);
    for (; index < ParagraphCount() && start < cpMax; ++index) {
        const Paragraph& paragraph = m_paragraphs[static_cast<size_t>(index)];
        visit(paragraph, start, std::max(cpMin - start, 0), std::min(cpMax - start, paragraph.Length()));
        start += paragraph.Length();
    }
}

template <class Visit>
void TextDocument::ForEachRun(int cpMin, int cpMax, Visit visit) const
{
    ForEachPiece(cpMin, cpMax, [&](const Paragraph& paragraph, int start, int from, int to) {
        int offset = 0;
        for (const Run& run : paragraph.runs) {
            const int runEnd = offset + run.length;
            if (runEnd > from && offset < to)
                visit(run.format, start + std::max(offset, from), start + std::min(runEnd, to));
            offset = runEnd;
        }
    });
}

} // namespace win32::richedit
