/*
 * Plays an animated GIF on a control. The file is read through the resource reader or, failing
 * that, as a path, and handed to GDI+ through a global-memory stream. InitGifImage loads it on
 * DoInit or on the first paint, reads the frame count and each frame's delay and starts play when
 * auto-play is on. Play runs on the manager's timer kEventTimeId: every tick advances
 * m_nFramePosition, repaints and re-arms the timer with the next frame's delay, and DoPaint draws
 * the current frame. m_bIsPlaying records whether that timer is running; Pause keeps the position
 * and Stop resets it to 0.
 */
#include "SkinUI/control/GifAnimUI.h"

#include "SkinUI/core/AttributeTable.h"
#include "SkinUI/render/ResourceFile.h"
#include "SkinUI/window/PaintManagerUI.h"

#include <layer/ImageBounds.h>

#include <gdiplus.h>

#include <cstdlib>
#include <cstring>
#include <vector>
#include <cwchar>

namespace SkinUI {

namespace {

// The GIF's bytes in a stream of global memory, which the image reads from.
std::unique_ptr<Gdiplus::Image> LoadGif(LPCWSTR name)
{
    const DWORD dwMax = static_cast<DWORD>(win32::kImageMaxFileBytes);
    BYTE* bytes = nullptr;
    DWORD dwSize = 0;
    // Both readers are limited to the same maximum size; if neither succeeds, no image is made.
    if (CResourceFile::Read(name, dwMax, &bytes, &dwSize) != CResourceFile::Status::Ok &&
        CResourceFile::ReadPath(name, dwMax, &bytes, &dwSize) != CResourceFile::Status::Ok)
        return nullptr;
    IStream* pStream = nullptr;
    // TRUE lets the stream free its global memory when it is released.
    if (::CreateStreamOnHGlobal(nullptr, TRUE, &pStream) != S_OK) {
        free(bytes);
        return nullptr;
    }
    ULONG written = 0;
    pStream->Write(bytes, dwSize, &written);
    free(bytes);
    LARGE_INTEGER start = {};
    // Writing leaves the position at the end, so it is moved back to the start before GDI+ reads.
    pStream->Seek(start, STREAM_SEEK_SET, nullptr);
    std::unique_ptr<Gdiplus::Image> image(Gdiplus::Image::FromStream(pStream));
    pStream->Release();
    // An image that GDI+ made but could not decode is discarded, so callers only see null or a
    // usable image.
    if (image && image->GetLastStatus() != Gdiplus::Ok)
        image.reset();
    return image;
}

} // namespace

CGifAnimUI::CGifAnimUI()
    : m_nFrameCount(0), m_nFramePosition(0), m_bIsAutoPlay(true), m_bIsAutoSize(false), m_bIsPlaying(false)
{
}

CGifAnimUI::~CGifAnimUI()
{
    if (m_pManager)
        m_pManager->KillTimer(this, kEventTimeId);
}

LPCWSTR CGifAnimUI::GetClass() const
{
    return L"GifAnimUI";
}

LPVOID CGifAnimUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName && wcscmp(pstrName, L"GifAnim") == 0)
        return this;
    return CControlUI::GetInterface(pstrName);
}

void CGifAnimUI::DoInit()
{
    InitGifImage();
}

void CGifAnimUI::InitGifImage()
{
    // Does nothing if an image is already loaded or no file is named; DeleteGif clears the image
    // so a new file can load.
    if (m_pGifImage || m_sBkImage.IsEmpty())
        return;
    m_pGifImage = LoadGif(m_sBkImage);
    if (!m_pGifImage)
        return;

    // The frames along the time dimension, and the delay of each.
    m_nFrameCount = m_pGifImage->GetFrameCount(&Gdiplus::FrameDimensionTime);
    // A count of 0 is raised to 1, so the modulo in OnTimer never divides by zero.
    if (m_nFrameCount == 0)
        m_nFrameCount = 1;
    // Frames without a delay in the property keep 0, which GetFrameDelay turns into kDefaultDelay.
    m_delays.assign(m_nFrameCount, 0);
    const UINT size = m_pGifImage->GetPropertyItemSize(PropertyTagFrameDelay);
    // The buffer holds the item record followed by its values, which item->value points into.
    if (size >= sizeof(Gdiplus::PropertyItem)) {
        std::vector<unsigned char> buffer(size);
        auto* item = reinterpret_cast<Gdiplus::PropertyItem*>(buffer.data());
        if (m_pGifImage->GetPropertyItem(PropertyTagFrameDelay, size, item) == Gdiplus::Ok && item->value) {
            // Past the item's own record, and never past its buffer.
            const auto* values = static_cast<const unsigned char*>(item->value);
            const auto* end = buffer.data() + buffer.size();
            const UINT count = item->length / sizeof(LONG);
            // Example: 3 frames with a 12-byte property give count 3; a shorter property leaves
            // the later frames at 0, and no read goes past the buffer.
            for (UINT i = 0; i < count && i < m_nFrameCount; ++i) {
                if (values + (i + 1) * sizeof(LONG) > end)
                    break;
                LONG delay = 0;
                memcpy(&delay, values + i * sizeof(LONG), sizeof(LONG));
                m_delays[i] = delay;
            }
        }
    }
    m_nFramePosition = 0;
    // Auto size takes the image's own width and height as the control's fixed size.
    if (m_bIsAutoSize) {
        SetFixedWidth(static_cast<int>(m_pGifImage->GetWidth()));
        SetFixedHeight(static_cast<int>(m_pGifImage->GetHeight()));
    }
    if (m_bIsAutoPlay)
        PlayGif();
}

