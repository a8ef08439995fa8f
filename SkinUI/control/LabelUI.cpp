/*
 * Implements a text label: it holds the font index, colours, padding, DrawText style flags and the
 * settings of an effect text (shadow, stroke, gradient and transparency values). It measures its
 * text for auto width, paints it as plain or HTML text through the render engine, and maps
 * attribute strings to setters. Most setters store a value and Invalidate; those that change the
 * size call NeedParentUpdate instead. PaintText fills in default colours, takes the padded
 * rectangle and hands off to PaintEffectText when the effect is on, and to DrawLabelText
 * otherwise.
 */
#include "SkinUI/control/LabelUI.h"

#include "SkinUI/core/AttributeTable.h"
#include "SkinUI/render/RenderEngine.h"
#include "SkinUI/window/PaintManagerUI.h"

#include <cmath>
#include <cwchar>

namespace SkinUI {

CLabelUI::CLabelUI()
    : m_dwTextColor(0),
      m_dwDisabledTextColor(0),
      m_iFont(-1),
      m_uTextStyle(DT_VCENTER),
      m_rcTextPadding{0, 0, 0, 0},
      m_bShowHtml(false),
      m_bAutoCalcWidth(false),
      m_bEnabledEffect(false),
      m_bEnabledShadow(false),
      m_bEnabledStroke(false),
      m_TransShadow(60),
      m_TransShadow1(60),
      m_TransText(168),
      m_TransText1(168),
      m_TransStroke(255),
      m_GradientAngle(0),
      m_GradientLength(0),
      m_ShadowOffset{0, 0},
      m_dwTextColor1(0),
      m_dwTextShadowColorA(0xFF000000),
      m_dwTextShadowColorB(0),
      m_dwStrokeColor(0)
{
}

CLabelUI::~CLabelUI() = default;

LPCWSTR CLabelUI::GetClass() const
{
    return L"LabelUI";
}

LPVOID CLabelUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName && wcscmp(pstrName, L"Label") == 0)
        return this;
    return CControlUI::GetInterface(pstrName);
}

void CLabelUI::SetText(LPCWSTR pstrText)
{
    CControlUI::SetText(pstrText);
    // A width that follows the text follows a new text too.
    if (m_bAutoCalcWidth)
        NeedParentUpdate();
}

void CLabelUI::SetTextColor(DWORD dwTextColor)
{
    m_dwTextColor = dwTextColor;
    Invalidate();
}

void CLabelUI::SetDisabledTextColor(DWORD dwTextColor)
{
    m_dwDisabledTextColor = dwTextColor;
    Invalidate();
}

void CLabelUI::SetFont(int index)
{
    m_iFont = index;
    Invalidate();
}

void CLabelUI::SetTextStyle(UINT uStyle)
{
    m_uTextStyle = uStyle;
    Invalidate();
}

void CLabelUI::SetTextPadding(RECT rc)
{
    m_rcTextPadding = rc;
    Invalidate();
}

void CLabelUI::SetShowHtml(bool bShowHtml)
{
    // The same value again skips the repaint.
    if (m_bShowHtml == bShowHtml)
        return;
    m_bShowHtml = bShowHtml;
    Invalidate();
}

void CLabelUI::SetAutoCalcWidth(bool bAutoCalcWidth)
{
    m_bAutoCalcWidth = bAutoCalcWidth;
    // Turning auto width on or off changes EstimateSize's result, so the parent lays out again.
    NeedParentUpdate();
}

// Effects.

void CLabelUI::SetEnabledEffect(bool bEnable)
{
    m_bEnabledEffect = bEnable;
    Invalidate();
}

void CLabelUI::SetEnabledShadow(bool bEnable)
{
    m_bEnabledShadow = bEnable;
    Invalidate();
}

void CLabelUI::SetEnabledStroke(bool bEnable)
{
    m_bEnabledStroke = bEnable;
    Invalidate();
}

void CLabelUI::SetTransShadow(int nTrans)
{
    m_TransShadow = nTrans;
    Invalidate();
}

void CLabelUI::SetTransShadow1(int nTrans)
{
    m_TransShadow1 = nTrans;
    Invalidate();
}

