// Feeds arbitrary bytes to the paint manager's image loading, as the image
// resource of the program: decoding, premultiplication and the mask (taken
// from the first four bytes) all run on them.
#include "SkinUI/window/PaintManagerUI.h"

#include <layer/ModuleResources.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DWORD mask = 0;
    if (size >= 4)
        memcpy(&mask, data, 4);
    const win32::ModuleResource entry = {L"IMG", MAKEINTRESOURCEW(1), data, static_cast<DWORD>(size)};
    const win32::ModuleResourceTable table = {&entry, 1};
    win32::RegisterModuleResources(GetModuleHandleW(nullptr), &table);
    {
        SkinUI::CPaintManagerUI manager;
        const SkinUI::TImageInfo* image = manager.AddImage(L"1", L"IMG", mask);
        if (image && (image->nX <= 0 || image->nY <= 0 || !image->hBitmap))
            __builtin_trap();
    }
    win32::RegisterModuleResources(GetModuleHandleW(nullptr), nullptr);
    return 0;
}