void CGifAnimUI::DeleteGif()
{
    // The timer is stopped first, so no tick arrives for an image that is gone.
    if (m_pManager)
        m_pManager->KillTimer(this, kEventTimeId);
    m_bIsPlaying = false;
    m_pGifImage.reset();
    m_delays.clear();
    m_nFrameCount = 0;
    m_nFramePosition = 0;
}

UINT CGifAnimUI::GetFrameDelay(UINT nFrame) const
{
    // Example: a stored delay of 5 gives 50 ms; 0, a negative value or an out-of-range frame gives
    // kDefaultDelay.
    if (nFrame >= m_delays.size() || m_delays[nFrame] <= 0)
        return kDefaultDelay;
    // Hundredths of a second; a delay too long to hold is the longest.
    const long long ms = static_cast<long long>(m_delays[nFrame]) * 10;
    return ms > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<UINT>(ms);
}

void CGifAnimUI::DoPaint(HDC hDC, const RECT& rcPaint)
{
    // m_rcPaint receives the part of the item being repainted; nothing is drawn when the two do
    // not overlap.
    if (!::IntersectRect(&m_rcPaint, &rcPaint, &m_rcItem))
        return;
    // Loads lazily, for an image named after DoInit or replaced by SetBkImage.
    if (!m_pGifImage)
        InitGifImage();
    DrawFrame(hDC);
}

void CGifAnimUI::DrawFrame(HDC hDC)
{
    if (!hDC || !m_pGifImage)
        return;
    m_pGifImage->SelectActiveFrame(&Gdiplus::FrameDimensionTime, m_nFramePosition);
    Gdiplus::Graphics graphics(hDC);
    // The frame is stretched to the whole item rectangle.
    graphics.DrawImage(m_pGifImage.get(), static_cast<INT>(m_rcItem.left), static_cast<INT>(m_rcItem.top),
                       static_cast<INT>(m_rcItem.right - m_rcItem.left),
                       static_cast<INT>(m_rcItem.bottom - m_rcItem.top));
}

void CGifAnimUI::DoEvent(TEventUI& event)
{
    // Only this control's animation timer is taken; every other event goes to the base.
    if (event.type == UiEventKind::TimerFired && event.wParam == kEventTimeId) {
        OnTimer(event.wParam);
        return;
    }
    CControlUI::DoEvent(event);
}

void CGifAnimUI::OnTimer(UINT_PTR)
{
    if (!m_pManager || !m_pGifImage)
        return;
    // The timer is replaced rather than kept, because each frame can have its own delay.
    m_pManager->KillTimer(this, kEventTimeId);
    Invalidate();
    // Example: with 3 frames, position 2 wraps to 0.
    m_nFramePosition = (m_nFramePosition + 1) % m_nFrameCount;
    m_pManager->SetTimer(this, kEventTimeId, GetFrameDelay(m_nFramePosition));
}

void CGifAnimUI::SetVisible(bool bVisible)
{
    CControlUI::SetVisible(bVisible);
    // Showing starts play and hiding stops it, which also resets to the first frame.
    if (bVisible)
        PlayGif();
    else
        StopGif();
}

void CGifAnimUI::SetBkImage(LPCWSTR pStrImage)
{
    // The same name again changes nothing.
    if (!pStrImage || m_sBkImage == pStrImage)
        return;
    m_sBkImage = pStrImage;
    StopGif();
    // The old image goes and the new one loads on the next paint, where auto-play starts it.
    DeleteGif();
    Invalidate();
}

void CGifAnimUI::SetAutoPlay(bool bIsAuto)
{
    m_bIsAutoPlay = bIsAuto;
}

void CGifAnimUI::SetAutoSize(bool bIsAuto)
{
    m_bIsAutoSize = bIsAuto;
}

void CGifAnimUI::PlayGif()
{
    if (m_bIsPlaying || !m_pGifImage || !m_pManager)
        return;
    // The flag is set only if the manager actually set the timer.
    if (m_pManager->SetTimer(this, kEventTimeId, GetFrameDelay(m_nFramePosition)))
        m_bIsPlaying = true;
}

void CGifAnimUI::PauseGif()
{
    if (!m_bIsPlaying || !m_pGifImage)
        return;
    if (m_pManager)
        m_pManager->KillTimer(this, kEventTimeId);
    // Unlike StopGif, the frame position is kept, so play resumes where it paused.
    Invalidate();
    m_bIsPlaying = false;
}

void CGifAnimUI::StopGif()
{
    // Only a playing GIF is reset; a paused one keeps its frame.
    if (!m_bIsPlaying)
        return;
    if (m_pManager)
        m_pManager->KillTimer(this, kEventTimeId);
    m_nFramePosition = 0;
    Invalidate();
    m_bIsPlaying = false;
}

void CGifAnimUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    using namespace attribute;
    static constexpr auto kAttributes = MakeAttributeTable<CGifAnimUI>({
        {L"bkimage", Text<&CGifAnimUI::SetBkImage>},
        {L"autoplay", Bool<&CGifAnimUI::SetAutoPlay>},
        {L"autosize", Bool<&CGifAnimUI::SetAutoSize>},
    });
    // Names missing from the table go to the base control.
    if (!kAttributes.Apply(*this, pstrName, pstrValue))
        CControlUI::SetAttribute(pstrName, pstrValue);
}

} // namespace SkinUI
