// Shapes, fills and images on cairo. Colours are straight ARGB; cairo
// composites them over the DC's 32-bit pixels as premultiplied ARGB, so
// what GDI+ draws carries real alpha (unlike plain GDI, which leaves the
// alpha byte at 0).
#include "GpGraphics.h"
#include "GpImage.h"

#include "gdi/DcCairo.h"

#include <algorithm>
#include <cmath>

namespace Gdiplus {

namespace {

void SetSourceColor(cairo_t* cr, const Color& color)
{
    cairo_set_source_rgba(cr, color.GetRed() / 255.0, color.GetGreen() / 255.0, color.GetBlue() / 255.0,
                          color.GetAlpha() / 255.0);
}

bool SetSourceBrush(cairo_t* cr, const Brush* brush)
{
    const auto* solid = dynamic_cast<const SolidBrush*>(brush);
    if (!solid)
        return false;
    Color color;
    solid->GetColor(&color);
    SetSourceColor(cr, color);
    return true;
}

// Dash lengths in pen widths, as GDI+ draws them with flat caps. A solid
// line covers its end points' pixels too (a line from x = 1 to x = 6 lights
// six pixels), so its ends reach half the width past them.
void SetPen(cairo_t* cr, const Pen& pen)
{
    Color color;
    pen.GetColor(&color);
    SetSourceColor(cr, color);
    double width = std::max<double>(pen.GetWidth(), 1.0);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, pen.GetDashStyle() == DashStyleSolid ? CAIRO_LINE_CAP_SQUARE : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    static const double kDash[] = {3, 1};
    static const double kDot[] = {1, 1};
    static const double kDashDot[] = {3, 1, 1, 1};
    static const double kDashDotDot[] = {3, 1, 1, 1, 1, 1};
    const double* pattern = nullptr;
    int count = 0;
    switch (pen.GetDashStyle()) {
    case DashStyleDash:
        pattern = kDash, count = 2;
        break;
    case DashStyleDot:
        pattern = kDot, count = 2;
        break;
    case DashStyleDashDot:
        pattern = kDashDot, count = 4;
        break;
    case DashStyleDashDotDot:
        pattern = kDashDotDot, count = 6;
        break;
    default:
        break;
    }
    double scaled[6];
    for (int i = 0; i < count; ++i)
        scaled[i] = pattern[i] * width;
    cairo_set_dash(cr, count ? scaled : nullptr, count, 0);
}

void AppendPath(cairo_t* cr, const GraphicsPath& path)
{
    for (const GraphicsPath::Figure& figure : path.Figures()) {
        const auto& points = figure.points;
        for (size_t i = 0; i < points.size(); ++i) {
            if (figure.types[i] == GraphicsPath::PointTypeStart) {
                cairo_move_to(cr, points[i].X, points[i].Y);
            } else if (figure.types[i] == GraphicsPath::PointTypeBezier && i + 2 < points.size()) {
                cairo_curve_to(cr, points[i].X, points[i].Y, points[i + 1].X, points[i + 1].Y, points[i + 2].X,
                               points[i + 2].Y);
                i += 2;
            } else {
                cairo_line_to(cr, points[i].X, points[i].Y);
            }
        }
        if (figure.closed)
            cairo_close_path(cr);
    }
}

// Clips to the whole device pixels around a box given in user space, with
// a pixel to spare on every side, so the clip stays a plain pixel region.
void ClipToDeviceBox(cairo_t* cr, double x1, double y1, double x2, double y2)
{
    cairo_user_to_device(cr, &x1, &y1);
    cairo_user_to_device(cr, &x2, &y2);
    const double left = std::floor(std::min(x1, x2)) - 1;
    const double top = std::floor(std::min(y1, y2)) - 1;
    const double right = std::ceil(std::max(x1, x2)) + 1;
    const double bottom = std::ceil(std::max(y1, y2)) + 1;
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, left, top, right - left, bottom - top);
    cairo_clip(cr);
    cairo_set_matrix(cr, &matrix);
}

// A rectangle on whole pixels, in an opaque solid colour: what it covers is
// exactly its pixels, and what lands there is exactly the colour.
bool FillsWholePixels(const Brush* brush, REAL x, REAL y, REAL width, REAL height)
{
    const auto* solid = dynamic_cast<const SolidBrush*>(brush);
    if (!solid)
        return false;
    Color color;
    solid->GetColor(&color);
    if (color.GetAlpha() != 255 || !(width > 0) || !(height > 0))
        return false;
    constexpr REAL kLimit = 1 << 24;
    for (REAL value : {x, y, x + width, y + height}) {
        if (!(std::fabs(value) < kLimit) || value != std::floor(value))
            return false;
    }
    return true;
}

} // namespace

