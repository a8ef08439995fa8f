// The files a page is made of: the document, its style sheets, scripts and
// images, read through the Windows file interface, and the page's relative
// addresses turned into Windows paths.
#pragma once

#include <string>

namespace wbk {

// Reads a whole file (Windows path, UTF-8). False when it cannot be read
// or is larger than the engine takes (64 MiB).
bool ReadPageFile(const std::string& windowsPath, std::string& bytes);

// The full Windows path of a path given relative to the current directory.
std::string FullPagePath(const std::string& windowsPath);

// The folder part of a Windows path, with its trailing separator.
std::string FolderOfPath(const std::string& windowsPath);

// The file name part of a Windows path.
std::string FileNameOfPath(const std::string& windowsPath);

// Turns an address found in a page into a Windows path: "file:" addresses
// and absolute paths as they are, relative ones against baseFolder; percent
// escapes decoded, the query and fragment dropped. Empty for addresses of
// other schemes (http:, data:, ...), which a local page cannot load.
std::string ResolvePageAddress(const std::string& address, const std::string& baseFolder);

// Turns document bytes into UTF-8 text: a UTF-8 byte-order mark is dropped
// and UTF-16 text (marked by its byte-order mark) is converted.
std::string DocumentText(const std::string& bytes);

} // namespace wbk
