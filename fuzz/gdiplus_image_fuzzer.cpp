// Feeds arbitrary bytes to GDI+ image decoding, as a skin's GIF or PNG
// reaches it: through a global-memory stream. A decoded image has every
// frame selected and drawn, and its frame delays read.
#include <windows.h>

#include <gdiplus.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace Gdiplus;

namespace {

// A small 32-bit target every frame is drawn into (scaled to fit).
class Target {
public:
    Target()
    {
        BITMAPINFO info {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = 32;
        info.bmiHeader.biHeight = -32;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        dc = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        SelectObject(dc, bitmap);
    }
    HDC dc;
    HBITMAP bitmap;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Target target;
    IStream* stream = nullptr;
    if (CreateStreamOnHGlobal(nullptr, TRUE, &stream) != S_OK)
        return 0;
    ULONG written = 0;
    stream->Write(data, static_cast<ULONG>(size), &written);
    LARGE_INTEGER start {};
    stream->Seek(start, STREAM_SEEK_SET, nullptr);
    Image image(stream);
    stream->Release();
    if (image.GetLastStatus() != Ok)
        return 0;

    GUID dimension {};
    if (image.GetFrameDimensionsCount() != 1 || image.GetFrameDimensionsList(&dimension, 1) != Ok)
        __builtin_trap();
    UINT frames = image.GetFrameCount(&dimension);
    UINT propertySize = image.GetPropertyItemSize(PropertyTagFrameDelay);
    if (propertySize) {
        std::vector<unsigned char> buffer(propertySize);
        auto* item = reinterpret_cast<PropertyItem*>(buffer.data());
        if (image.GetPropertyItem(PropertyTagFrameDelay, propertySize, item) != Ok || item->length != frames * sizeof(LONG))
            __builtin_trap();
    }
    Graphics graphics(target.dc);
    for (UINT frame = 0; frame < frames && frame < 16; ++frame) {
        image.SelectActiveFrame(&dimension, frame);
        graphics.DrawImage(&image, 0, 0, 32, 32);
    }
    return 0;
}
