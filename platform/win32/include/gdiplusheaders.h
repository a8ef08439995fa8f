// GDI+ fonts and images.
#pragma once

#include <gdipluscolor.h>
#include <gdiplusenums.h>
#include <gdiplusimaging.h>
#include <objidl.h>
#include <wingdi.h>

namespace Gdiplus {

class Graphics;
class GpFont;
class GpImage;

class FontFamily {
public:
    FontFamily() { m_name[0] = 0; }
    FontFamily(const WCHAR* name, const void* fontCollection = nullptr);
    FontFamily(const FontFamily&) = delete;
    FontFamily& operator=(const FontFamily&) = delete;

    Status GetFamilyName(WCHAR name[LF_FACESIZE], LANGID language = 0) const;
    BOOL IsAvailable() const { return m_name[0] != 0; }
    Status GetLastStatus() const { return Ok; }

private:
    WCHAR m_name[LF_FACESIZE];
};

class Font {
public:
    // The font a GDI font describes; sizes are world units (pixels).
    Font(HDC hdc, const LOGFONTW* logfont);
    Font(HDC hdc, const HFONT hfont);
    // The font selected into the DC.
    explicit Font(HDC hdc);
    Font(const WCHAR* familyName, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint,
         const void* fontCollection = nullptr);
    Font(const FontFamily* family, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    BOOL IsAvailable() const;
    REAL GetSize() const;
    INT GetStyle() const;
    Unit GetUnit() const;
    // The line spacing in pixels (the DPI is that of the screen, 96).
    REAL GetHeight(REAL dpi) const;
    REAL GetHeight(const Graphics* graphics) const;
    Status GetLogFontW(const Graphics* graphics, LOGFONTW* logfontW) const;
    Status GetLastStatus() const
    {
        Status status = lastResult;
        lastResult = Ok;
        return status;
    }

    // The layer's own font object, for Graphics to draw with.
    GpFont* Native() const { return nativeFont; }

private:
    void Init(const LOGFONTW& logFont, REAL emSize, Unit unit);

    GpFont* nativeFont = nullptr;
    mutable Status lastResult = Ok;
};

enum ImageType {
    ImageTypeUnknown = 0,
    ImageTypeBitmap = 1,
    ImageTypeMetafile = 2,
};

// A decoded image: PNG, JPEG, BMP or GIF; an animated GIF keeps every frame.
class Image {
public:
    Image(IStream* stream, BOOL useEmbeddedColorManagement = FALSE);
    virtual ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    static Image* FromStream(IStream* stream, BOOL useEmbeddedColorManagement = FALSE);

    ImageType GetType() const;
    UINT GetWidth();
    UINT GetHeight();
    UINT GetFrameDimensionsCount();
    Status GetFrameDimensionsList(GUID* dimensionIDs, UINT count);
    UINT GetFrameCount(const GUID* dimensionID);
    Status SelectActiveFrame(const GUID* dimensionID, UINT frameIndex);
    UINT GetPropertyCount();
    UINT GetPropertyItemSize(PROPID propId);
    Status GetPropertyItem(PROPID propId, UINT propSize, PropertyItem* buffer);
    Status GetLastStatus() const
    {
        Status status = lastResult;
        lastResult = Ok;
        return status;
    }

    // The layer's decoded image, for Graphics to draw with.
    GpImage* Native() const { return nativeImage; }

protected:
    Image() = default;
    Status SetStatus(Status status) const
    {
        if (status != Ok)
            lastResult = status;
        return status;
    }

    GpImage* nativeImage = nullptr;
    mutable Status lastResult = Ok;
};

class Bitmap : public Image {
public:
    Bitmap(IStream* stream, BOOL useEmbeddedColorManagement = FALSE);
    static Bitmap* FromStream(IStream* stream, BOOL useEmbeddedColorManagement = FALSE);

    // The pixel of the active frame, not premultiplied.
    Status GetPixel(INT x, INT y, Color* color);
};

} // namespace Gdiplus
