// GDI+ string formats: alignment, wrapping, clipping and trimming of text in
// a layout rectangle.
#pragma once

#include <gdiplusenums.h>
#include <gdiplustypes.h>

namespace Gdiplus {

class StringFormat {
public:
    explicit StringFormat(INT formatFlags = 0, LANGID language = 0)
        : m_flags(formatFlags)
        , m_language(language)
    {
    }
    StringFormat(const StringFormat* format);
    StringFormat(const StringFormat&) = delete;
    StringFormat& operator=(const StringFormat&) = delete;

    // The default format: wrapping, clipping, trimming at a character.
    static const StringFormat* GenericDefault();
    // The typographic format: no clipping, whole lines only, no trimming.
    static const StringFormat* GenericTypographic();

    StringFormat* Clone() const { return new StringFormat(this); }

    Status SetFormatFlags(INT flags)
    {
        m_flags = flags;
        return Ok;
    }
    INT GetFormatFlags() const { return m_flags; }
    Status SetAlignment(StringAlignment align)
    {
        m_alignment = align;
        return Ok;
    }
    StringAlignment GetAlignment() const { return m_alignment; }
    Status SetLineAlignment(StringAlignment align)
    {
        m_lineAlignment = align;
        return Ok;
    }
    StringAlignment GetLineAlignment() const { return m_lineAlignment; }
    Status SetTrimming(StringTrimming trimming)
    {
        m_trimming = trimming;
        return Ok;
    }
    StringTrimming GetTrimming() const { return m_trimming; }
    LANGID GetLanguage() const { return m_language; }
    Status GetLastStatus() const { return Ok; }

private:
    INT m_flags;
    LANGID m_language;
    StringAlignment m_alignment = StringAlignmentNear;
    StringAlignment m_lineAlignment = StringAlignmentNear;
    StringTrimming m_trimming = StringTrimmingCharacter;
};

} // namespace Gdiplus
