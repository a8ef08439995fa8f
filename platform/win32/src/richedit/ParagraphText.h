// The text of one paragraph and its runs of formats, kept small: a loaded
// document's paragraphs share the bytes they were read from and decode their
// own part on first use, and a paragraph in one format keeps its run inline.
// Opening a long plain text file so costs one pass over its bytes.
#pragma once

#include <winnt.h>

#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace win32::richedit {

struct Run {
    int length;
    int format; // index in the document's character formats
};

// Runs with the first kept inline; more go to the heap together.
class RunList {
public:
    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    const Run* begin() const { return m_count <= 1 ? &m_inline : m_heap.data(); }
    const Run* end() const { return begin() + m_count; }
    Run* begin() { return m_count <= 1 ? &m_inline : m_heap.data(); }
    Run* end() { return begin() + m_count; }
    Run& back() { return begin()[m_count - 1]; }
    const Run& back() const { return begin()[m_count - 1]; }
    void push_back(const Run& run)
    {
        if (m_count == 0) {
            m_inline = run;
        } else {
            if (m_count == 1)
                m_heap.assign(1, m_inline);
            m_heap.push_back(run);
        }
        ++m_count;
    }

private:
    Run m_inline {0, 0};
    uint32_t m_count = 0;
    std::vector<Run> m_heap;
};

class ParagraphText {
public:
    ParagraphText() = default;
    // A paragraph's part of valid UTF-8 bytes shared by the document's
    // paragraphs: `length` characters in [offset, offset + byteLength). The
    // document keeps the bytes for as long as any paragraph reads them.
    ParagraphText(const std::string* bytes, uint32_t offset, uint32_t byteLength, int length)
        : m_bytes(bytes)
        , m_offset(offset)
        , m_byteLength(byteLength)
        , m_length(length)
    {
    }

    int Length() const { return m_bytes ? m_length : static_cast<int>(m_text.size()); }
    // The text, decoded on first use.
    const std::wstring& Get() const
    {
        if (m_bytes)
            Decode();
        return m_text;
    }
    // The text to change in place.
    std::wstring& Edit()
    {
        if (m_bytes)
            Decode();
        return m_text;
    }

private:
    void Decode() const;

    mutable std::wstring m_text;
    mutable const std::string* m_bytes = nullptr; // null once decoded
    uint32_t m_offset = 0;
    uint32_t m_byteLength = 0;
    int m_length = 0;
};

// Finds the paragraphs of UTF-8 text: their byte ranges (ended by "\r\n",
// "\n" or "\r", which are left out) and character counts. False when the
// bytes are not valid UTF-8 or hold a NUL.
struct Utf8Line {
    uint32_t offset;
    uint32_t byteLength;
    int length;
};
bool SplitUtf8Lines(const std::string& bytes, std::vector<Utf8Line>& lines);

} // namespace win32::richedit
