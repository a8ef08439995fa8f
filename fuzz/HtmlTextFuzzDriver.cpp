#include "HtmlTextFuzzDriver.h"

#include "SkinUI/core/SkinString.h"
#include "SkinUI/render/RenderEngine.h"
#include "SkinUI/render/ResourceCache.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace kestrova::fuzz {

namespace {

// The layout reads a header of this many bytes before the text.
constexpr size_t kHeaderSize = 16 + 2 + 1 + 4;

// The flags an input may combine.
constexpr UINT kFlags[] = {DT_CENTER, DT_RIGHT,       DT_VCENTER,  DT_BOTTOM,      DT_WORDBREAK,
                           DT_SINGLELINE, DT_NOCLIP, DT_CALCRECT, DT_NOPREFIX, DT_END_ELLIPSIS};

// A small target, a cache with a default font and two images that texts
// can name ("strip" in three parts, "dot"), kept for the whole run.
struct Target {
    Target()
    {
        dc = CreateCompatibleDC(nullptr);
        BYTE* bits = nullptr;
        bitmap = SkinUI::CRenderEngine::CreateBitmap(dc, 64, 64, &bits);
        SelectObject(dc, bitmap);
        resources.SetDefaultFont(L"Courier New", 12, false, false, false);
        BYTE* stripBits = nullptr;
        HBITMAP strip = SkinUI::CRenderEngine::CreateBitmap(nullptr, 30, 10, &stripBits);
        memset(stripBits, 0x80, 30 * 10 * 4);
        resources.AddImage(L"strip", strip, 30, 10, true);
        HBITMAP dot = SkinUI::CRenderEngine::CreateBitmap(nullptr, 1, 1, &stripBits);
        resources.AddImage(L"dot", dot, 1, 1, false);
    }
    HDC dc;
    HBITMAP bitmap;
    SkinUI::CResourceCache resources;
};

int32_t ReadInt32(const uint8_t* p)
{
    uint32_t value = 0;
    memcpy(&value, p, 4);
    return static_cast<int32_t>(value);
}

} // namespace

void RunHtmlTextInput(const uint8_t* data, size_t size)
{
    static Target target;
    if (size < kHeaderSize)
        return;
    RECT rc = {ReadInt32(data), ReadInt32(data + 4), ReadInt32(data + 8), ReadInt32(data + 12)};
    const uint16_t flagBits = static_cast<uint16_t>(data[16] | (data[17] << 8));
    UINT style = 0;
    for (size_t i = 0; i < sizeof(kFlags) / sizeof(kFlags[0]); ++i)
        if (flagBits & (1u << i))
            style |= kFlags[i];
    const int capacity = data[18] % 9;
    const POINT mouse = {static_cast<int16_t>(data[19] | (data[20] << 8)),
                         static_cast<int16_t>(data[21] | (data[22] << 8))};

    // The text, as any UTF-8 a skin may hold (bad sequences replaced).
    const char* text = reinterpret_cast<const char*>(data + kHeaderSize);
    const int length = static_cast<int>(size - kHeaderSize);
    std::wstring wide(static_cast<size_t>(length) + 1, L'\0');
    const int count = length > 0 ? MultiByteToWideChar(CP_UTF8, 0, text, length, wide.data(), length) : 0;
    wide.resize(static_cast<size_t>(count > 0 ? count : 0));

    RECT links[8] = {};
    SkinUI::CSkinString texts[8];
    int found = capacity;
    RECT measured = rc;
    int none = 0;
    SkinUI::CRenderEngine::DrawHtmlText(target.dc, &target.resources, measured, wide.c_str(), 0xFF000000, nullptr,
                                        nullptr, none, style | DT_CALCRECT);
    RECT drawn = rc;
    SkinUI::CRenderEngine::DrawHtmlText(target.dc, &target.resources, drawn, wide.c_str(), 0xFF000000, links, texts,
                                        found, style, mouse);
    // The links of this paint tell the next one which is under the mouse.
    if (found > capacity)
        __builtin_trap();
    if (found > 0) {
        const POINT over = {links[0].left, links[0].top};
        drawn = rc;
        int again = capacity;
        SkinUI::CRenderEngine::DrawHtmlText(target.dc, &target.resources, drawn, wide.c_str(), 0xFF0000FF, links,
                                            texts, again, style & ~DT_CALCRECT, over);
    }
}

} // namespace kestrova::fuzz
