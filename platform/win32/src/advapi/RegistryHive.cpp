#include "advapi/RegistryHive.h"

#include "files/WinePrefix.h"

#include <fstream>
#include <mutex>
#include <sstream>

#include <sys/stat.h>

namespace win32 {

namespace {

// What was read of one file, and when.
struct CachedHive {
    std::string path;
    off_t size = -1;
    struct timespec modified {};
    std::shared_ptr<const RegistryTree> tree;
};

std::mutex g_lock;
CachedHive g_hives[2];

const char* FileName(RegistryHiveKind kind)
{
    return kind == RegistryHiveKind::Machine ? "system.reg" : "user.reg";
}

std::shared_ptr<const RegistryTree> Empty()
{
    static const auto empty = std::make_shared<const RegistryTree>();
    return empty;
}

} // namespace

std::shared_ptr<const RegistryTree> LoadRegistryHive(RegistryHiveKind kind)
{
    std::string prefix = EmulatedWinePrefix();
    if (prefix.empty())
        return Empty();
    std::string path = prefix + "/" + FileName(kind);
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return Empty();

    std::lock_guard guard(g_lock);
    CachedHive& cached = g_hives[kind == RegistryHiveKind::Machine ? 0 : 1];
    if (cached.tree && cached.path == path && cached.size == st.st_size
        && cached.modified.tv_sec == st.st_mtim.tv_sec && cached.modified.tv_nsec == st.st_mtim.tv_nsec)
        return cached.tree;

    // Wine replaces the file whole when it saves (a new file renamed over
    // the old one), so a read never sees half a save.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    auto tree = std::make_shared<RegistryTree>();
    if (!file.is_open() || !ParseWineRegistry(text.str(), *tree))
        tree = std::make_shared<RegistryTree>();
    cached.path = path;
    cached.size = st.st_size;
    cached.modified = st.st_mtim;
    cached.tree = tree;
    return tree;
}

} // namespace win32
