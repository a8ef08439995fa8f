/*
 * Owns one descriptor per handle; when the last reference goes, the destructor closes it, unlinks
 * any delete-on-close path, then leaves the share ticket.
 */
#include "files/FileObject.h"

#include "files/ShareAccess.h"

#include <unistd.h>

namespace win32 {

FileObject::FileObject(int descriptor, bool readable, bool writable, std::string deleteOnClosePath,
                       uint64_t shareTicket)
    : m_descriptor(descriptor)
    , m_readable(readable)
    , m_writable(writable)
    , m_deleteOnClosePath(std::move(deleteOnClosePath))
    , m_shareTicket(shareTicket)
{
}

FileObject::~FileObject()
{
    if (m_descriptor >= 0)
        close(m_descriptor);
    if (!m_deleteOnClosePath.empty())
        unlink(m_deleteOnClosePath.c_str());
    ShareAccess::Leave(m_shareTicket);
}

} // namespace win32
