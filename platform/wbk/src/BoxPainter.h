// The pictures of CSS boxes on cairo: background colours and images within
// their clip box, borders with their styles and rounded corners, and list
// markers.
#pragma once

#include <cairo.h>
#include <litehtml/litehtml.h>

namespace wbk {

class BoxPainter {
public:
    // Paints a background; image is the decoded background image or null.
    // A root background covers the whole area being painted.
    static void PaintBackground(cairo_t* cr, const litehtml::background_paint& bg, cairo_surface_t* image);

    static void PaintBorders(cairo_t* cr, const litehtml::borders& borders, const litehtml::position& box);

    // Bullets (disc, circle, square) and marker images.
    static void PaintListMarker(cairo_t* cr, const litehtml::list_marker& marker, cairo_surface_t* image);

    // A path round a box with rounded corners.
    static void RoundedBoxPath(cairo_t* cr, const litehtml::position& box, const litehtml::border_radiuses& radius);

    static void SetColour(cairo_t* cr, const litehtml::web_color& colour);
};

} // namespace wbk
