// The paint manager's life: its fields, binding to a window, and the order
// in which it gives its resources back.
#include "SkinUI/window/PaintManagerUI.h"

namespace SkinUI {

CStdPtrArray CPaintManagerUI::m_aPreMessages;

CPaintManagerUI::CPaintManagerUI()
    : m_hWndPaint(nullptr),
      m_hDcPaint(nullptr),
      m_bLayered(false),
      m_bUseGdiplusText(false),
      m_pParentResourcePM(nullptr),
      m_dwDefaultDisabledColor(0xFFA7A6AA),
      m_dwDefaultFontColor(0xFF000001),
      m_dwDefaultLinkFontColor(0xFF0000FF),
      m_dwDefaultLinkHoverFontColor(0xFFD3215F),
      m_dwDefaultSelectedBkColor(0xFFBAE4FF)
{
    InitDefaultFont();
}

CPaintManagerUI::~CPaintManagerUI()
{
    if (m_DefaultFontInfo.hFont)
        DeleteObject(m_DefaultFontInfo.hFont);
    RemoveAllFonts();
    RemoveAllImages();
    RemoveAllDefaultAttributeList();
    if (m_hDcPaint)
        ReleaseDC(m_hWndPaint, m_hDcPaint);
    int index = m_aPreMessages.Find(this);
    if (index >= 0)
        m_aPreMessages.Remove(index);
}

void CPaintManagerUI::Init(HWND hWnd)
{
    m_hWndPaint = hWnd;
    m_hDcPaint = GetDC(hWnd);
    if (m_aPreMessages.Find(this) < 0)
        m_aPreMessages.Add(this);
}

// Until the control tree paints itself through the manager, the whole
// window stands for the root control.
void CPaintManagerUI::InvalidateRoot()
{
    if (m_hWndPaint)
        InvalidateRect(m_hWndPaint, nullptr, FALSE);
}

} // namespace SkinUI
