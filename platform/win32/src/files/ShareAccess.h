// The sharing rules between the open handles of one file in this process.
//
// Every handle that reads, writes or may delete a file holds a share entry
// for it (the file named by its device and inode, so that two paths of one
// file meet). A new open is refused with ERROR_SHARING_VIOLATION when it asks
// for an access that a holder does not share, or when it does not share an
// access that a holder has. Handles that do none of the three (opened for no
// access, or for attributes only) take no part, as on Windows.
#pragma once

#include <windef.h>

#include <sys/types.h>

#include <cstdint>
#include <mutex>

namespace win32 {

class ShareAccess {
public:
    // The accesses the sharing rules look at, from a desired access mask.
    struct Wanted {
        bool read = false;
        bool write = false;
        bool erase = false;

        static Wanted FromAccess(DWORD desiredAccess);
        bool Any() const { return read || write || erase; }
    };

    // Held while a path is checked, opened and entered, so that no other
    // thread opens the same file in between.
    static std::unique_lock<std::mutex> Lock();

    // Whether an open of the file at path (if it exists) with this access
    // and share mode may go ahead. The lock must be held.
    static bool MayOpen(const char* path, Wanted wanted, DWORD shareMode);
    static bool MayOpen(dev_t device, ino_t inode, Wanted wanted, DWORD shareMode);

    // Whether any handle that takes part holds the file at path. The lock
    // must be held.
    static bool IsOpen(const char* path);

    // Enters a handle's access and share mode for the file open on a
    // descriptor; returns its ticket (0 when the handle takes no part). The
    // lock must be held.
    static uint64_t Enter(int descriptor, Wanted wanted, DWORD shareMode);

    // Forgets a handle's entry when the handle closes.
    static void Leave(uint64_t ticket);
};

} // namespace win32
