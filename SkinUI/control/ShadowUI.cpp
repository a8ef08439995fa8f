// The shadow's settings. Drawing the shadow into its companion window
// follows the owner window's moves, sizes and shows.
#include "SkinUI/control/ShadowUI.h"

#include "SkinUI/core/AttributeTable.h"

namespace SkinUI {

bool CShadowUI::s_bHasInit = false;

CShadowUI::CShadowUI()
    : m_pManager(nullptr),
      m_Status(0),
      m_bIsImageMode(false),
      m_bIsShowShadow(false),
      m_nDarkness(150),
      m_nSharpness(5),
      m_nSize(0),
      m_nxOffset(0),
      m_nyOffset(0),
      m_Color(0),
      m_rcShadowCorner{0, 0, 0, 0}
{
}

bool CShadowUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    using namespace attribute;
    static constexpr auto kAttributes = MakeAttributeTable<CShadowUI>({
        {L"shadowsize", Int<&CShadowUI::SetSize>},
        {L"shadowsharpness", Int<&CShadowUI::SetSharpness>},
        {L"shadowdarkness", Int<&CShadowUI::SetDarkness>},
        {L"shadowposition", Pair<&CShadowUI::SetPosition>},
        {L"shadowcolor", Color<&CShadowUI::SetColor>},
        {L"shadowcorner", Rect<&CShadowUI::SetShadowCorner>},
        {L"shadowimage", Text<&CShadowUI::SetImage>},
        {L"showshadow", Bool<&CShadowUI::ShowShadow>},
    });
    return kAttributes.Apply(*this, pstrName, pstrValue);
}

bool CShadowUI::Initialize(HINSTANCE hInstance)
{
    if (s_bHasInit)
        return false;
    WNDCLASSEXW wcex = {};
    wcex.cbSize = sizeof(wcex);
    wcex.style = CS_HREDRAW | CS_VREDRAW;
    wcex.lpfnWndProc = DefWindowProcW;
    wcex.hInstance = hInstance;
    wcex.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wcex.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    wcex.lpszClassName = kWindowClassName;
    RegisterClassExW(&wcex);
    s_bHasInit = true;
    return true;
}

bool CShadowUI::SetSize(int nSize)
{
    if (nSize > 20 || nSize < -20)
        return false;
    m_nSize = static_cast<signed char>(nSize);
    return true;
}

bool CShadowUI::SetSharpness(unsigned int nSharpness)
{
    if (nSharpness > 20)
        return false;
    m_nSharpness = static_cast<unsigned char>(nSharpness);
    return true;
}

bool CShadowUI::SetDarkness(unsigned int nDarkness)
{
    if (nDarkness > 255)
        return false;
    m_nDarkness = static_cast<unsigned char>(nDarkness);
    return true;
}

bool CShadowUI::SetPosition(int nXOffset, int nYOffset)
{
    if (nXOffset > 20 || nXOffset < -20 || nYOffset > 20 || nYOffset < -20)
        return false;
    m_nxOffset = static_cast<signed char>(nXOffset);
    m_nyOffset = static_cast<signed char>(nYOffset);
    return true;
}

bool CShadowUI::SetColor(COLORREF crShadow)
{
    m_Color = crShadow;
    return true;
}

bool CShadowUI::SetImage(LPCWSTR pszImage)
{
    if (!pszImage)
        return false;
    m_bIsImageMode = true;
    m_sShadowImage = pszImage;
    return true;
}

bool CShadowUI::SetShadowCorner(RECT rcCorner)
{
    if (rcCorner.left < 0 || rcCorner.top < 0 || rcCorner.right < 0 || rcCorner.bottom < 0)
        return false;
    m_rcShadowCorner = rcCorner;
    return true;
}

bool CShadowUI::CopyShadow(CShadowUI* pShadow)
{
    if (m_bIsImageMode) {
        pShadow->SetImage(m_sShadowImage);
        pShadow->SetShadowCorner(m_rcShadowCorner);
    } else {
        pShadow->SetSize(m_nSize);
        pShadow->SetSharpness(m_nSharpness);
        pShadow->SetDarkness(m_nDarkness);
        pShadow->SetColor(m_Color);
        pShadow->SetPosition(m_nxOffset, m_nyOffset);
    }
    return true;
}

void CShadowUI::Create(CPaintManagerUI* pPaintManager)
{
    if (!m_bIsShowShadow)
        return;
    // The shadow window itself is not made yet: its picture and its
    // following of the owner window come with the shadow's drawing.
    m_pManager = pPaintManager;
}

DWORD CShadowUI::PreMultiply(COLORREF cl, unsigned char nAlpha)
{
    DWORD red = (cl & 0xFF) * nAlpha / 255;
    DWORD green = ((cl >> 8) & 0xFF) * nAlpha / 255;
    DWORD blue = ((cl >> 16) & 0xFF) * nAlpha / 255;
    return red | (green << 8) | (blue << 16);
}

} // namespace SkinUI
