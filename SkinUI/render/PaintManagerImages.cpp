// The paint manager's images: loading (module resources, the resource
// folder or zip archive, or a plain path), decoding into premultiplied
// 32-bit bitmaps, and the per-manager cache keyed by name.
#include "SkinUI/window/PaintManagerUI.h"

#include "SkinUI/render/RenderEngine.h"
#include "SkinUI/render/ResourceFile.h"

#include <stb/stb_image.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace SkinUI {

namespace {

// Images larger than this are refused before any pixel is allocated: a
// corrupt or hostile header must not make the decoder ask for gigabytes.
constexpr int kMaxImageSide = 16384;
constexpr long long kMaxImagePixels = 1LL << 26;

// The decoder reserves memory for a PNG chunk as its length declares,
// before it reads it, so a length running past the end of the bytes is
// refused here first.
bool PngChunkLengthsAreSound(const BYTE* bytes, DWORD size)
{
    static const BYTE kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (size < 8 || memcmp(bytes, kSignature, 8) != 0)
        return true;
    for (DWORD at = 8; size - at >= 12;) {
        DWORD length = (DWORD(bytes[at]) << 24) | (DWORD(bytes[at + 1]) << 16) | (DWORD(bytes[at + 2]) << 8) |
                       DWORD(bytes[at + 3]);
        // Length, type, data and CRC must all be there.
        if (length > size - at - 12)
            return false;
        if (memcmp(bytes + at + 4, "IEND", 4) == 0)
            break;  // whatever follows the image is not read
        at += 12 + length;
    }
    return true;
}

// Pass: the image's bytes, from the first place that has them.
BYTE* ReadImageBytes(LPCWSTR bitmap, LPCWSTR type, DWORD* pdwSize)
{
    *pdwSize = 0;
    BYTE* bytes = nullptr;
    if (type) {
        HINSTANCE hModule = CPaintManagerUI::GetResourceDll();
        HRSRC hResource = FindResourceW(hModule, bitmap, type);
        if (!hResource)
            return nullptr;
        HGLOBAL hGlobal = LoadResource(hModule, hResource);
        DWORD dwSize = SizeofResource(hModule, hResource);
        const void* data = LockResource(hGlobal);
        if (!data || dwSize == 0 || !(bytes = static_cast<BYTE*>(malloc(dwSize))))
            return nullptr;
        memcpy(bytes, data, dwSize);
        *pdwSize = dwSize;
        return bytes;
    }
    if (CResourceFile::Read(bitmap, UINT_MAX, &bytes, pdwSize) == CResourceFile::Status::Ok)
        return bytes;
    if (CResourceFile::ReadPath(bitmap, UINT_MAX, &bytes, pdwSize) == CResourceFile::Status::Ok)
        return bytes;
    return nullptr;
}

// The number in the leading digits of a cached resource image's name.
WORD ResourceIdOf(LPCWSTR name)
{
    return static_cast<WORD>(wcstol(name, nullptr, 10) & 0xFFFF);
}

} // namespace

TImageInfo* CPaintManagerUI::LoadImageW(LPCWSTR bitmap, LPCWSTR type, DWORD mask)
{
    if (!bitmap)
        return nullptr;
    DWORD dwSize = 0;
    BYTE* bytes = ReadImageBytes(bitmap, type, &dwSize);
    if (!bytes)
        return nullptr;

    // Pass: decode into four 8-bit channels, red first.
    int width = 0;
    int height = 0;
    int channels = 0;
    if (dwSize > static_cast<DWORD>(INT_MAX) || !PngChunkLengthsAreSound(bytes, dwSize) ||
        !stbi_info_from_memory(bytes, static_cast<int>(dwSize), &width, &height, &channels) || width <= 0 ||
        height <= 0 || width > kMaxImageSide || height > kMaxImageSide ||
        static_cast<long long>(width) * height > kMaxImagePixels) {
        free(bytes);
        return nullptr;
    }
    unsigned char* pixels = stbi_load_from_memory(bytes, static_cast<int>(dwSize), &width, &height, &channels, 4);
    free(bytes);
    if (!pixels)
        return nullptr;

    // Pass: premultiply into the bitmap's blue, green, red, alpha order;
    // pixels equal to the mask become fully transparent.
    LPBYTE pDest = nullptr;
    HBITMAP hBitmap = CRenderEngine::CreateBitmap(nullptr, width, height, &pDest);
    if (!hBitmap) {
        stbi_image_free(pixels);
        return nullptr;
    }
    bool bAlphaChannel = false;
    size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* src = pixels + i * 4;
        BYTE* dest = pDest + i * 4;
        unsigned alpha = src[3];
        dest[3] = static_cast<BYTE>(alpha);
        if (alpha == 255) {
            dest[0] = src[2];
            dest[1] = src[1];
            dest[2] = src[0];
        } else {
            dest[0] = static_cast<BYTE>(src[2] * alpha / 255u);
            dest[1] = static_cast<BYTE>(src[1] * alpha / 255u);
            dest[2] = static_cast<BYTE>(src[0] * alpha / 255u);
            bAlphaChannel = true;
        }
        DWORD value;
        memcpy(&value, dest, sizeof value);
        if (value == mask) {
            memset(dest, 0, 4);
            bAlphaChannel = true;
        }
    }
    stbi_image_free(pixels);

    auto* data = new TImageInfo;
    data->hBitmap = hBitmap;
    data->nX = width;
    data->nY = height;
    data->alphaChannel = bAlphaChannel;
    return data;
}

