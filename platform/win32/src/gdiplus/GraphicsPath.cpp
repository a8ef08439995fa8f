// Paths keep their points as GDI+ does: lines as end points, arcs as cubic
// Bezier curves of at most a quarter turn each. A point's type says how it
// is reached from the one before.
#include <gdiplus.h>

#include <algorithm>
#include <cmath>

namespace Gdiplus {

namespace {

// Pi to double precision, used for degree-to-radian conversion and to measure arcs in quarter
// turns.
constexpr double kPi = 3.14159265358979323846;

// The parametric angle of the ellipse point seen at a geometric angle from
// the centre (they differ unless the ellipse is a circle).
double ParametricAngle(double degrees, double rx, double ry)
{
    // For a circle the geometric and parametric angles coincide, so the converted radians are
    // returned as they are.
    double radians = degrees * kPi / 180;
    if (rx == ry)
        return radians;
    // Both angles lie in the same quadrant: keep the whole turns.
    double t = std::atan2(rx * std::sin(radians), ry * std::cos(radians));
    // atan2 gives a value in (-pi, pi], so whole turns are added to bring t within half a turn of
    // the input. For example, 450 degrees on an ellipse with rx = 2, ry = 1 gives atan2 = pi/2,
    // and round((7.85 - 1.57) / 6.28) = 1 adds one turn, so t = pi/2 + 2pi.
    t += 2 * kPi * std::round((radians - t) / (2 * kPi));
    return t;
}

} // namespace

// A new figure is begun after StartFigure or CloseFigure, when there is none yet, or when the last
// one is closed; otherwise further lines and arcs extend the last figure.
GraphicsPath::Figure& GraphicsPath::OpenFigure()
{
    if (m_startNew || m_figures.empty() || m_figures.back().closed) {
        m_figures.emplace_back();
        m_startNew = false;
    }
    return m_figures.back();
}

Status GraphicsPath::AddLine(REAL x1, REAL y1, REAL x2, REAL y2)
{
    Figure& figure = OpenFigure();
    // Joined to the figure's end by a line; a line from the point it
    // already ends at adds no point.
    if (figure.points.empty()) {
        figure.points.push_back(PointF(x1, y1));
        figure.types.push_back(PointTypeStart);
    } else if (figure.points.back().X != x1 || figure.points.back().Y != y1) {
        figure.points.push_back(PointF(x1, y1));
        figure.types.push_back(PointTypeLine);
    }
    // The end point is always added, so a line whose two ends are equal still adds a point.
    figure.points.push_back(PointF(x2, y2));
    figure.types.push_back(PointTypeLine);
    return Ok;
}

Status GraphicsPath::AddLine(INT x1, INT y1, INT x2, INT y2)
{
    return AddLine(static_cast<REAL>(x1), static_cast<REAL>(y1), static_cast<REAL>(x2), static_cast<REAL>(y2));
}

Status GraphicsPath::AddArc(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle)
{
    // Rejected before any figure is opened, so a failed call leaves the path unchanged.
    if (width <= 0 || height <= 0)
        return lastResult = InvalidParameter;
    double rx = width / 2.0, ry = height / 2.0, cx = x + rx, cy = y + ry;
    // A sweep beyond a full turn in either direction draws exactly one turn.
    double sweep = std::clamp<double>(sweepAngle, -360, 360);
    double t0 = ParametricAngle(startAngle, rx, ry);
    // A sweep of a full turn ends exactly one turn from t0, in the sweep's direction; otherwise
    // the end angle is converted like the start.
    double t1 = std::abs(sweep) >= 360 ? t0 + (sweep > 0 ? 2 * kPi : -2 * kPi)
                                       : ParametricAngle(startAngle + sweep, rx, ry);
    auto at = [&](double t) { return PointF(static_cast<REAL>(cx + rx * std::cos(t)), static_cast<REAL>(cy + ry * std::sin(t))); };

    Figure& figure = OpenFigure();
    PointF start = at(t0);
    // Same joining rule as AddLine: the arc's start becomes the figure's first point, or is
    // reached by a line unless the figure already ends there.
    if (figure.points.empty()) {
        figure.points.push_back(start);
        figure.types.push_back(PointTypeStart);
    } else if (figure.points.back().X != start.X || figure.points.back().Y != start.Y) {
        figure.points.push_back(start);
        figure.types.push_back(PointTypeLine);
    }
    // One Bezier per quarter turn or less.
    int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(t1 - t0) / (kPi / 2) - 1e-9)));
    double step = (t1 - t0) / pieces;
    // Control-point distance for a cubic that follows an arc of this step. For a quarter turn, 4/3
    // * tan(pi/8) is about 0.5523.
    double k = 4.0 / 3.0 * std::tan(step / 4);
    for (int i = 0; i < pieces; ++i) {
        double a = t0 + step * i, b = a + step;
        PointF p0 = at(a), p3 = at(b);
        // Each control point lies on the tangent at its end, scaled by the radii. A negative step
        // makes k negative, so the control points follow the direction of travel.
        PointF p1(static_cast<REAL>(p0.X - k * rx * std::sin(a)), static_cast<REAL>(p0.Y + k * ry * std::cos(a)));
        PointF p2(static_cast<REAL>(p3.X + k * rx * std::sin(b)), static_cast<REAL>(p3.Y - k * ry * std::cos(b)));
        for (const PointF& p : {p1, p2, p3}) {
            figure.points.push_back(p);
            figure.types.push_back(PointTypeBezier);
        }
    }
    return Ok;
}

