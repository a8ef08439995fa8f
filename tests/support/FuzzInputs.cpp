/*
 * Gathers a fuzz target's kept inputs from the source tree, corpus files first and regressions
 * after, each with its path and its whole contents.
 */
#include "support/FuzzInputs.h"

#include "support/TempDir.h"

#include <filesystem>

namespace kestrova::test {

std::vector<FuzzInput> KeptFuzzInputs(const std::string& target)
{
    std::vector<FuzzInput> inputs;
    const std::filesystem::path root = std::filesystem::path(KESTROVA_SOURCE_DIR) / "fuzz";
    for (const char* kind : {"corpus", "regressions"}) {
        const std::filesystem::path dir = root / kind / target;
        if (!std::filesystem::exists(dir))
            continue;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            // A name that starts with a dot counts as hidden and is skipped, as are directories
            // and other non-regular entries.
            if (!entry.is_regular_file() || entry.path().filename().string()[0] == '.')
                continue;
            inputs.push_back({entry.path().string(), ReadFileBytes(entry.path().string())});
        }
    }
    return inputs;
}

} // namespace kestrova::test
