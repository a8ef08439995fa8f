// GDI+ basic types: status codes, points, sizes and rectangles.
#pragma once

#include <windows.h>

namespace Gdiplus {

// REAL is single precision, so every coordinate in the F types is a float.
typedef float REAL;

// 0 is the only success value; every nonzero code is a failure, and the classes here test status
// != Ok.
enum Status {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    ObjectBusy = 4,
    InsufficientBuffer = 5,
    NotImplemented = 6,
    Win32Error = 7,
    WrongState = 8,
    Aborted = 9,
    FileNotFound = 10,
    ValueOverflow = 11,
    AccessDenied = 12,
    UnknownImageFormat = 13,
    FontFamilyNotFound = 14,
    FontStyleNotFound = 15,
    NotTrueTypeFont = 16,
    UnsupportedGdiplusVersion = 17,
    GdiplusNotInitialized = 18,
    PropertyNotFound = 19,
    PropertyNotSupported = 20,
};

class Point {
public:
    Point() : X(0), Y(0) {}
    Point(INT x, INT y) : X(x), Y(y) {}
    INT X, Y;
};

class PointF {
public:
    PointF() : X(0), Y(0) {}
    PointF(REAL x, REAL y) : X(x), Y(y) {}
    REAL X, Y;
};

class SizeF {
public:
    SizeF() : Width(0), Height(0) {}
    SizeF(REAL width, REAL height) : Width(width), Height(height) {}
    REAL Width, Height;
};

class Rect {
public:
    Rect() : X(0), Y(0), Width(0), Height(0) {}
    Rect(INT x, INT y, INT width, INT height) : X(x), Y(y), Width(width), Height(height) {}
    INT GetLeft() const { return X; }
    INT GetTop() const { return Y; }
    // The right and bottom edges are X + Width and Y + Height, found by integer addition. For
    // example, Rect(10, 20, 30, 40) has right 40 and bottom 60. A negative Width gives a right
    // edge left of X, because nothing is normalised.
    INT GetRight() const { return X + Width; }
    INT GetBottom() const { return Y + Height; }
    INT X, Y, Width, Height;
};

class RectF {
public:
    RectF() : X(0), Y(0), Width(0), Height(0) {}
    RectF(REAL x, REAL y, REAL width, REAL height) : X(x), Y(y), Width(width), Height(height) {}
    // Copies the location into X and Y and the size into Width and Height.
    RectF(const PointF& location, const SizeF& size) : X(location.X), Y(location.Y), Width(size.Width), Height(size.Height) {}
    REAL GetLeft() const { return X; }
    REAL GetTop() const { return Y; }
    REAL GetRight() const { return X + Width; }
    REAL GetBottom() const { return Y + Height; }
    // Writes through size, which must point to a SizeF.
    void GetSize(SizeF* size) const { size->Width = Width; size->Height = Height; }
    REAL X, Y, Width, Height;
};

} // namespace Gdiplus
