/*
 * Paints CSS box decorations with cairo from the layout engine's paint records: backgrounds (a
 * colour and a scaled, positioned, possibly repeated image), borders and list markers.
 * RoundedBoxPath builds the outline they share, a plain rectangle or a rounded shape whose radii
 * are scaled to fit, and both backgrounds and single-colour borders fill it. PaintBackground,
 * PaintBorders and PaintListMarker each wrap their drawing in cairo_save and cairo_restore, so
 * clip, dash, fill rule and antialias settings do not leak to the caller.
 */
#include "BoxPainter.h"

#include <algorithm>
#include <cmath>

namespace wbk {

namespace {

bool HasRadius(const litehtml::border_radiuses& r)
{
    // Any non-zero radius component selects the rounded path; all zero gives a plain rectangle.
    return r.top_left_x || r.top_left_y || r.top_right_x || r.top_right_y || r.bottom_right_x || r.bottom_right_y
           || r.bottom_left_x || r.bottom_left_y;
}

// A quarter ellipse from the end of one side to the start of the next,
// drawn as a scaled arc.
void CornerArc(cairo_t* cr, double cx, double cy, double rx, double ry, double from, double to)
{
    // A zero radius turns the corner into a straight line to the arc's end point; with both radii
    // zero that point is the box corner itself.
    if (rx <= 0 || ry <= 0) {
        cairo_line_to(cr, cx + rx * std::cos(to), cy + ry * std::sin(to));
        return;
    }
    // The scale stretches a unit circle into the ellipse; restoring the matrix keeps it off the
    // path points and line widths that follow.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, from, to);
    cairo_restore(cr);
}

void DashFor(cairo_t* cr, litehtml::border_style style, double width)
{
    if (style == litehtml::border_style_dotted) {
        // Dash and gap each one border width: width 2 gives 2 on, 2 off, while dashed below gives
        // 6 on, 6 off.
        double dash[] = {width, width};
        cairo_set_dash(cr, dash, 2, 0);
    } else if (style == litehtml::border_style_dashed) {
        double dash[] = {width * 3, width * 3};
        cairo_set_dash(cr, dash, 2, 0);
    } else {
        cairo_set_dash(cr, nullptr, 0, 0);
    }
}

bool Shows(const litehtml::border& side)
{
    // A side paints only with positive width, a visible style and a colour that is not fully
    // transparent.
    return side.width > 0 && side.style != litehtml::border_style_none && side.style != litehtml::border_style_hidden
           && side.color.alpha > 0;
}

bool SameColour(const litehtml::web_color& a, const litehtml::web_color& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

// One side as the trapezoid between the outer and inner edges of the box;
// dotted and dashed sides are stroked along their middle instead.
void PaintSide(cairo_t* cr, const litehtml::border& side, double x0, double y0, double x1, double y1, double x2,
               double y2, double x3, double y3, double mx0, double my0, double mx1, double my1)
{
    BoxPainter::SetColour(cr, side.color);
    if (side.style == litehtml::border_style_dotted || side.style == litehtml::border_style_dashed) {
        DashFor(cr, side.style, side.width);
        // The stroke is as wide as the side and runs along its middle, so it covers the side's
        // band.
        cairo_set_line_width(cr, side.width);
        cairo_move_to(cr, mx0, my0);
        cairo_line_to(cr, mx1, my1);
        cairo_stroke(cr);
        // The dash is cleared so it does not carry over to the next side.
        cairo_set_dash(cr, nullptr, 0, 0);
        return;
    }
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_line_to(cr, x3, y3);
    cairo_close_path(cr);
    cairo_fill(cr);
}

} // namespace

void BoxPainter::SetColour(cairo_t* cr, const litehtml::web_color& c)
{
    // Converts 0 to 255 components to cairo's 0 to 1 range.
    cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
}

void BoxPainter::RoundedBoxPath(cairo_t* cr, const litehtml::position& box, const litehtml::border_radiuses& radius)
{
    double x = box.x;
    double y = box.y;
    double w = box.width;
    double h = box.height;
    if (!HasRadius(radius)) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    // Radii that do not fit are scaled down together, as CSS asks.
    double scale = 1.0;
    // The factor is the smallest length/sum over the edges that overflow: width 100 with top radii
    // 80 and 70 gives 100/150, so every radius shrinks by two thirds and the top ones become about
    // 53.3 and 46.7.
    auto fit = [&](double sum, double length) {
        if (sum > length && sum > 0)
            scale = std::min(scale, length / sum);
    };
    fit(radius.top_left_x + radius.top_right_x, w);
    fit(radius.bottom_left_x + radius.bottom_right_x, w);
    fit(radius.top_left_y + radius.bottom_left_y, h);
    fit(radius.top_right_y + radius.bottom_right_y, h);
    double tlx = radius.top_left_x * scale, tly = radius.top_left_y * scale;
    double trx = radius.top_right_x * scale, try_ = radius.top_right_y * scale;
    double brx = radius.bottom_right_x * scale, bry = radius.bottom_right_y * scale;
    double blx = radius.bottom_left_x * scale, bly = radius.bottom_left_y * scale;
    // A new sub-path keeps this outline from joining an earlier one, which the even-odd frame in
    // PaintBorders needs.
    cairo_new_sub_path(cr);
    // The outline runs clockwise from just past the top-left corner; with y pointing down, the
    // angles grow clockwise, and the last arc ends back at the start point.
    cairo_move_to(cr, x + tlx, y);
    cairo_line_to(cr, x + w - trx, y);
    CornerArc(cr, x + w - trx, y + try_, trx, try_, -M_PI / 2, 0);
    cairo_line_to(cr, x + w, y + h - bry);
    CornerArc(cr, x + w - brx, y + h - bry, brx, bry, 0, M_PI / 2);
    cairo_line_to(cr, x + blx, y + h);
    CornerArc(cr, x + blx, y + h - bly, blx, bly, M_PI / 2, M_PI);
    cairo_line_to(cr, x, y + tly);
    CornerArc(cr, x + tlx, y + tly, tlx, tly, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void BoxPainter::PaintBackground(cairo_t* cr, const litehtml::background_paint& bg, cairo_surface_t* image)
{
    cairo_save(cr);
    if (bg.color.alpha > 0) {
        SetColour(cr, bg.color);
        // The root background covers the whole current clip, not just its box.
        if (bg.is_root) {
            cairo_paint(cr);
        } else {
            RoundedBoxPath(cr, bg.clip_box, bg.border_radius);
            cairo_fill(cr);
        }
    }
    int tileWidth = bg.image_size.width;
    int tileHeight = bg.image_size.height;
    if (image && tileWidth > 0 && tileHeight > 0) {
        RoundedBoxPath(cr, bg.clip_box, bg.border_radius);
        cairo_clip(cr);
        // image_size is the size one tile is drawn at; a 64x64 image in a 32x32 tile gives scale
        // 2, showing it at half size.
        double scaleX = cairo_image_surface_get_width(image) / static_cast<double>(tileWidth);
        double scaleY = cairo_image_surface_get_height(image) / static_cast<double>(tileHeight);
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image);
        cairo_matrix_t matrix;
        cairo_matrix_init_scale(&matrix, scaleX, scaleY);
        // The pattern matrix maps user space to image space: the translation applies first, so a
        // user point at (position_x, position_y) lands on the image's top-left pixel.
        cairo_matrix_translate(&matrix, -bg.position_x, -bg.position_y);
        cairo_pattern_set_matrix(pattern, &matrix);
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
        // The painted area: one tile, a row or column of tiles, or all of
        // the clip box.
        const litehtml::position& clip = bg.clip_box;
        double x = clip.x, y = clip.y, w = clip.width, h = clip.height;
        bool repeatX = bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_x;
        bool repeatY = bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_y;
        // Without repeat on an axis, the area shrinks to one tile on that axis; with repeat on
        // only one axis, the extend still repeats and this rectangle bounds the other.
        if (!repeatX) {
            x = bg.position_x;
            w = tileWidth;
        }
        if (!repeatY) {
            y = bg.position_y;
            h = tileHeight;
        }
        cairo_pattern_set_extend(pattern, repeatX || repeatY ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_NONE);
        cairo_set_source(cr, pattern);
        cairo_rectangle(cr, x, y, w, h);
        cairo_fill(cr);
        cairo_pattern_destroy(pattern);
    }
    cairo_restore(cr);
}

void BoxPainter::PaintBorders(cairo_t* cr, const litehtml::borders& b, const litehtml::position& box)
{
    // The first showing side, in this order, gives the reference colour for the one-colour test.
    const litehtml::border* sides[] = {&b.left, &b.top, &b.right, &b.bottom};
    const litehtml::border* first = nullptr;
    bool oneColour = true;
    for (const litehtml::border* side : sides) {
        if (!Shows(*side))
            continue;
        // Dotted or dashed sides rule out the one-colour frame, since it cannot be dashed.
        bool solid = side->style != litehtml::border_style_dotted && side->style != litehtml::border_style_dashed;
        if (!first)
            first = side;
        else if (!SameColour(side->color, first->color))
            oneColour = false;
        if (!solid)
            oneColour = false;
    }
    // Nothing shows, so the call returns before saving any state.
    if (!first)
        return;
    cairo_save(cr);
    cairo_new_path(cr);
    // Widths of the sides that show; the others take no room.
    litehtml::margins widths;
    // A side that does not show counts as zero width, so the inner edge meets the outer edge
    // there.
    widths.left = Shows(b.left) ? b.left.width : 0;
    widths.top = Shows(b.top) ? b.top.width : 0;
    widths.right = Shows(b.right) ? b.right.width : 0;
    widths.bottom = Shows(b.bottom) ? b.bottom.width : 0;
    if (oneColour) {
        // One colour: the frame is the outer box minus the inner one, so
        // corners meet without seams.
        litehtml::border_radiuses inner = b.radius;
        // The inner outline has the side widths taken off both its radii and its box.
        inner -= widths;
        litehtml::position innerBox = box;
        innerBox -= widths;
        SetColour(cr, first->color);
        // With even-odd filling, the area inside the outer outline but outside the inner one is
        // filled, giving the ring.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        RoundedBoxPath(cr, box, b.radius);
        // When the borders fill the whole box there is no inner hole, and the whole outer shape is
        // filled.
        if (innerBox.width > 0 && innerBox.height > 0)
            RoundedBoxPath(cr, innerBox, inner);
        cairo_fill(cr);
        cairo_restore(cr);
        return;
    }
    // Sides of different looks meet on the corner diagonals; without
    // antialiasing each corner pixel belongs to exactly one side.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    double x = box.x, y = box.y, r = box.right(), bottom = box.bottom();
    double lw = widths.left, tw = widths.top, rw = widths.right, bw = widths.bottom;
    // Each side's trapezoid is two outer corners and two inner ones: for box 0,0 to 100,50 with
    // 4-wide sides, the top is (0,0), (100,0), (96,4), (4,4), with its dash line at y 2.
    if (Shows(b.top))
        PaintSide(cr, b.top, x, y, r, y, r - rw, y + tw, x + lw, y + tw, x, y + tw / 2, r, y + tw / 2);
    if (Shows(b.right))
        PaintSide(cr, b.right, r, y, r, bottom, r - rw, bottom - bw, r - rw, y + tw, r - rw / 2, y, r - rw / 2, bottom);
    if (Shows(b.bottom))
        PaintSide(cr, b.bottom, r, bottom, x, bottom, x + lw, bottom - bw, r - rw, bottom - bw, r, bottom - bw / 2, x,
                  bottom - bw / 2);
    if (Shows(b.left))
        PaintSide(cr, b.left, x, bottom, x, y, x + lw, y + tw, x + lw, bottom - bw, x + lw / 2, bottom, x + lw / 2, y);
    cairo_restore(cr);
}

void BoxPainter::PaintListMarker(cairo_t* cr, const litehtml::list_marker& marker, cairo_surface_t* image)
{
    const litehtml::position& pos = marker.pos;
    cairo_save(cr);
    if (image) {
        double w = cairo_image_surface_get_width(image);
        double h = cairo_image_surface_get_height(image);
        // An empty image or an empty marker box draws nothing.
        if (w > 0 && h > 0 && pos.width > 0 && pos.height > 0) {
            cairo_translate(cr, pos.x, pos.y);
            // The image is stretched to fill the marker box exactly, on each axis separately.
            cairo_scale(cr, pos.width / w, pos.height / h);
            cairo_set_source_surface(cr, image, 0, 0);
            cairo_paint(cr);
        }
        cairo_restore(cr);
        return;
    }
    SetColour(cr, marker.color);
    double cx = pos.x + pos.width / 2.0;
    double cy = pos.y + pos.height / 2.0;
    double radius = std::min(pos.width, pos.height) / 2.0;
    switch (marker.marker_type) {
    case litehtml::list_style_type_circle:
        cairo_set_line_width(cr, 1);
        // The 1-wide stroke sits half a pixel inside the radius, so its outer edge stays within
        // the box: an 8x8 box strokes at radius 3.5.
        cairo_arc(cr, cx, cy, std::max(0.0, radius - 0.5), 0, 2 * M_PI);
        cairo_stroke(cr);
        break;
    case litehtml::list_style_type_square:
        cairo_rectangle(cr, pos.x, pos.y, pos.width, pos.height);
        cairo_fill(cr);
        break;
    case litehtml::list_style_type_none:
        break;
    default:
        // Every other marker type, disc included, is drawn as a filled disc.
        cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
        cairo_fill(cr);
        break;
    }
    cairo_restore(cr);
}

} // namespace wbk
