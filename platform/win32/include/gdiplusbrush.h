// GDI+ brushes: what fills shapes and text.
#pragma once

#include <gdipluscolor.h>

namespace Gdiplus {

enum BrushType {
    // The only brush type in this subset, so GetType returns it for every brush.
    BrushTypeSolidColor = 0,
};

class Brush {
public:
    virtual ~Brush() = default;
    BrushType GetType() const { return BrushTypeSolidColor; }
    // Returns the status of the last failed call and resets it to Ok; lastResult is mutable so
    // that const calls can set it.
    Status GetLastStatus() const
    {
        Status status = lastResult;
        lastResult = Ok;
        return status;
    }

protected:
    Brush() = default;
    Brush(const Brush&) = delete;
    Brush& operator=(const Brush&) = delete;

    mutable Status lastResult = Ok;
};

class SolidBrush : public Brush {
public:
    explicit SolidBrush(const Color& color) : m_color(color) {}
    Status GetColor(Color* color) const
    {
        // A null pointer records InvalidParameter for GetLastStatus as well as returning it.
        if (!color)
            return lastResult = InvalidParameter;
        *color = m_color;
        return Ok;
    }
    Status SetColor(const Color& color)
    {
        m_color = color;
        return Ok;
    }

private:
    Color m_color;
};

} // namespace Gdiplus
