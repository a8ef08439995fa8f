#include "gdi/GdiObject.h"

#include "kernel/HandleTable.h"

#include <errhandlingapi.h>
#include <winerror.h>

#include <cassert>

namespace win32 {

namespace {

HandleTable<GdiObject>& Table()
{
    // Never destroyed: stock objects and objects of detached threads may be
    // released while the process exits. GDI handles start far from the
    // kernel table's values so that a kernel handle passed by mistake does
    // not name a GDI object for a long while.
    static auto* table = new HandleTable<GdiObject>(0x40000000);
    return *table;
}

} // namespace

void GdiObject::RemoveSelection()
{
    assert(m_selections > 0);
    --m_selections;
}

int GdiObject::Describe(int, void*) const
{
    return 0;
}

HGDIOBJ InsertGdiObject(std::shared_ptr<GdiObject> object)
{
    return reinterpret_cast<HGDIOBJ>(Table().Insert(std::move(object)));
}

std::shared_ptr<GdiObject> ReferenceGdiObject(HGDIOBJ handle)
{
    return Table().Reference(reinterpret_cast<UINT_PTR>(handle));
}

bool RemoveGdiObject(HGDIOBJ handle)
{
    // A DC's destructor, run as its last reference goes, releases its
    // selections.
    return Table().Remove(reinterpret_cast<UINT_PTR>(handle));
}

} // namespace win32
