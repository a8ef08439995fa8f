/*
 * Keeps one process-wide table of named native functions whose indices stay stable. Add either
 * replaces an entry of the same name in place or appends, and only Clear removes entries, so an
 * index returned by Add keeps naming the same binding.
 */
#include "FunctionBindings.h"

#include <vector>

namespace wbk {

namespace {

// A bound function finds its entry through the 16-bit "magic" value the
// script engine keeps on each native function.
constexpr size_t kMostBindings = 0x7FFF;

std::vector<FunctionBinding>& Table()
{
    static std::vector<FunctionBinding> table;
    return table;
}

} // namespace

int FunctionBindings::Add(const char* name, jsNativeFunction function, unsigned argCount)
{
    if (!name || !*name || !function)
        return -1;
    auto& table = Table();
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].name == name) {
            table[i] = {name, function, argCount};
            return static_cast<int>(i);
        }
    }
    // The cap keeps every index within 0x7FFF, inside the 16-bit magic value.
    if (table.size() >= kMostBindings)
        return -1;
    table.push_back({name, function, argCount});
    return static_cast<int>(table.size() - 1);
}

const FunctionBinding* FunctionBindings::At(int index)
{
    auto& table = Table();
    if (index < 0 || static_cast<size_t>(index) >= table.size())
        return nullptr;
    return &table[static_cast<size_t>(index)];
}

int FunctionBindings::Count()
{
    return static_cast<int>(Table().size());
}

void FunctionBindings::Clear()
{
    Table().clear();
}

} // namespace wbk
