// What the layer hands the proxy script evaluator, and what it answers.
//
// The request is one block of bytes on the evaluator's standard input: a
// header line "<url length> <host length> <script length>\n" in decimal,
// then the URL, the host and the script, back to back. Lengths rather than
// separators let every field hold any byte.
//
// The answer is on its standard output: the byte 'A' followed by the string
// FindProxyForURL returned, and exit status 0. Any other outcome (another
// status, a signal, no marker) means the script failed; the marker tells an
// empty answer from a program that ended before writing one.
#pragma once

#include <cstddef>
#include <string>

namespace win32 {

struct PacRequest {
    std::string url;
    std::string host;
    std::string script;
};

// The longest answer taken back from the evaluator.
inline constexpr size_t kPacAnswerLimit = 64 * 1024;
inline constexpr char kPacAnswerMarker = 'A';

inline std::string EncodePacRequest(const PacRequest& request)
{
    return std::to_string(request.url.size()) + " " + std::to_string(request.host.size()) + " "
        + std::to_string(request.script.size()) + "\n" + request.url + request.host + request.script;
}

// Reads a request made by EncodePacRequest; false when bytes is not exactly
// one such request.
inline bool DecodePacRequest(const std::string& bytes, PacRequest& request)
{
    size_t position = 0;
    size_t lengths[3] = {};
    for (int field = 0; field < 3; ++field) {
        // Each length: 1 to 19 digits, then a space (a newline after the last).
        size_t digits = 0;
        size_t value = 0;
        while (position < bytes.size() && bytes[position] >= '0' && bytes[position] <= '9' && digits < 19) {
            value = value * 10 + static_cast<size_t>(bytes[position] - '0');
            ++position;
            ++digits;
        }
        char separator = field < 2 ? ' ' : '\n';
        if (digits == 0 || position >= bytes.size() || bytes[position] != separator)
            return false;
        ++position;
        lengths[field] = value;
    }
    size_t rest = bytes.size() - position;
    if (lengths[0] > rest || lengths[1] > rest - lengths[0] || lengths[2] != rest - lengths[0] - lengths[1])
        return false;
    request.url = bytes.substr(position, lengths[0]);
    request.host = bytes.substr(position + lengths[0], lengths[1]);
    request.script = bytes.substr(position + lengths[0] + lengths[1]);
    return true;
}

} // namespace win32