GpGraphics::~GpGraphics()
{
    if (cr)
        cairo_destroy(cr);
    if (surface)
        cairo_surface_destroy(surface);
}

GpGraphics* GpGraphics::FromDC(HDC hdc)
{
    auto dc = win32::ReferenceDC(hdc);
    if (!dc)
        return nullptr;
    win32::GdiBitmap& bitmap = dc->Target();
    // cairo takes 32-bit rows at its own stride only.
    if (!bitmap.Bits() || bitmap.StrideBytes() != cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, bitmap.Width()))
        return nullptr;
    auto* graphics = new GpGraphics;
    graphics->dc = dc;
    // The Graphics draws into these pixels after this call returns: it holds
    // them, a memory DC's bitmap or a window's surface, for as long as it lives.
    if (dc->IsMemory())
        graphics->target = dc->State().bitmap.Object();
    else
        graphics->target = dc->Surface();
    graphics->bits = static_cast<unsigned char*>(bitmap.Bits());
    graphics->width = bitmap.Width();
    graphics->height = bitmap.Height();
    graphics->strideBytes = bitmap.StrideBytes();
    graphics->bottomUp = bitmap.IsBottomUp();
    dc->EffectiveClip(graphics->clip);
    graphics->origin = dc->ToDevice(0, 0);
    return graphics;
}

void GpGraphics::MakeCairo()
{
    // A context that cannot be made is an inert one: every cairo call on it
    // does nothing.
    cr = win32::CreateCairoForPixels(bits, width, height, strideBytes, bottomUp, clip, origin, &surface);
}

cairo_t* GpGraphics::Begin(bool antialias, bool centred)
{
    if (!cr)
        MakeCairo();
    cairo_save(cr);
    cairo_set_antialias(cr, antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    if (centred && !HalfPixelOffset())
        cairo_translate(cr, 0.5, 0.5);
    return cr;
}

void GpGraphics::FillWholePixels(const RECT& logical, uint32_t pixel)
{
    constexpr int kWideFill = 32;
    win32::GdiRegion area;
    area.SetRect(logical.left + origin.x, logical.top + origin.y, logical.right + origin.x,
                 logical.bottom + origin.y);
    area.Combine(area, &clip, RGN_AND);
    int count = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(area.Pixman(), &count);
    for (int i = 0; i < count; ++i) {
        const pixman_box32_t& box = boxes[i];
        // A bottom-up bitmap holds the same rows in reverse order.
        const int top = bottomUp ? height - box.y2 : box.y1;
        const int boxWidth = box.x2 - box.x1;
        if (boxWidth >= kWideFill) {
            pixman_fill(reinterpret_cast<uint32_t*>(bits), strideBytes / 4, 32, box.x1, top, boxWidth,
                        box.y2 - box.y1, pixel);
            continue;
        }
        // Narrow boxes, such as a row of small controls paints, cost more to
        // set up in pixman than to write.
        for (int y = top; y < top + (box.y2 - box.y1); ++y) {
            auto* row = reinterpret_cast<uint32_t*>(bits + static_cast<ptrdiff_t>(y) * strideBytes) + box.x1;
            for (int x = 0; x < boxWidth; ++x)
                row[x] = pixel;
        }
    }
    // cairo reads the pixels afresh on every operation; it is told anyway,
    // as its rules ask of anyone who writes behind its back.
    if (surface && count > 0)
        cairo_surface_mark_dirty(surface);
}

void GpGraphics::End()
{
    cairo_restore(cr);
    cairo_surface_flush(surface);
}

Graphics::Graphics(HDC hdc)
{
    nativeGraphics = GpGraphics::FromDC(hdc);
    if (!nativeGraphics)
        lastResult = OutOfMemory; // what GDI+ reports for a DC it cannot use
}

Graphics::~Graphics()
{
    delete nativeGraphics;
}

Status Graphics::SetSmoothingMode(SmoothingMode smoothingMode)
{
    if (!nativeGraphics || smoothingMode < SmoothingModeDefault || smoothingMode > SmoothingModeAntiAlias)
        return SetStatus(InvalidParameter);
    nativeGraphics->smoothing = smoothingMode;
    return Ok;
}

SmoothingMode Graphics::GetSmoothingMode() const
{
    return nativeGraphics ? nativeGraphics->smoothing : SmoothingModeInvalid;
}

Status Graphics::SetPixelOffsetMode(PixelOffsetMode pixelOffsetMode)
{
    if (!nativeGraphics || pixelOffsetMode < PixelOffsetModeDefault || pixelOffsetMode > PixelOffsetModeHalf)
        return SetStatus(InvalidParameter);
    nativeGraphics->pixelOffset = pixelOffsetMode;
    return Ok;
}

PixelOffsetMode Graphics::GetPixelOffsetMode() const
{
    return nativeGraphics ? nativeGraphics->pixelOffset : PixelOffsetModeInvalid;
}

Status Graphics::SetTextRenderingHint(TextRenderingHint newMode)
{
    if (!nativeGraphics || newMode < TextRenderingHintSystemDefault || newMode > TextRenderingHintClearTypeGridFit)
        return SetStatus(InvalidParameter);
    nativeGraphics->textHint = newMode;
    return Ok;
}

TextRenderingHint Graphics::GetTextRenderingHint() const
{
    return nativeGraphics ? nativeGraphics->textHint : TextRenderingHintSystemDefault;
}

Status Graphics::SetInterpolationMode(InterpolationMode interpolationMode)
{
    if (!nativeGraphics || interpolationMode < InterpolationModeDefault
        || interpolationMode > InterpolationModeHighQualityBicubic)
        return SetStatus(InvalidParameter);
    nativeGraphics->interpolation = interpolationMode;
    return Ok;
}

InterpolationMode Graphics::GetInterpolationMode() const
{
    return nativeGraphics ? nativeGraphics->interpolation : InterpolationModeInvalid;
}

Status Graphics::Clear(const Color& color)
{
    if (!nativeGraphics)
        return SetStatus(InvalidParameter);
    GpGraphics& g = *nativeGraphics;
    g.Begin(false, false);
    cairo_set_operator(g.cr, CAIRO_OPERATOR_SOURCE);
    SetSourceColor(g.cr, color);
    cairo_paint(g.cr);
    g.End();
    return Ok;
}

Status Graphics::DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2)
{
    if (!nativeGraphics || !pen)
        return SetStatus(InvalidParameter);
    GpGraphics& g = *nativeGraphics;
    g.Begin(g.AntiAlias(), true);
    SetPen(g.cr, *pen);
    cairo_move_to(g.cr, x1, y1);
    cairo_line_to(g.cr, x2, y2);
    cairo_stroke(g.cr);
    g.End();
    return Ok;
}

