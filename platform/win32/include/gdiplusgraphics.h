// GDI+ drawing surfaces: a Graphics draws anti-aliased shapes, text and
// images into a device context's pixels.
#pragma once

#include <gdiplusbrush.h>
#include <gdiplusheaders.h>
#include <gdipluspath.h>
#include <gdipluspen.h>
#include <gdiplusstringformat.h>

namespace Gdiplus {

// Graphics holds only a pointer to this, so a forward declaration is enough here.
class GpGraphics;

// Each drawing and setting call returns a Status, and SetStatus also keeps any failure for
// GetLastStatus to report later.
class Graphics {
public:
    // Draws into the DC's current target within its clip, as the DC maps
    // coordinates at this moment.
    explicit Graphics(HDC hdc);
    ~Graphics();
    // Copying is deleted, so a Graphics cannot be duplicated; it is passed by pointer or by
    // reference.
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // The result is allocated with new, so the caller must delete it.
    static Graphics* FromHDC(HDC hdc) { return new Graphics(hdc); }

    Status SetSmoothingMode(SmoothingMode smoothingMode);
    SmoothingMode GetSmoothingMode() const;
    Status SetPixelOffsetMode(PixelOffsetMode pixelOffsetMode);
    PixelOffsetMode GetPixelOffsetMode() const;
    Status SetTextRenderingHint(TextRenderingHint newMode);
    TextRenderingHint GetTextRenderingHint() const;
    Status SetInterpolationMode(InterpolationMode interpolationMode);
    InterpolationMode GetInterpolationMode() const;

    Status Clear(const Color& color);
    // Does no work and always reports Ok.
    Status Flush() { return Ok; }

    Status DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
    Status DrawLine(const Pen* pen, INT x1, INT y1, INT x2, INT y2);
    // The point overloads unpack X and Y and forward to the scalar overloads, so any change in
    // behaviour belongs in the REAL and INT versions.
    Status DrawLine(const Pen* pen, const PointF& pt1, const PointF& pt2) { return DrawLine(pen, pt1.X, pt1.Y, pt2.X, pt2.Y); }
    Status DrawLine(const Pen* pen, const Point& pt1, const Point& pt2) { return DrawLine(pen, pt1.X, pt1.Y, pt2.X, pt2.Y); }

    Status DrawRectangle(const Pen* pen, REAL x, REAL y, REAL width, REAL height);
    Status DrawRectangle(const Pen* pen, INT x, INT y, INT width, INT height);
    // The RectF and Rect overloads pass X, Y, Width and Height to the scalar overloads in that
    // order.
    Status DrawRectangle(const Pen* pen, const RectF& rect) { return DrawRectangle(pen, rect.X, rect.Y, rect.Width, rect.Height); }
    Status DrawRectangle(const Pen* pen, const Rect& rect) { return DrawRectangle(pen, rect.X, rect.Y, rect.Width, rect.Height); }
    Status FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height);
    Status FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height);
    Status FillRectangle(const Brush* brush, const RectF& rect) { return FillRectangle(brush, rect.X, rect.Y, rect.Width, rect.Height); }
    Status FillRectangle(const Brush* brush, const Rect& rect) { return FillRectangle(brush, rect.X, rect.Y, rect.Width, rect.Height); }
    Status DrawEllipse(const Pen* pen, REAL x, REAL y, REAL width, REAL height);
    Status DrawEllipse(const Pen* pen, INT x, INT y, INT width, INT height);
    Status FillEllipse(const Brush* brush, REAL x, REAL y, REAL width, REAL height);
    Status FillEllipse(const Brush* brush, INT x, INT y, INT width, INT height);
    Status DrawPath(const Pen* pen, const GraphicsPath* path);
    Status FillPath(const Brush* brush, const GraphicsPath* path);

    Status DrawString(const WCHAR* string, INT length, const Font* font, const RectF& layoutRect,
                      const StringFormat* stringFormat, const Brush* brush);
    Status DrawString(const WCHAR* string, INT length, const Font* font, const PointF& origin, const Brush* brush);
    Status DrawString(const WCHAR* string, INT length, const Font* font, const PointF& origin,
                      const StringFormat* stringFormat, const Brush* brush);
    // codepointsFitted and linesFilled are optional and default to null; the other two
    // MeasureString overloads offer neither output.
    Status MeasureString(const WCHAR* string, INT length, const Font* font, const RectF& layoutRect,
                         const StringFormat* stringFormat, RectF* boundingBox, INT* codepointsFitted = nullptr,
                         INT* linesFilled = nullptr) const;
    Status MeasureString(const WCHAR* string, INT length, const Font* font, const PointF& origin,
                         const StringFormat* stringFormat, RectF* boundingBox) const;
    Status MeasureString(const WCHAR* string, INT length, const Font* font, const RectF& layoutRect,
                         RectF* boundingBox) const;

    Status DrawImage(Image* image, INT x, INT y);
    Status DrawImage(Image* image, INT x, INT y, INT width, INT height);
    Status DrawImage(Image* image, REAL x, REAL y, REAL width, REAL height);
    Status DrawImage(Image* image, const Rect& rect) { return DrawImage(image, rect.X, rect.Y, rect.Width, rect.Height); }
    Status DrawImage(Image* image, const RectF& rect) { return DrawImage(image, rect.X, rect.Y, rect.Width, rect.Height); }

    // Reads the stored status and resets it. If a call stored InvalidParameter, the first
    // GetLastStatus returns 2 and a second one returns 0, unless another failure was recorded in
    // between.
    Status GetLastStatus() const
    {
        Status status = lastResult;
        lastResult = Ok;
        return status;
    }

private:
    // Only failures are stored, so a later Ok never clears an earlier error. The status comes back
    // unchanged, so a method can end with return SetStatus(...).
    Status SetStatus(Status status) const
    {
        if (status != Ok)
            lastResult = status;
        return status;
    }

    GpGraphics* nativeGraphics = nullptr;
    // Mutable, so that const methods such as MeasureString and GetLastStatus can record and clear
    // it.
    mutable Status lastResult = Ok;
};

} // namespace Gdiplus
