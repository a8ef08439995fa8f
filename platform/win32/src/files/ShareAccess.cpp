/*
 * Keeps a process-wide registry of the accesses and share modes of open handles. Entries are
 * stored by ticket and matched by device and inode, so two paths to one file meet the same
 * entries. A caller holds Lock() while it calls MayOpen, opens the file and calls Enter, which
 * stores an entry under a fresh ticket. Leave drops the entry when the handle closes and takes the
 * mutex itself.
 */
#include "files/ShareAccess.h"

#include <fileapi.h>
#include <winnt.h>

#include <sys/stat.h>

#include <cassert>
#include <map>

namespace win32 {

namespace {

struct Entry {
    dev_t device;
    ino_t inode;
    ShareAccess::Wanted access;
    DWORD share;
};

// The mutex and the map are allocated once and never freed, so they stay valid while other static
// objects are destroyed at exit.
std::mutex& RegistryMutex()
{
    static auto* mutex = new std::mutex;
    return *mutex;
}

std::map<uint64_t, Entry>& Entries()
{
    static auto* entries = new std::map<uint64_t, Entry>;
    return *entries;
}

// Starts at 1 because 0 is the ticket of a handle that takes no part; Enter advances it under the
// lock.
uint64_t g_nextTicket = 1;

// Entries take both sides of the rule: the holder must share what the new
// open asks for, and the new open must share what the holder has.
bool Conflicts(const Entry& held, ShareAccess::Wanted wanted, DWORD shareMode)
{
    // Example: a holder has read access and shares only FILE_SHARE_READ, and a new open wants
    // write. The holder lacks FILE_SHARE_WRITE, so the open is refused.
    return (wanted.read && !(held.share & FILE_SHARE_READ)) || (wanted.write && !(held.share & FILE_SHARE_WRITE)) ||
           (wanted.erase && !(held.share & FILE_SHARE_DELETE)) ||
           (held.access.read && !(shareMode & FILE_SHARE_READ)) ||
           (held.access.write && !(shareMode & FILE_SHARE_WRITE)) ||
           (held.access.erase && !(shareMode & FILE_SHARE_DELETE));
}

} // namespace

ShareAccess::Wanted ShareAccess::Wanted::FromAccess(DWORD desiredAccess)
{
    Wanted wanted;
    // GENERIC_ALL sets all three, so such an open conflicts with any holder that does not share
    // every access.
    wanted.read = desiredAccess & (FILE_READ_DATA | FILE_EXECUTE | GENERIC_READ | GENERIC_EXECUTE | GENERIC_ALL);
    wanted.write = desiredAccess & (FILE_WRITE_DATA | FILE_APPEND_DATA | GENERIC_WRITE | GENERIC_ALL);
    wanted.erase = desiredAccess & (DELETE | GENERIC_ALL);
    return wanted;
}

std::unique_lock<std::mutex> ShareAccess::Lock()
{
    return std::unique_lock(RegistryMutex());
}

bool ShareAccess::MayOpen(dev_t device, ino_t inode, Wanted wanted, DWORD shareMode)
{
    if (!wanted.Any())
        return true;
    for (const auto& [ticket, entry] : Entries())
        if (entry.device == device && entry.inode == inode && Conflicts(entry, wanted, shareMode))
            return false;
    return true;
}

bool ShareAccess::MayOpen(const char* path, Wanted wanted, DWORD shareMode)
{
    struct stat st;
    if (stat(path, &st) != 0)
        return true; // Nothing open can be a file that does not exist.
    return MayOpen(st.st_dev, st.st_ino, wanted, shareMode);
}

uint64_t ShareAccess::Enter(int descriptor, Wanted wanted, DWORD shareMode)
{
    struct stat st;
    // A failed fstat leaves the handle out of the registry, and it gets ticket 0 like a handle
    // that takes no part.
    if (!wanted.Any() || fstat(descriptor, &st) != 0)
        return 0;
    uint64_t ticket = g_nextTicket++;
    Entries()[ticket] = Entry{st.st_dev, st.st_ino, wanted, shareMode};
    return ticket;
}

bool ShareAccess::IsOpen(const char* path)
{
    struct stat st;
    if (stat(path, &st) != 0)
        return false;
    for (const auto& [ticket, entry] : Entries())
        if (entry.device == st.st_dev && entry.inode == st.st_ino)
            return true;
    return false;
}

void ShareAccess::Leave(uint64_t ticket)
{
    if (ticket == 0)
        return;
    std::lock_guard guard(RegistryMutex());
    [[maybe_unused]] size_t erased = Entries().erase(ticket);
    assert(erased == 1);
}

} // namespace win32