void CLabelUI::SetTransText(int nTrans)
{
    m_TransText = nTrans;
    Invalidate();
}

void CLabelUI::SetTransText1(int nTrans)
{
    m_TransText1 = nTrans;
    Invalidate();
}

void CLabelUI::SetTransStroke(int nTrans)
{
    m_TransStroke = nTrans;
    Invalidate();
}

void CLabelUI::SetGradientAngle(int nAngle)
{
    m_GradientAngle = nAngle;
    Invalidate();
}

void CLabelUI::SetGradientLength(int nLength)
{
    m_GradientLength = nLength;
    Invalidate();
}

void CLabelUI::SetShadowOffset(int nOffset, int nAngle)
{
    // An angle outside a half turn either way is not one.
    if (nAngle > 180 || nAngle < -180)
        return;
    // Example: offset 4 at 90 degrees gives (0, 4); at 45 degrees, 4 times 0.7071 rounds to 3,
    // giving (3, 3).
    const double radians = nAngle * 3.14159265358979323846 / 180.0;
    m_ShadowOffset.cx = static_cast<LONG>(std::lround(nOffset * std::cos(radians)));
    m_ShadowOffset.cy = static_cast<LONG>(std::lround(nOffset * std::sin(radians)));
    Invalidate();
}

void CLabelUI::SetTextColor1(DWORD dwColor)
{
    m_dwTextColor1 = dwColor;
    Invalidate();
}

void CLabelUI::SetTextShadowColorA(DWORD dwColor)
{
    m_dwTextShadowColorA = dwColor;
    Invalidate();
}

void CLabelUI::SetTextShadowColorB(DWORD dwColor)
{
    m_dwTextShadowColorB = dwColor;
    Invalidate();
}

void CLabelUI::SetStrokeColor(DWORD dwColor)
{
    m_dwStrokeColor = dwColor;
    Invalidate();
}

void CLabelUI::SetEffectText(LPCWSTR pstrText)
{
    m_sEffectText = pstrText;
    Invalidate();
}

// Size.

int CLabelUI::FontHeight() const
{
    if (!m_pManager)
        return 0;
    TFontInfo* pFont = m_pManager->GetFontInfo(m_iFont);
    // A height of 0 means not yet measured: the screen DC fills the font's metrics in place, so
    // this happens once per font.
    if (pFont->tm.tmHeight == 0) {
        // A font the manager could not measure yet is measured on a screen
        // DC.
        HDC hDC = ::GetDC(nullptr);
        HGDIOBJ hOld = ::SelectObject(hDC, pFont->hFont);
        ::GetTextMetricsW(hDC, &pFont->tm);
        ::SelectObject(hDC, hOld);
        ::ReleaseDC(nullptr, hDC);
    }
    return pFont->tm.tmHeight;
}

SIZE CLabelUI::MeasureText(LPCWSTR pstrText, int cxMax, UINT uStyle)
{
    SIZE sz = {0, 0};
    // Without a manager, or with a null or empty text, the size is 0 by 0.
    if (!m_pManager || !pstrText || !*pstrText)
        return sz;
    HDC hDC = m_pManager->GetPaintDC();
    // The screen DC is used, and released, only when the manager has no paint DC.
    const bool bOwnDC = hDC == nullptr;
    if (bOwnDC)
        hDC = ::GetDC(nullptr);
    // The 9999 height leaves the text room to grow; DT_CALCRECT only measures and sets rc to the
    // text's extent.
    RECT rc = {0, 0, cxMax, 9999};
    if (m_bShowHtml) {
        int nLinks = 0;
        CRenderEngine::DrawHtmlText(hDC, &m_pManager->GetResourceCache(), rc, pstrText, m_dwTextColor, nullptr,
                                    nullptr, nLinks, uStyle | DT_CALCRECT);
    } else {
        CRenderEngine::DrawText(hDC, rc, pstrText, m_dwTextColor, m_pManager->GetFont(m_iFont),
                                uStyle | DT_CALCRECT, m_pManager->IsLayeredWindow() || m_pManager->IsUseGdiplusText());
    }
    if (bOwnDC)
        ::ReleaseDC(nullptr, hDC);
    sz.cx = rc.right - rc.left;
    sz.cy = rc.bottom - rc.top;
    return sz;
}

