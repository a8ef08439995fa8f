/*
 * Starts GDI+ once and shuts it down once. The heap-allocated startup input acts as the running
 * flag: non-null means started. Shutdown resets both it and the token, so Startup can run again
 * afterwards.
 */
#include "SkinUI/render/GdiplusSession.h"

#include <gdiplus.h>

namespace SkinUI {

ULONG_PTR CGdiplusSession::m_gdiplusToken = 0;
Gdiplus::GdiplusStartupInput* CGdiplusSession::m_pGdiplusStartupInput = nullptr;

void CGdiplusSession::Startup()
{
    if (m_pGdiplusStartupInput)
        return;
    m_pGdiplusStartupInput = new Gdiplus::GdiplusStartupInput;
    Gdiplus::GdiplusStartup(&m_gdiplusToken, m_pGdiplusStartupInput, nullptr);
}

void CGdiplusSession::Shutdown()
{
    if (!m_pGdiplusStartupInput)
        return;
    Gdiplus::GdiplusShutdown(m_gdiplusToken);
    delete m_pGdiplusStartupInput;
    m_pGdiplusStartupInput = nullptr;
    m_gdiplusToken = 0;
}

} // namespace SkinUI
