/*
 * Splits a command line in one left-to-right pass. current collects the argument being built,
 * quoted tracks whether the scan is inside double quotes, and inArgument records whether an
 * argument has started. The inArgument flag is what lets a quoted empty string count as an
 * argument.
 */
#include "process/CommandLineSplit.h"

namespace win32 {

std::vector<std::string> SplitCommandLine(const std::string& line)
{
    std::vector<std::string> arguments;
    std::string current;
    // Because of this flag, `a ""` gives {"a", ""}, while plain spaces give no argument.
    bool inArgument = false;
    bool quoted = false;
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (!quoted && (c == ' ' || c == '\t')) {
            if (inArgument)
                arguments.push_back(current);
            current.clear();
            inArgument = false;
            ++i;
            continue;
        }
        inArgument = true;
        if (c == '\\') {
            size_t backslashes = 0;
            // The whole run of backslashes is counted first. Example: three backslashes followed
            // by a quote give one backslash and a literal quote.
            while (i < line.size() && line[i] == '\\') {
                ++backslashes;
                ++i;
            }
            if (i < line.size() && line[i] == '"') {
                current.append(backslashes / 2, '\\');
                if (backslashes % 2 == 1) {
                    current.push_back('"');
                    ++i;
                }
            } else {
                current.append(backslashes, '\\');
            }
            continue;
        }
        if (c == '"') {
            if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                current.push_back('"');
                i += 2;
                continue;
            }
            quoted = !quoted;
            ++i;
            continue;
        }
        current.push_back(c);
        ++i;
    }
    // The last argument is also kept when a quote is left unclosed.
    if (inArgument)
        arguments.push_back(current);
    return arguments;
}

} // namespace win32
