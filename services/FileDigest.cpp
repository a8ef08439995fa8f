/*
 * Computes SHA-256 digests with OpenSSL's EVP calls, either of a file read in one-megabyte blocks
 * or of bytes in memory, and turns them into lower-case hexadecimal text. The file is opened for
 * reading and shared with other readers only, each block goes into one digest context, and the
 * digest is finished only if every read and update succeeded.
 */
#include "services/FileDigest.h"

#include <windows.h>

#include <openssl/evp.h>

#include <memory>
#include <vector>

namespace {

// Large reads keep the system calls few against the hash's own speed.
constexpr DWORD kReadSize = 1024 * 1024;

// Lets the unique_ptr free the digest context on every return of Sha256OfFile.
struct ContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

std::string HexOf(const unsigned char* bytes, unsigned int count)
{
    // Each byte becomes two digits, high half first: 0x3A gives "3a".
    std::string text(count * 2, '0');
    for (unsigned int i = 0; i < count; ++i) {
        text[2 * i] = "0123456789abcdef"[bytes[i] >> 4];
        text[2 * i + 1] = "0123456789abcdef"[bytes[i] & 15];
    }
    return text;
}

} // namespace

bool Sha256OfFile(const std::string& path, std::string& sha256)
{
    sha256.clear();
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;

    std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    bool ok = context && EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) == 1;
    std::vector<unsigned char> buffer(kReadSize);
    while (ok) {
        DWORD read = 0;
        if (!ReadFile(file, buffer.data(), kReadSize, &read, nullptr)) {
            ok = false;
            break;
        }
        if (read == 0)
            break;
        ok = EVP_DigestUpdate(context.get(), buffer.data(), read) == 1;
    }
    // The error is taken before CloseHandle can change it, then set again so the caller sees why
    // reading stopped; ERROR_READ_FAULT is set when none was recorded, as when only a digest call
    // failed.
    DWORD error = GetLastError();
    CloseHandle(file);

    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!ok || EVP_DigestFinal_ex(context.get(), digest, &length) != 1) {
        SetLastError(error ? error : ERROR_READ_FAULT);
        return false;
    }
    sha256 = HexOf(digest, length);
    return true;
}

std::string Sha256OfBytes(const void* data, size_t size)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // A failed digest gives an empty string, never partial text.
    if (EVP_Digest(data, size, digest, &length, EVP_sha256(), nullptr) != 1)
        return {};
    return HexOf(digest, length);
}