Status Graphics::DrawLine(const Pen* pen, INT x1, INT y1, INT x2, INT y2)
{
    return DrawLine(pen, static_cast<REAL>(x1), static_cast<REAL>(y1), static_cast<REAL>(x2), static_cast<REAL>(y2));
}

Status Graphics::DrawRectangle(const Pen* pen, REAL x, REAL y, REAL width, REAL height)
{
    if (!pen)
        return SetStatus(InvalidParameter);
    GraphicsPath path;
    path.AddRectangle(RectF(x, y, width, height));
    return DrawPath(pen, &path);
}

Status Graphics::DrawRectangle(const Pen* pen, INT x, INT y, INT width, INT height)
{
    return DrawRectangle(pen, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width),
                         static_cast<REAL>(height));
}

Status Graphics::FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height)
{
    if (!brush)
        return SetStatus(InvalidParameter);
    if (nativeGraphics && FillsWholePixels(brush, x, y, width, height)) {
        Color color;
        static_cast<const SolidBrush*>(brush)->GetColor(&color);
        nativeGraphics->FillWholePixels(RECT{static_cast<LONG>(x), static_cast<LONG>(y), static_cast<LONG>(x + width),
                                             static_cast<LONG>(y + height)},
                                        color.GetValue());
        return Ok;
    }
    GraphicsPath path;
    path.AddRectangle(RectF(x, y, width, height));
    return FillPath(brush, &path);
}

Status Graphics::FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height)
{
    return FillRectangle(brush, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width),
                         static_cast<REAL>(height));
}

Status Graphics::DrawEllipse(const Pen* pen, REAL x, REAL y, REAL width, REAL height)
{
    GraphicsPath path;
    path.AddEllipse(x, y, width, height);
    return DrawPath(pen, &path);
}

Status Graphics::DrawEllipse(const Pen* pen, INT x, INT y, INT width, INT height)
{
    return DrawEllipse(pen, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width),
                       static_cast<REAL>(height));
}

Status Graphics::FillEllipse(const Brush* brush, REAL x, REAL y, REAL width, REAL height)
{
    GraphicsPath path;
    path.AddEllipse(x, y, width, height);
    return FillPath(brush, &path);
}

Status Graphics::FillEllipse(const Brush* brush, INT x, INT y, INT width, INT height)
{
    return FillEllipse(brush, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width),
                       static_cast<REAL>(height));
}

