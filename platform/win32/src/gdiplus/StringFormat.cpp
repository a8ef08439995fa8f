/*
 * Builds string formats, either as a copy of another format or as one of two shared presets that
 * callers get back as const pointers.
 */
#include <gdiplus.h>

namespace Gdiplus {

StringFormat::StringFormat(const StringFormat* format)
    : StringFormat(format ? format->m_flags : 0, format ? format->m_language : 0)
{
    if (format) {
        m_alignment = format->m_alignment;
        m_lineAlignment = format->m_lineAlignment;
        m_trimming = format->m_trimming;
    }
}

const StringFormat* StringFormat::GenericDefault()
{
    static const StringFormat format(0);
    return &format;
}

const StringFormat* StringFormat::GenericTypographic()
{
    // Made on the first call and never deleted, so the pointer stays valid even while static
    // objects are being destroyed at exit.
    static const StringFormat* format = [] {
        auto* typographic = new StringFormat(StringFormatFlagsNoFitBlackBox | StringFormatFlagsLineLimit
                                             | StringFormatFlagsNoClip);
        typographic->SetTrimming(StringTrimmingNone);
        return typographic;
    }();
    return format;
}

} // namespace Gdiplus
