// Feeds arbitrary text to the image description parser: the bytes are read
// as UTF-8, assigned as a description, then applied again as a modifier.
#include "SkinUI/render/ImageAttribute.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::wstring text;
    if (size > 0) {
        auto* bytes = reinterpret_cast<LPCSTR>(data);
        int count = MultiByteToWideChar(CP_UTF8, 0, bytes, static_cast<int>(size), nullptr, 0);
        text.resize(static_cast<size_t>(count));
        MultiByteToWideChar(CP_UTF8, 0, bytes, static_cast<int>(size), text.data(), count);
    }
    SkinUI::CImageAttribute image;
    image.SetAttributeString(text.c_str());
    // A description always keeps its whole text.
    if (std::wstring(image.GetAttributeString()) != text.c_str())
        abort();
    SkinUI::CImageAttribute copy(image);
    copy.ModifyAttribute(text.c_str());
    copy = text.c_str();
    return 0;
}
