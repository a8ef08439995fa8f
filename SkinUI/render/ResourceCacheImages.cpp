// The cache's images: loading (module resources, the resource folder or zip
// archive, or a plain path), decoding into premultiplied 32-bit bitmaps, and
// the cache keyed by name.
#include "SkinUI/render/ResourceCache.h"

#include "SkinUI/render/RenderEngine.h"
#include "SkinUI/render/ResourceFile.h"
#include "SkinUI/render/ResourceLocation.h"

#include <layer/ImageBounds.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace SkinUI {

namespace {

// Image files are held to the platform's image-size policy, which the
// layer's own image decoding follows too.
constexpr DWORD kMaxImageFileBytes = static_cast<DWORD>(win32::kImageMaxFileBytes);

// Pass: the image's bytes, from the first place that has them.
BYTE* ReadImageBytes(LPCWSTR bitmap, LPCWSTR type, DWORD* pdwSize)
{
    *pdwSize = 0;
    BYTE* bytes = nullptr;
    if (type) {
        HINSTANCE hModule = CResourceLocation::GetResourceDll();
        HRSRC hResource = FindResourceW(hModule, bitmap, type);
        if (!hResource)
            return nullptr;
        HGLOBAL hGlobal = LoadResource(hModule, hResource);
        DWORD dwSize = SizeofResource(hModule, hResource);
        const void* data = LockResource(hGlobal);
        if (!data || dwSize == 0 || dwSize > kMaxImageFileBytes || !(bytes = static_cast<BYTE*>(malloc(dwSize))))
            return nullptr;
        memcpy(bytes, data, dwSize);
        *pdwSize = dwSize;
        return bytes;
    }
    // A file or zip entry larger than any image that may be decoded is
    // refused by its size, before a byte of it is read or inflated.
    if (CResourceFile::Read(bitmap, kMaxImageFileBytes, &bytes, pdwSize) == CResourceFile::Status::Ok)
        return bytes;
    if (CResourceFile::ReadPath(bitmap, kMaxImageFileBytes, &bytes, pdwSize) == CResourceFile::Status::Ok)
        return bytes;
    return nullptr;
}

// The number in the leading digits of a cached resource image's name.
WORD ResourceIdOf(LPCWSTR name)
{
    return static_cast<WORD>(wcstol(name, nullptr, 10) & 0xFFFF);
}

} // namespace

TImageInfo* CResourceCache::LoadImageW(LPCWSTR bitmap, LPCWSTR type, DWORD mask)
{
    if (!bitmap)
        return nullptr;
    DWORD dwSize = 0;
    BYTE* bytes = ReadImageBytes(bitmap, type, &dwSize);
    if (!bytes)
        return nullptr;

    // Pass: judge the header, then decode into four 8-bit channels, red
    // first. Formats the header reader does not know go to the decoder,
    // which reads more of them; their sides are judged from its own reading
    // of their header. Only the first frame of an animation is decoded, so
    // only its sides count.
    win32::ImageHeader header;
    win32::ImageCheck check = win32::CheckImageBytes(bytes, dwSize, &header);
    int width = static_cast<int>(header.width);
    int height = static_cast<int>(header.height);
    int channels = 0;
    if (check == win32::ImageCheck::Unrecognised &&
        !stbi_info_from_memory(bytes, static_cast<int>(dwSize), &width, &height, &channels))
        check = win32::ImageCheck::Malformed;
    if (check == win32::ImageCheck::Unrecognised)
        check = win32::CheckImageSize(width, height, 1);
    if (check != win32::ImageCheck::Fits) {
        free(bytes);
        return nullptr;
    }
    const int judgedWidth = width;
    const int judgedHeight = height;
    unsigned char* pixels = stbi_load_from_memory(bytes, static_cast<int>(dwSize), &width, &height, &channels, 4);
    free(bytes);
    if (pixels && (width != judgedWidth || height != judgedHeight)) {
        stbi_image_free(pixels);
        pixels = nullptr;
    }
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

void CResourceCache::FreeImage(const TImageInfo* bitmap)
{
    if (!bitmap)
        return;
    if (bitmap->hBitmap)
        DeleteObject(bitmap->hBitmap);
    delete bitmap;
}

const TImageInfo* CResourceCache::GetImage(LPCWSTR bitmap)
{
    auto* data = static_cast<TImageInfo*>(m_mImageHash.Find(bitmap));
    if (!data && m_pParent)
        return m_pParent->GetImage(bitmap);
    return data;
}

const TImageInfo* CResourceCache::GetImageEx(LPCWSTR bitmap, LPCWSTR type, DWORD mask)
{
    auto* data = static_cast<TImageInfo*>(m_mImageHash.Find(bitmap));
    if (data)
        return data;
    return AddImage(bitmap, type, mask);
}

const TImageInfo* CResourceCache::AddImage(LPCWSTR bitmap, LPCWSTR type, DWORD mask)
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

const TImageInfo* CResourceCache::AddImage(LPCWSTR bitmap, HBITMAP hBitmap, int iWidth, int iHeight, bool bAlpha)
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

bool CResourceCache::RemoveImage(LPCWSTR bitmap)
{
    auto* data = static_cast<TImageInfo*>(m_mImageHash.Find(bitmap));
    if (!data)
        return false;
    FreeImage(data);
    return m_mImageHash.Remove(bitmap);
}

void CResourceCache::RemoveAllImages()
{
    for (int i = 0; i < m_mImageHash.GetSize(); ++i) {
        LPCWSTR key = m_mImageHash.GetAt(i);
        if (key)
            FreeImage(static_cast<TImageInfo*>(m_mImageHash.Find(key, false)));
    }
    m_mImageHash.RemoveAll();
}

bool CResourceCache::ReloadAllImages()
{
    bool bReplaced = false;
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
        bReplaced = true;
    }
    return bReplaced;
}

} // namespace SkinUI
