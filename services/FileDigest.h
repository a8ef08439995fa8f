// The SHA-256 digest of a file, computed by OpenSSL's libcrypto.
#pragma once

#include <string>

// Sets sha256 to the file's digest as 64 lower-case hexadecimal digits and
// returns true; returns false, with sha256 empty and the last error set,
// when the file cannot be opened or read to its end.
bool Sha256OfFile(const std::string& path, std::string& sha256);

// The digest of bytes in memory, in the same form.
std::string Sha256OfBytes(const void* data, size_t size);