void CPaintManagerUI::FreeImage(const TImageInfo* bitmap)
{
    if (!bitmap)
        return;
    if (bitmap->hBitmap)
        DeleteObject(bitmap->hBitmap);
    delete bitmap;
}

const TImageInfo* CPaintManagerUI::GetImage(LPCWSTR bitmap)
{
    auto* data = static_cast<TImageInfo*>(m_mImageHash.Find(bitmap));
    if (!data && m_pParentResourcePM)
        return m_pParentResourcePM->GetImage(bitmap);
    return data;
}

const TImageInfo* CPaintManagerUI::GetImageEx(LPCWSTR bitmap, LPCWSTR type, DWORD mask)
{
    auto* data = static_cast<TImageInfo*>(m_mImageHash.Find(bitmap));
    if (data)
        return data;
    return AddImage(bitmap, type, mask);
}

const TImageInfo* CPaintManagerUI::AddImage(LPCWSTR bitmap, LPCWSTR type, DWORD mask)
{
    if (!bitmap || !*bitmap)
        return nullptr;
    TImageInfo* data = nullptr;
    if (type && *type) {
        if (bitmap[0] >= L'0' && bitmap[0] <= L'9')
            data = LoadImageW(MAKEINTRESOURCEW(ResourceIdOf(bitmap)), type, mask);
    } else {
        data = LoadImageW(bitmap, nullptr, mask);
    }
    if (!data)
        return nullptr;
    data->sResType = type;
    data->dwMask = mask;
    if (!m_mImageHash.Insert(bitmap, data)) {
        FreeImage(data);
        return nullptr;
    }
    return data;
}

const TImageInfo* CPaintManagerUI::AddImage(LPCWSTR bitmap, HBITMAP hBitmap, int iWidth, int iHeight, bool bAlpha)
{
    if (!bitmap || !hBitmap || iWidth <= 0 || iHeight <= 0)
        return nullptr;
    if (m_mImageHash.Find(bitmap))
        return nullptr;
    auto* data = new TImageInfo;
    data->hBitmap = hBitmap;
    data->nX = iWidth;
    data->nY = iHeight;
    data->alphaChannel = bAlpha;
    if (!m_mImageHash.Insert(bitmap, data)) {
        // The caller keeps the bitmap it could not hand over.
        data->hBitmap = nullptr;
        delete data;
        return nullptr;
    }
    return data;
}

bool CPaintManagerUI::RemoveImage(LPCWSTR bitmap)
{
    auto* data = static_cast<TImageInfo*>(m_mImageHash.Find(bitmap));
    if (!data)
        return false;
    FreeImage(data);
    return m_mImageHash.Remove(bitmap);
}

void CPaintManagerUI::RemoveAllImages()
{
    for (int i = 0; i < m_mImageHash.GetSize(); ++i) {
        LPCWSTR key = m_mImageHash.GetAt(i);
        if (key)
            FreeImage(static_cast<TImageInfo*>(m_mImageHash.Find(key, false)));
    }
    m_mImageHash.RemoveAll();
}

void CPaintManagerUI::ReloadAllImages()
{
    bool bRedraw = false;
    for (int i = 0; i < m_mImageHash.GetSize(); ++i) {
        LPCWSTR bitmap = m_mImageHash.GetAt(i);
        auto* data = bitmap ? static_cast<TImageInfo*>(m_mImageHash.Find(bitmap, false)) : nullptr;
        if (!data)
            continue;
        TImageInfo* pNewData = data->sResType.IsEmpty()
                                   ? LoadImageW(bitmap, nullptr, data->dwMask)
                                   : LoadImageW(MAKEINTRESOURCEW(ResourceIdOf(bitmap)), data->sResType, data->dwMask);
        if (!pNewData)
            continue;
        // The record stays where it is: image attributes hold pointers to it.
        if (data->hBitmap)
            DeleteObject(data->hBitmap);
        data->hBitmap = pNewData->hBitmap;
        data->nX = pNewData->nX;
        data->nY = pNewData->nY;
        data->alphaChannel = pNewData->alphaChannel;
        delete pNewData;
        bRedraw = true;
    }
    if (bRedraw)
        InvalidateRoot();
}

} // namespace SkinUI
