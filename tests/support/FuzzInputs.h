// The inputs kept for a fuzz target: its seed corpus and the regressions it
// found, replayed by the normal tests.
#pragma once

#include <string>
#include <vector>

namespace kestrova::test {

struct FuzzInput {
    std::string path;
    std::string bytes;
};

// Every file of fuzz/corpus/<target> and fuzz/regressions/<target>, hidden
// files left out; a folder that does not exist gives nothing.
std::vector<FuzzInput> KeptFuzzInputs(const std::string& target);

} // namespace kestrova::test
