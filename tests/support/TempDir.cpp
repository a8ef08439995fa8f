/*
 * Creates a uniquely named folder under the system temporary directory and removes it with its
 * contents on destruction; free functions read and write whole files as raw bytes.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <sys/stat.h>

namespace kestrova::test {

TempDir::TempDir(const std::string& prefix)
{
    // mkdtemp swaps the trailing XXXXXX for random characters in place and creates the folder, so
    // after success `pattern` is the real path, for example a prefix "drive_c" gives
    // …/kestrova-drive_c-Ab12Cd.
    std::string pattern = (std::filesystem::temp_directory_path() / ("kestrova-" + prefix + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed for " + pattern);
    m_path = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing; a failed removal is dropped.
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempDir::File(const std::string& relative) const
{
    return m_path + "/" + relative;
}

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A stream that failed to open yields an empty range, hence an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteFileBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool WriteExecutableFile(const std::string& path, const std::string& bytes)
{
    // chmod runs only after a successful write; 0755 gives the owner read, write and execute, and
    // everyone else read and execute.
    return WriteFileBytes(path, bytes) && chmod(path.c_str(), 0755) == 0;
}

} // namespace kestrova::test
