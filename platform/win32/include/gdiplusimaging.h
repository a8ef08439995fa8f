// GDI+ imaging: frame dimensions and image properties.
#pragma once

#include <gdiplustypes.h>
#include <guiddef.h>

namespace Gdiplus {

typedef ULONG PROPID;

// The frame dimensions of multi-frame images: an animated GIF's frames run
// along time; other images have one page.
extern "C" const GUID FrameDimensionTime;
extern "C" const GUID FrameDimensionResolution;
extern "C" const GUID FrameDimensionPage;

#define PropertyTagTypeByte 1
#define PropertyTagTypeASCII 2
#define PropertyTagTypeShort 3
#define PropertyTagTypeLong 4
#define PropertyTagTypeRational 5
#define PropertyTagTypeUndefined 7
#define PropertyTagTypeSLONG 9
#define PropertyTagTypeSRational 10

// Frame delays in hundredths of a second, one LONG per frame.
#define PropertyTagFrameDelay 0x5100
#define PropertyTagLoopCount 0x5101

class PropertyItem {
public:
    PROPID id;
    ULONG length;
    WORD type;
    VOID* value;
};

typedef INT PixelFormat;
#define PixelFormat32bppRGB 0x00022009
#define PixelFormat32bppARGB 0x0026200A
#define PixelFormat32bppPARGB 0x000E200B

} // namespace Gdiplus
