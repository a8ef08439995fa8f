// Feeds arbitrary bytes to the layer's UTF-8 and UTF-7 codecs. Whatever the
// bytes, decoding must not read past them, the two UTF-8 decoders must
// agree, valid UTF-8 must come back byte for byte, and UTF-7 must give back
// every text it encodes and every text it decoded.
#include "text/TextCodec.h"
#include "text/Utf7.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // UTF-8: the whole-text decoder and the one that fills a caller's buffer
    // (here one too small by half, then large enough) give the same text.
    bool invalid = false;
    std::wstring wide = win32::Utf8ToWide(bytes, &invalid);
    std::wstring into(wide.size() / 2, L'\0');
    bool intoInvalid = false;
    size_t count = win32::Utf8DecodeInto(bytes, into.data(), into.size(), &intoInvalid);
    if (count != wide.size() || intoInvalid != invalid || into != wide.substr(0, into.size()))
        std::abort();
    into.assign(wide.size(), L'\0');
    win32::Utf8DecodeInto(bytes, into.data(), into.size());
    if (into != wide)
        std::abort();
    bool encodeInvalid = false;
    std::string again = win32::WideToUtf8(wide, &encodeInvalid);
    if (encodeInvalid || (!invalid && again != bytes))
        std::abort();

    // UTF-7: decoded text of any bytes, and decoded UTF-8, survive a round
    // trip through the encoder.
    std::wstring decoded = win32::Utf7Decode(bytes);
    if (win32::Utf7Decode(win32::Utf7Encode(decoded)) != decoded)
        std::abort();
    if (win32::Utf7Decode(win32::Utf7Encode(wide)) != wide)
        std::abort();
    return 0;
}
