// GDI+ paths: figures of lines and elliptical arcs. Within a figure each new
// segment is joined to the end of the previous one by a straight line.
#pragma once

#include <gdiplusenums.h>
#include <gdiplustypes.h>

#include <vector>

namespace Gdiplus {

class GraphicsPath {
public:
    explicit GraphicsPath(FillMode fillMode = FillModeAlternate) : m_fillMode(fillMode) {}
    GraphicsPath(const GraphicsPath&) = delete;
    GraphicsPath& operator=(const GraphicsPath&) = delete;

    Status AddLine(REAL x1, REAL y1, REAL x2, REAL y2);
    Status AddLine(INT x1, INT y1, INT x2, INT y2);
    Status AddLine(const PointF& pt1, const PointF& pt2) { return AddLine(pt1.X, pt1.Y, pt2.X, pt2.Y); }
    Status AddLine(const Point& pt1, const Point& pt2) { return AddLine(pt1.X, pt1.Y, pt2.X, pt2.Y); }
    // An arc of the ellipse inscribed in the box, from startAngle sweeping
    // sweepAngle degrees, clockwise from the x axis.
    Status AddArc(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
    Status AddArc(INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle);
    Status AddArc(const RectF& rect, REAL startAngle, REAL sweepAngle)
    {
        return AddArc(rect.X, rect.Y, rect.Width, rect.Height, startAngle, sweepAngle);
    }
    Status AddArc(const Rect& rect, REAL startAngle, REAL sweepAngle)
    {
        return AddArc(rect.X, rect.Y, rect.Width, rect.Height, startAngle, sweepAngle);
    }
    Status AddRectangle(const RectF& rect);
    Status AddRectangle(const Rect& rect)
    {
        return AddRectangle(RectF(static_cast<REAL>(rect.X), static_cast<REAL>(rect.Y),
                                  static_cast<REAL>(rect.Width), static_cast<REAL>(rect.Height)));
    }
    Status AddEllipse(REAL x, REAL y, REAL width, REAL height);
    Status AddEllipse(INT x, INT y, INT width, INT height);
    Status StartFigure();
    Status CloseFigure();
    Status CloseAllFigures();
    Status Reset();

    FillMode GetFillMode() const { return m_fillMode; }
    Status SetFillMode(FillMode fillMode)
    {
        m_fillMode = fillMode;
        return Ok;
    }
    // The smallest rectangle holding every point of the path.
    Status GetBounds(RectF* bounds) const;
    INT GetPointCount() const;
    Status GetLastStatus() const
    {
        Status status = lastResult;
        lastResult = Ok;
        return status;
    }

    // The figures as the drawing code consumes them: points with their
    // types (a start, a line end, or one of three Bezier points).
    enum PointType : BYTE {
        PointTypeStart = 0,
        PointTypeLine = 1,
        PointTypeBezier = 3,
    };
    struct Figure {
        std::vector<PointF> points;
        std::vector<BYTE> types;
        bool closed = false;
    };
    const std::vector<Figure>& Figures() const { return m_figures; }

private:
    Figure& OpenFigure();

    FillMode m_fillMode;
    std::vector<Figure> m_figures;
    bool m_startNew = true;
    mutable Status lastResult = Ok;
};

} // namespace Gdiplus
