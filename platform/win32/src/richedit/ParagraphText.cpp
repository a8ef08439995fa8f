#include "richedit/ParagraphText.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace win32::richedit {

void ParagraphText::Decode() const
{
    // The bytes were checked when the paragraphs were made: every sequence
    // is whole and valid.
    const auto* p = reinterpret_cast<const unsigned char*>(m_bytes->data()) + m_offset;
    const auto* end = p + m_byteLength;
    m_text.resize(static_cast<size_t>(m_length));
    wchar_t* out = m_text.data();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            *out++ = c;
            p += 1;
        } else if (c < 0xE0) {
            *out++ = static_cast<wchar_t>((c & 0x1F) << 6 | (p[1] & 0x3F));
            p += 2;
        } else if (c < 0xF0) {
            *out++ = static_cast<wchar_t>((c & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F));
            p += 3;
        } else {
            *out++ = static_cast<wchar_t>((c & 0x07) << 18 | (p[1] & 0x3F) << 12 | (p[2] & 0x3F) << 6 | (p[3] & 0x3F));
            p += 4;
        }
    }
    assert(out == m_text.data() + m_text.size());
    m_bytes = nullptr;
}

bool SplitUtf8Lines(const std::string& bytes, std::vector<Utf8Line>& lines)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    if (size > 0xFFFFFFF0u)
        return false;
    size_t start = 0;
    int length = 0;
    size_t i = 0;
    while (i < size) {
#if defined(__SSE2__)
        // Sixteen bytes at a time: as signed bytes, every byte that is not
        // printable ASCII (below 0x20, or with its high bit set) is below
        // 0x20, and the first of them ends the stretch.
        const __m128i space = _mm_set1_epi8(0x20);
        while (i + 16 <= size) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
            const unsigned special = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(block, space)));
            if (special) {
                const int plain = __builtin_ctz(special);
                length += plain;
                i += static_cast<size_t>(plain);
                break;
            }
            length += 16;
            i += 16;
        }
#endif
        // Eight printable ASCII bytes at a time: no high bit, none below
        // 0x20 (a byte below 0x20 borrows into its own high bit).
        while (i + 8 <= size) {
            uint64_t word;
            std::memcpy(&word, data + i, 8);
            const uint64_t high = 0x8080808080808080ULL;
            if ((word & high) || ((word - 0x2020202020202020ULL) & ~word & high))
                break;
            length += 8;
            i += 8;
        }
        if (i >= size)
            break;
        const unsigned char c = data[i];
        if (c >= 0x20 && c < 0x80) {
            ++length;
            ++i;
            continue;
        }
        if (c == '\r' || c == '\n') {
            lines.push_back({static_cast<uint32_t>(start), static_cast<uint32_t>(i - start), length});
            i += (c == '\r' && i + 1 < size && data[i + 1] == '\n') ? 2 : 1;
            start = i;
            length = 0;
            continue;
        }
        if (c < 0x80) {
            if (c == 0)
                return false;
            ++length;
            ++i;
            continue;
        }
        // A multi-byte sequence: its length from the lead byte, each
        // continuation byte checked, overlong forms, surrogates and values
        // past U+10FFFF refused.
        size_t count = 0;
        uint32_t value = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            count = 2;
            value = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            count = 3;
            value = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            count = 4;
            value = c & 0x07;
        } else {
            return false;
        }
        if (i + count > size)
            return false;
        for (size_t k = 1; k < count; ++k) {
            if ((data[i + k] & 0xC0) != 0x80)
                return false;
            value = value << 6 | (data[i + k] & 0x3F);
        }
        if ((count == 3 && (value < 0x800 || (value >= 0xD800 && value <= 0xDFFF))) ||
            (count == 4 && (value < 0x10000 || value > 0x10FFFF)))
            return false;
        ++length;
        i += count;
    }
    lines.push_back({static_cast<uint32_t>(start), static_cast<uint32_t>(size - start), length});
    return true;
}

} // namespace win32::richedit