SIZE CLabelUI::EstimateSize(SIZE)
{
    if (m_bAutoCalcWidth) {
        // Example: a text 80 wide with padding 5 and 5 sets a fixed width of 90.
        const SIZE szText = MeasureText(m_sText, 9999, m_uTextStyle | DT_SINGLELINE);
        m_cxyFixed.cx = szText.cx + m_rcTextPadding.left + m_rcTextPadding.right;
    }
    // A fixed height wins; otherwise the height is the font's plus 4, e.g. 16 gives 20.
    if (m_cxyFixed.cy != 0)
        return m_cxyFixed;
    return SIZE{m_cxyFixed.cx, FontHeight() + 4};
}

// Painting.

void CLabelUI::ResolveDefaultColors()
{
    if (!m_pManager)
        return;
    // The defaults are written into the fields, so later paints keep them.
    if (m_dwTextColor == 0)
        m_dwTextColor = m_pManager->GetDefaultFontColor();
    if (m_dwDisabledTextColor == 0)
        m_dwDisabledTextColor = m_pManager->GetDefaultDisabledColor();
}

RECT CLabelUI::GetTextRect() const
{
    return RECT{m_rcItem.left + m_rcTextPadding.left, m_rcItem.top + m_rcTextPadding.top,
                m_rcItem.right - m_rcTextPadding.right, m_rcItem.bottom - m_rcTextPadding.bottom};
}

bool CLabelUI::ForwardMouseEvent(TEventUI& event)
{
    // Mouse events reach a mouse-disabled label's parent instead (or this label's own handler when
    // it has none); true means the event was taken here.
    if (IsMouseEnabled() || event.type < kMouseEventFirst || event.type > kMouseEventLast)
        return false;
    if (m_pParent)
        m_pParent->DoEvent(event);
    else
        CLabelUI::DoEvent(event);
    return true;
}

void CLabelUI::SetHotState(UINT& uState, bool bHot)
{
    // A disabled control's hot bit is left as it is.
    if (!IsEnabled())
        return;
    uState = bHot ? (uState | StateHot) : (uState & ~StateHot);
    Invalidate();
}

void CLabelUI::SetImageSlot(CImageAttribute& image, LPCWSTR pStrImage)
{
    image.SetAttributeString(pStrImage);
    Invalidate();
}

void CLabelUI::DrawLabelText(HDC hDC, RECT rc, LPCWSTR pstrText, DWORD dwColor, UINT uStyle)
{
    // HTML text also gets the mouse position; plain text uses GDI+ for layered windows or when the
    // manager asks for it.
    if (m_bShowHtml) {
        int nLinks = 0;
        CRenderEngine::DrawHtmlText(hDC, &m_pManager->GetResourceCache(), rc, pstrText, dwColor, nullptr, nullptr,
                                    nLinks, uStyle, m_pManager->GetMousePos());
        return;
    }
    CRenderEngine::DrawText(hDC, rc, pstrText, dwColor, m_pManager->GetFont(m_iFont), uStyle,
                            m_pManager->IsLayeredWindow() || m_pManager->IsUseGdiplusText());
}

void CLabelUI::PaintText(HDC hDC)
{
    if (!m_pManager)
        return;
    ResolveDefaultColors();
    RECT rc = GetTextRect();
    // The effect path is taken even for an empty text and uses its own colours.
    if (m_bEnabledEffect) {
        PaintEffectText(hDC, rc);
        return;
    }
    if (m_sText.IsEmpty())
        return;
    DrawLabelText(hDC, rc, m_sText, IsEnabled() ? m_dwTextColor : m_dwDisabledTextColor,
                  m_uTextStyle | DT_SINGLELINE);
}

// Attributes.

