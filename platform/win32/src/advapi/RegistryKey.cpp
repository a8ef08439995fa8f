#include "advapi/RegistryKey.h"

#include "files/WinePrefix.h"

#include <winerror.h>
#include <winreg.h>

namespace win32 {

namespace {

// Links that lead on to further links end here, as a loop must.
constexpr int kMostLinks = 16;

bool SameName(const std::wstring& a, const wchar_t* b)
{
    return RegistryFoldCase(a) == RegistryFoldCase(b);
}

// The parts of a link's target within tree, or false when the target lies
// outside this hive.
bool LinkTarget(const RegistryTree& tree, const RegistryKeyNode& link, std::vector<std::wstring>& parts)
{
    const RegistryValue* value = link.Value(L"SymbolicLinkValue");
    if (!value || value->type != REG_LINK || tree.relativeTo.empty())
        return false;
    std::wstring target;
    for (size_t i = 0; i + 1 < value->data.size(); i += 2) {
        wchar_t unit = static_cast<wchar_t>(value->data[i] | (value->data[i + 1] << 8));
        if (unit == 0)
            break;
        target.push_back(unit);
    }
    std::wstring root = L"\\" + tree.relativeTo + L"\\";
    if (RegistryFoldCase(target.substr(0, root.size())) != RegistryFoldCase(root))
        return false;
    parts.clear();
    size_t start = root.size();
    while (start <= target.size()) {
        size_t end = target.find(L'\\', start);
        if (end == std::wstring::npos)
            end = target.size();
        if (end > start)
            parts.push_back(target.substr(start, end - start));
        start = end + 1;
    }
    return true;
}

bool Is64BitPrefix()
{
    std::string prefix = EmulatedWinePrefix();
    return !prefix.empty() && WinePrefixArchitecture(prefix) == "win64";
}

} // namespace

LONG OpenRegistryPath(RegistryHiveKind hive, std::vector<std::wstring> path, bool view32, RegistryKey& key)
{
    // Pass: the view. 32-bit programs on 64-bit Windows see their own
    // Software key.
    if (view32 && hive == RegistryHiveKind::Machine && !path.empty() && SameName(path[0], L"Software")
        && (path.size() == 1 || !SameName(path[1], L"Wow6432Node")) && Is64BitPrefix())
        path.insert(path.begin() + 1, L"Wow6432Node");

    // Pass: the walk from the root, starting over at a link's target with
    // the parts not yet walked.
    std::shared_ptr<const RegistryTree> tree = LoadRegistryHive(hive);
    const RegistryKeyNode* node = &tree->root;
    std::vector<std::wstring> walked;
    int links = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        node = node->Child(path[i]);
        if (!node)
            return ERROR_FILE_NOT_FOUND;
        walked.push_back(node->name);
        if (!node->isLink)
            continue;
        std::vector<std::wstring> target;
        if (++links > kMostLinks || !LinkTarget(*tree, *node, target))
            return ERROR_FILE_NOT_FOUND;
        target.insert(target.end(), path.begin() + static_cast<std::ptrdiff_t>(i) + 1, path.end());
        path = std::move(target);
        walked.clear();
        node = &tree->root;
        i = static_cast<size_t>(-1);
    }
    key.hive = hive;
    key.path = std::move(walked);
    key.view32 = view32;
    key.tree = std::move(tree);
    key.node = node;
    return ERROR_SUCCESS;
}

} // namespace win32
