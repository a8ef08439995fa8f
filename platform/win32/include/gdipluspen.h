// GDI+ pens: colour, width, dash style and alignment of outlines.
#pragma once

#include <gdiplusbrush.h>
#include <gdiplusenums.h>

namespace Gdiplus {

// Keeps colour, width, dash style and alignment by value. Only the dash style and the alignment
// are validated; a failure is written straight into lastResult, replacing any earlier one.
class Pen {
public:
    Pen(const Color& color, REAL width = 1.0f) : m_color(color), m_width(width) {}
    Pen(const Pen&) = delete;
    Pen& operator=(const Pen&) = delete;

    Status SetColor(const Color& color)
    {
        m_color = color;
        return Ok;
    }
    Status GetColor(Color* color) const
    {
        // With a null output pointer nothing is written, and InvalidParameter is both stored and
        // returned.
        if (!color)
            return lastResult = InvalidParameter;
        *color = m_color;
        return Ok;
    }
    Status SetWidth(REAL width)
    {
        // Any width is accepted unchecked, including zero or a negative value.
        m_width = width;
        return Ok;
    }
    REAL GetWidth() const { return m_width; }
    Status SetDashStyle(DashStyle dashStyle)
    {
        // Values outside 0 to 4 are refused, which includes DashStyleCustom (5) and any other
        // integer cast to DashStyle; on refusal the previous style stays.
        if (dashStyle < DashStyleSolid || dashStyle > DashStyleDashDotDot)
            return lastResult = InvalidParameter;
        m_dashStyle = dashStyle;
        return Ok;
    }
    DashStyle GetDashStyle() const { return m_dashStyle; }
    Status SetAlignment(PenAlignment alignment)
    {
        // Only the two named alignments pass; on refusal the previous alignment stays.
        if (alignment != PenAlignmentCenter && alignment != PenAlignmentInset)
            return lastResult = InvalidParameter;
        m_alignment = alignment;
        return Ok;
    }
    PenAlignment GetAlignment() const { return m_alignment; }
    // Read-and-reset: a second call with no failure in between returns Ok.
    Status GetLastStatus() const
    {
        Status status = lastResult;
        lastResult = Ok;
        return status;
    }

private:
    Color m_color;
    REAL m_width;
    DashStyle m_dashStyle = DashStyleSolid;
    PenAlignment m_alignment = PenAlignmentCenter;
    mutable Status lastResult = Ok;
};

} // namespace Gdiplus
