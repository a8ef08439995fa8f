/*
 * Keeps a DC's drawing state and selected objects, with saved copies, and maps logical to device
 * coordinates by translation alone. HeldObject counts each reference a state makes to a GDI object
 * as a selection, so copying states in Save and dropping them in Restore adjusts those counts. A
 * window DC's surface and system clip are aimed into a lock-guarded slot and taken only when
 * TakeAim runs, which ReferenceDC calls on each lookup.
 */
#include "DeviceContext.h"

#include "GdiFont.h"
#include "StockObjects.h"

#include <errhandlingapi.h>
#include <winerror.h>

#include <cassert>

namespace win32 {

HeldObject::HeldObject(HGDIOBJ handle, std::shared_ptr<GdiObject> object)
    : m_handle(handle)
    , m_object(std::move(object))
{
    if (m_object)
        m_object->AddSelection();
}

// Delegating to the main constructor makes each copy add its own selection.
HeldObject::HeldObject(const HeldObject& other)
    : HeldObject(other.m_handle, other.m_object)
{
}

HeldObject& HeldObject::operator=(const HeldObject& other)
{
    if (this != &other) {
        // Adding before Release matters when both hold the same object: releasing first could drop
        // its selection count to zero in between.
        if (other.m_object)
            other.m_object->AddSelection();
        Release();
        m_handle = other.m_handle;
        m_object = other.m_object;
    }
    return *this;
}

HeldObject::~HeldObject()
{
    Release();
}

void HeldObject::Release()
{
    if (m_object)
        m_object->RemoveSelection();
    m_object.reset();
    m_handle = nullptr;
}

std::shared_ptr<DeviceContext> DeviceContext::CreateMemory()
{
    std::shared_ptr<DeviceContext> dc(new DeviceContext(OBJ_MEMDC));
    dc->m_memory = true;
    auto& stock = StockObjects::Get();
    // A memory DC draws into its selected bitmap, so it starts with the stock default one; a
    // surface DC leaves the bitmap empty and draws into its surface.
    dc->m_state.bitmap = HeldObject(stock.defaultBitmapHandle, stock.defaultBitmap);
    dc->m_state.brush = stock.Held(WHITE_BRUSH);
    dc->m_state.pen = stock.Held(BLACK_PEN);
    dc->m_state.font = stock.Held(SYSTEM_FONT);
    return dc;
}

std::shared_ptr<DeviceContext> DeviceContext::CreateSurface(std::shared_ptr<GdiBitmap> surface)
{
    std::shared_ptr<DeviceContext> dc(new DeviceContext(OBJ_DC));
    dc->m_surface = std::move(surface);
    auto& stock = StockObjects::Get();
    dc->m_state.brush = stock.Held(WHITE_BRUSH);
    dc->m_state.pen = stock.Held(BLACK_PEN);
    dc->m_state.font = stock.Held(SYSTEM_FONT);
    return dc;
}

GdiBitmap& DeviceContext::Target() const
{
    if (m_surface)
        return *m_surface;
    assert(m_state.bitmap.Object());
    return *m_state.bitmap.As<GdiBitmap>();
}

void DeviceContext::AimSurface(std::shared_ptr<GdiBitmap> surface)
{
    assert(!m_memory && surface);
    std::lock_guard lock(m_aimLock);
    m_aimedSurface = std::move(surface);
    m_aimWaiting.store(true, std::memory_order_release);
}

void DeviceContext::AimSystemClip(std::optional<GdiRegion> region)
{
    std::lock_guard lock(m_aimLock);
    m_aimedClip.emplace(std::move(region));
    m_aimWaiting.store(true, std::memory_order_release);
}

void DeviceContext::TakeAim()
{
    // The acquire load pairs with the release stores in the Aim methods, so the usual case, with
    // nothing waiting, skips the lock.
    if (!m_aimWaiting.load(std::memory_order_acquire))
        return;
    std::shared_ptr<GdiBitmap> surface;
    // An empty outer optional means no clip was aimed; an aimed empty inner one removes the system
    // clip.
    std::optional<std::optional<GdiRegion>> clip;
    {
        std::lock_guard lock(m_aimLock);
        surface = std::move(m_aimedSurface);
        clip = std::move(m_aimedClip);
        m_aimedSurface.reset();
        m_aimedClip.reset();
        m_aimWaiting.store(false, std::memory_order_relaxed);
    }
    if (surface) {
        m_previousSurface = std::move(m_surface);
        m_surface = std::move(surface);
    }
    if (clip)
        m_systemClip = std::move(*clip);
}

int DeviceContext::Save()
{
    // Copying the state adds a selection for every held object; the returned depth is the level
    // Restore takes.
    m_saved.push_back(m_state);
    return static_cast<int>(m_saved.size());
}

bool DeviceContext::Restore(int level)
{
    // A negative level counts back from the current one; a positive level
    // names the state SaveDC returned.
    int count = static_cast<int>(m_saved.size());
    // With three saved states, level -1 becomes 3: state 3 is restored and the stack shrinks to 2.
    // Level 0, or a level past the count, fails.
    if (level < 0)
        level = count + 1 + level;
    if (level <= 0 || level > count)
        return false;
    DcState restored = m_saved[level - 1];
    // Dropping the later states releases their selections.
    m_saved.resize(level - 1);
    // A window DC has no bitmap of its own to restore.
    m_state = std::move(restored);
    return true;
}

void DeviceContext::EffectiveClip(GdiRegion& out) const
{
    const GdiBitmap& target = Target();
    // Starting from the target's bounds keeps drawing inside the pixels even when no clip is set.
    out.SetRect(0, 0, target.Width(), target.Height());
    if (m_systemClip)
        out.Combine(out, &*m_systemClip, RGN_AND);
    if (m_state.clip)
        out.Combine(out, &*m_state.clip, RGN_AND);
}

POINT DeviceContext::ToDevice(int x, int y) const
{
    // Window origin (10, 0) and viewport origin (0, 0) map logical (15, 5) to device (5, 5);
    // ToLogical undoes it.
    return POINT {x - m_state.windowOrigin.x + m_state.viewportOrigin.x,
                  y - m_state.windowOrigin.y + m_state.viewportOrigin.y};
}

POINT DeviceContext::ToLogical(int x, int y) const
{
    return POINT {x + m_state.windowOrigin.x - m_state.viewportOrigin.x,
                  y + m_state.windowOrigin.y - m_state.viewportOrigin.y};
}

RECT DeviceContext::ToDevice(const RECT& rect) const
{
    POINT a = ToDevice(rect.left, rect.top);
    POINT b = ToDevice(rect.right, rect.bottom);
    return RECT {a.x, a.y, b.x, b.y};
}

COLORREF DeviceContext::BrushColor(const GdiBrush& brush) const
{
    // A DC brush has no color of its own and paints with the DC's current brush color.
    return brush.IsDcBrush() ? m_state.dcBrushColor : brush.Color();
}

GdiFont& DeviceContext::Font() const
{
    assert(m_state.font.Object());
    return *m_state.font.As<GdiFont>();
}

std::shared_ptr<DeviceContext> ReferenceDC(HDC hdc)
{
    auto dc = ReferenceGdiObjectAs<DeviceContext>(hdc);
    if (!dc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // A waiting aim is taken before the caller draws.
    dc->TakeAim();
    return dc;
}

} // namespace win32