Status GraphicsPath::AddArc(INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle)
{
    return AddArc(static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width), static_cast<REAL>(height),
                  startAngle, sweepAngle);
}

// An empty or inverted rectangle adds nothing and still returns Ok, unlike AddArc.
Status GraphicsPath::AddRectangle(const RectF& rect)
{
    if (rect.Width <= 0 || rect.Height <= 0)
        return Ok;
    StartFigure();
    // Each call adds two points, and the second call's start is not the first call's end, so the
    // figure gets all four corners: Start, Line, Line, Line. Closing the figure draws the left
    // side.
    AddLine(rect.X, rect.Y, rect.X + rect.Width, rect.Y);
    AddLine(rect.X + rect.Width, rect.Y + rect.Height, rect.X, rect.Y + rect.Height);
    return CloseFigure();
}

Status GraphicsPath::AddEllipse(REAL x, REAL y, REAL width, REAL height)
{
    StartFigure();
    // On failure the pending new-figure flag is left set, so the next addition still starts its
    // own figure.
    Status status = AddArc(x, y, width, height, 0, 360);
    if (status != Ok)
        return status;
    return CloseFigure();
}

Status GraphicsPath::AddEllipse(INT x, INT y, INT width, INT height)
{
    return AddEllipse(static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width), static_cast<REAL>(height));
}

Status GraphicsPath::StartFigure()
{
    m_startNew = true;
    return Ok;
}

Status GraphicsPath::CloseFigure()
{
    // An empty figure is never marked closed, but the next addition starts a new figure anyway.
    if (!m_figures.empty() && !m_figures.back().points.empty())
        m_figures.back().closed = true;
    m_startNew = true;
    return Ok;
}

Status GraphicsPath::CloseAllFigures()
{
    for (Figure& figure : m_figures)
        if (!figure.points.empty())
            figure.closed = true;
    m_startNew = true;
    return Ok;
}

Status GraphicsPath::Reset()
{
    m_figures.clear();
    m_startNew = true;
    return Ok;
}

// An empty path yields a zero rectangle at the origin.
Status GraphicsPath::GetBounds(RectF* bounds) const
{
    if (!bounds)
        return lastResult = InvalidParameter;
    bool any = false;
    REAL left = 0, top = 0, right = 0, bottom = 0;
    for (const Figure& figure : m_figures) {
        for (const PointF& p : figure.points) {
            // The first point seeds all four edges, so the min and max never compare against the
            // zero defaults.
            if (!any) {
                left = right = p.X;
                top = bottom = p.Y;
                any = true;
            }
            left = std::min(left, p.X);
            right = std::max(right, p.X);
            top = std::min(top, p.Y);
            bottom = std::max(bottom, p.Y);
        }
    }
    *bounds = RectF(left, top, right - left, bottom - top);
    return Ok;
}

INT GraphicsPath::GetPointCount() const
{
    // Counts points across every figure; the sum is narrowed to INT on return.
    size_t count = 0;
    for (const Figure& figure : m_figures)
        count += figure.points.size();
    return static_cast<INT>(count);
}

} // namespace Gdiplus
