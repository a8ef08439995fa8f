// Feeds arbitrary bytes to the reader of Wine's registry files. Whatever it
// accepts must make a tree whose keys all have names and whose walk ends; the
// tree is walked whole, values included.
#include "advapi/RegistryTree.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

size_t Walk(const win32::RegistryKeyNode& node, size_t depth)
{
    if (depth > 1024)
        std::abort();
    size_t count = node.values.size();
    for (const win32::RegistryValue& value : node.values)
        count += value.data.size() + value.name.size();
    for (const auto& [name, child] : node.children) {
        if (name.empty() || !child || child->name != name)
            std::abort();
        count += Walk(*child, depth + 1);
    }
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    win32::RegistryTree tree;
    size_t skipped = 0;
    if (win32::ParseWineRegistry(text, tree, nullptr, &skipped))
        Walk(tree.root, 0);
    // Every input is also tried as the body of a registry file.
    std::string file = "WINE REGISTRY Version 2\n";
    file.append(text);
    if (!win32::ParseWineRegistry(file, tree, nullptr, &skipped))
        std::abort();
    Walk(tree.root, 0);
    return 0;
}