namespace {

// "left", "center" and "right" anywhere in the value, applied in this order.
void ApplyAlign(CLabelUI& label, LPCWSTR pstrValue)
{
    UINT uStyle = label.GetTextStyle();
    // A later match wins: "left right" ends up right-aligned; "left" and "right" also clear
    // DT_SINGLELINE.
    if (wcsstr(pstrValue, L"left"))
        uStyle &= ~(DT_CENTER | DT_RIGHT | DT_SINGLELINE);
    if (wcsstr(pstrValue, L"center")) {
        uStyle &= ~DT_RIGHT;
        uStyle |= DT_CENTER;
    }
    if (wcsstr(pstrValue, L"right")) {
        uStyle &= ~(DT_CENTER | DT_SINGLELINE);
        uStyle |= DT_RIGHT;
    }
    label.SetTextStyle(uStyle);
}

// "top", "vcenter" and "bottom" anywhere in the value, in this order.
void ApplyVAlign(CLabelUI& label, LPCWSTR pstrValue)
{
    UINT uStyle = label.GetTextStyle();
    // DT_TOP is 0, so "top" only clears the other vertical flags; every match sets DT_SINGLELINE,
    // which vertical alignment needs.
    if (wcsstr(pstrValue, L"top")) {
        uStyle &= ~(DT_VCENTER | DT_BOTTOM);
        uStyle |= DT_SINGLELINE;
    }
    if (wcsstr(pstrValue, L"vcenter")) {
        uStyle &= ~DT_BOTTOM;
        uStyle |= DT_VCENTER | DT_SINGLELINE;
    }
    if (wcsstr(pstrValue, L"bottom")) {
        uStyle &= ~DT_VCENTER;
        uStyle |= DT_BOTTOM | DT_SINGLELINE;
    }
    label.SetTextStyle(uStyle);
}

} // namespace

void CLabelUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    using namespace attribute;
    static constexpr auto kAttributes = MakeAttributeTable<CLabelUI>({
        {L"align", &ApplyAlign},
        {L"valign", &ApplyVAlign},
        {L"endellipsis",
         [](CLabelUI& label, LPCWSTR pstrValue) {
             // The value turns DT_END_ELLIPSIS on or off and leaves the other style bits alone.
             const UINT uStyle = label.GetTextStyle();
             label.SetTextStyle(ParseAttributeBool(pstrValue) ? (uStyle | DT_END_ELLIPSIS)
                                                              : (uStyle & ~DT_END_ELLIPSIS));
         }},
        {L"font", Int<&CLabelUI::SetFont>},
        {L"textcolor", Color<&CLabelUI::SetTextColor>},
        {L"disabledtextcolor", Color<&CLabelUI::SetDisabledTextColor>},
        {L"textpadding", Rect<&CLabelUI::SetTextPadding>},
        {L"showhtml", Bool<&CLabelUI::SetShowHtml>},
        {L"autocalcwidth", Bool<&CLabelUI::SetAutoCalcWidth>},
        {L"enabledeffect", Bool<&CLabelUI::SetEnabledEffect>},
        {L"enabledshadow", Bool<&CLabelUI::SetEnabledShadow>},
        {L"enabledstroke", Bool<&CLabelUI::SetEnabledStroke>},
        {L"transshadow", Int<&CLabelUI::SetTransShadow>},
        {L"transtext", Int<&CLabelUI::SetTransText>},
        {L"transshadow1", Int<&CLabelUI::SetTransShadow1>},
        {L"transtext1", Int<&CLabelUI::SetTransText1>},
        {L"transstroke", Int<&CLabelUI::SetTransStroke>},
        {L"gradientangle", Int<&CLabelUI::SetGradientAngle>},
        {L"gradientlength", Int<&CLabelUI::SetGradientLength>},
        {L"shadowoffset", Pair<&CLabelUI::SetShadowOffset>},
        {L"textcolor1", Color<&CLabelUI::SetTextColor1>},
        {L"textshadowcolora", Color<&CLabelUI::SetTextShadowColorA>},
        {L"textshadowcolorb", Color<&CLabelUI::SetTextShadowColorB>},
        {L"strokecolor", Color<&CLabelUI::SetStrokeColor>},
    });
    // Names missing from the table go to the base control.
    if (!kAttributes.Apply(*this, pstrName, pstrValue))
        CControlUI::SetAttribute(pstrName, pstrValue);
}

} // namespace SkinUI
