// A table of handles, the one template behind the kernel's handles and GDI's.
//
// The table holds a reference to each object; a lookup hands out a reference
// of its own, so an object stays alive while a call uses it even if another
// thread closes the handle meanwhile. Handle values are multiples of four
// from a first value the table is given and are never reused: a stale handle
// simply fails to resolve, and no handle value, stale or foreign, is ever
// dereferenced.
#pragma once

#include <errhandlingapi.h>
#include <winerror.h>

#include <memory>
#include <mutex>
#include <unordered_map>

namespace win32 {

template <class Object>
class HandleTable {
public:
    explicit HandleTable(UINT_PTR first)
        : m_next(first)
    {
    }

    // Enters an object and returns its new handle value.
    UINT_PTR Insert(std::shared_ptr<Object> object)
    {
        std::lock_guard guard(m_lock);
        UINT_PTR value = m_next;
        m_next += 4;
        m_objects.emplace(value, std::move(object));
        return value;
    }

    // The object of a handle value, or null with ERROR_INVALID_HANDLE set as
    // the last error.
    std::shared_ptr<Object> Reference(UINT_PTR value)
    {
        std::lock_guard guard(m_lock);
        auto it = m_objects.find(value);
        if (it == m_objects.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        return it->second;
    }

    // Removes a handle value; false for an unknown one. The table's
    // reference is dropped outside the lock, since an object's destructor may
    // close or release other handles.
    bool Remove(UINT_PTR value)
    {
        std::shared_ptr<Object> doomed;
        {
            std::lock_guard guard(m_lock);
            auto it = m_objects.find(value);
            if (it == m_objects.end())
                return false;
            doomed = std::move(it->second);
            m_objects.erase(it);
        }
        return true;
    }

private:
    std::mutex m_lock;
    std::unordered_map<UINT_PTR, std::shared_ptr<Object>> m_objects;
    UINT_PTR m_next;
};

} // namespace win32