Status Graphics::DrawPath(const Pen* pen, const GraphicsPath* path)
{
    if (!nativeGraphics || !pen || !path)
        return SetStatus(InvalidParameter);
    GpGraphics& g = *nativeGraphics;
    cairo_t* cr = g.Begin(g.AntiAlias(), true);
    SetPen(cr, *pen);
    double width = cairo_get_line_width(cr);
    bool anyClosed = std::any_of(path->Figures().begin(), path->Figures().end(),
                                 [](const GraphicsPath::Figure& figure) { return figure.closed; });
    if (pen->GetAlignment() == PenAlignmentInset && width > 1 && anyClosed) {
        // An inset pen keeps its whole width inside the figure: in pixels,
        // the outline's own pixels and the width - 1 pixels inside them.
        // Drawn as a stroke of twice that band, masked by the figure grown
        // by half a pixel (its outline pixels). Nothing outside the band
        // changes, so the groups are kept to its pixels: a group is as large
        // as the clip.
        cairo_set_line_width(cr, 2 * width - 1);
        AppendPath(cr, *path);
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        cairo_stroke_extents(cr, &x1, &y1, &x2, &y2);
        cairo_new_path(cr);
        ClipToDeviceBox(cr, x1, y1, x2, y2);
        cairo_push_group_with_content(cr, CAIRO_CONTENT_ALPHA);
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        AppendPath(cr, *path);
        cairo_set_fill_rule(cr, path->GetFillMode() == FillModeWinding ? CAIRO_FILL_RULE_WINDING
                                                                        : CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1);
        cairo_set_dash(cr, nullptr, 0, 0);
        cairo_stroke(cr);
        cairo_pattern_t* inside = cairo_pop_group(cr);
        SetPen(cr, *pen);
        cairo_set_line_width(cr, 2 * width - 1);
        cairo_push_group(cr);
        AppendPath(cr, *path);
        cairo_stroke(cr);
        cairo_pattern_t* band = cairo_pop_group(cr);
        cairo_set_source(cr, band);
        cairo_mask(cr, inside);
        cairo_pattern_destroy(band);
        cairo_pattern_destroy(inside);
    } else {
        AppendPath(cr, *path);
        cairo_stroke(cr);
    }
    g.End();
    return Ok;
}

Status Graphics::FillPath(const Brush* brush, const GraphicsPath* path)
{
    if (!nativeGraphics || !brush || !path)
        return SetStatus(InvalidParameter);
    GpGraphics& g = *nativeGraphics;
    // A fill's whole coordinates are pixel edges, so FillRectangle(1, 1, 3, 2)
    // covers exactly three by two pixels, with or without anti-aliasing.
    g.Begin(g.AntiAlias(), false);
    if (!SetSourceBrush(g.cr, brush)) {
        g.End();
        return SetStatus(NotImplemented);
    }
    AppendPath(g.cr, *path);
    cairo_set_fill_rule(g.cr, path->GetFillMode() == FillModeWinding ? CAIRO_FILL_RULE_WINDING
                                                                      : CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(g.cr);
    g.End();
    return Ok;
}

Status Graphics::DrawImage(Image* image, INT x, INT y)
{
    if (!image || !image->Native())
        return SetStatus(InvalidParameter);
    return DrawImage(image, x, y, static_cast<INT>(image->GetWidth()), static_cast<INT>(image->GetHeight()));
}

Status Graphics::DrawImage(Image* image, INT x, INT y, INT width, INT height)
{
    return DrawImage(image, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width),
                     static_cast<REAL>(height));
}

Status Graphics::DrawImage(Image* image, REAL x, REAL y, REAL width, REAL height)
{
    if (!nativeGraphics || !image || !image->Native())
        return SetStatus(InvalidParameter);
    GpImage& native = *image->Native();
    cairo_surface_t* pixels = native.Surface();
    if (!pixels)
        return SetStatus(OutOfMemory);
    if (width == 0 || height == 0)
        return Ok;
    GpGraphics& g = *nativeGraphics;
    // Images land on pixel edges, so an unscaled image is copied exactly.
    cairo_t* cr = g.Begin(true, false);
    cairo_rectangle(cr, x, y, width, height);
    cairo_translate(cr, x, y);
    cairo_scale(cr, width / native.width, height / native.height);
    cairo_set_source_surface(cr, pixels, 0, 0);
    cairo_pattern_t* pattern = cairo_get_source(cr);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, g.interpolation == InterpolationModeNearestNeighbor ? CAIRO_FILTER_NEAREST
                                      : g.interpolation == InterpolationModeHighQualityBicubic
                                          ? CAIRO_FILTER_BEST
                                          : CAIRO_FILTER_BILINEAR);
    cairo_fill(cr);
    g.End();
    return Ok;
}

} // namespace Gdiplus
