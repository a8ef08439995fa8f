// A text label, the base of every control that shows a text: its colours,
// font, text-drawing flags and padding, plain or HTML-like text, a width
// that follows the text, and text effects (a shadow, a stroke, a gradient).
#pragma once

#include "SkinUI/control/ControlUI.h"

namespace SkinUI {

// State bits of buttons, options, sliders and edits.
constexpr UINT StateFocused = 0x01;
constexpr UINT StateSelected = 0x02;
constexpr UINT StateDisabled = 0x04;
constexpr UINT StateHot = 0x08;
constexpr UINT StatePushed = 0x10;
constexpr UINT StateCaptured = 0x40;

class CLabelUI : public CControlUI {
public:
    CLabelUI();
    ~CLabelUI() override;

    LPCWSTR GetClass() const override;
    LPVOID GetInterface(LPCWSTR pstrName) override;

    void SetText(LPCWSTR pstrText) override;

    // 0 means the manager's default colour, taken when the text is painted.
    void SetTextColor(DWORD dwTextColor);
    DWORD GetTextColor() const { return m_dwTextColor; }
    void SetDisabledTextColor(DWORD dwTextColor);
    DWORD GetDisabledTextColor() const { return m_dwDisabledTextColor; }
    // -1 is the default font.
    void SetFont(int index);
    int GetFont() const { return m_iFont; }
    // The platform's text-drawing flags (DT_*).
    void SetTextStyle(UINT uStyle);
    UINT GetTextStyle() const { return m_uTextStyle; }
    RECT GetTextPadding() const { return m_rcTextPadding; }
    void SetTextPadding(RECT rc);
    bool IsShowHtml() const { return m_bShowHtml; }
    void SetShowHtml(bool bShowHtml = true);
    bool GetAutoCalcWidth() const { return m_bAutoCalcWidth; }
    void SetAutoCalcWidth(bool bAutoCalcWidth);

    // Text effects. While the effect flag is on, the effect text is drawn
    // with them in place of the plain text.
    bool GetEnabledEffect() const { return m_bEnabledEffect; }
    void SetEnabledEffect(bool bEnable);
    bool GetEnabledShadow() const { return m_bEnabledShadow; }
    void SetEnabledShadow(bool bEnable);
    bool GetEnabledStroke() const { return m_bEnabledStroke; }
    void SetEnabledStroke(bool bEnable);
    // Transparencies, 0 (clear) .. 255 (opaque).
    int GetTransShadow() const { return m_TransShadow; }
    void SetTransShadow(int nTrans);
    int GetTransShadow1() const { return m_TransShadow1; }
    void SetTransShadow1(int nTrans);
    int GetTransText() const { return m_TransText; }
    void SetTransText(int nTrans);
    int GetTransText1() const { return m_TransText1; }
    void SetTransText1(int nTrans);
    int GetTransStroke() const { return m_TransStroke; }
    void SetTransStroke(int nTrans);
    // The direction of the gradient, in degrees from the x axis, clockwise.
    int GetGradientAngle() const { return m_GradientAngle; }
    void SetGradientAngle(int nAngle);
    // The length over which the gradient runs; 0 is the text's extent.
    int GetGradientLength() const { return m_GradientLength; }
    void SetGradientLength(int nLength);
    // The shadow's offset in pixels, x and y.
    SIZE GetShadowOffset() const { return m_ShadowOffset; }
    void SetShadowOffset(int nOffset, int nAngle);
    DWORD GetTextColor1() const { return m_dwTextColor1; }
    void SetTextColor1(DWORD dwColor);
    DWORD GetTextShadowColorA() const { return m_dwTextShadowColorA; }
    void SetTextShadowColorA(DWORD dwColor);
    DWORD GetTextShadowColorB() const { return m_dwTextShadowColorB; }
    void SetTextShadowColorB(DWORD dwColor);
    DWORD GetStrokeColor() const { return m_dwStrokeColor; }
    void SetStrokeColor(DWORD dwColor);
    // The text drawn while the effect flag is on (the plain text when
    // empty).
    CSkinString GetEffectText() const { return m_sEffectText; }
    void SetEffectText(LPCWSTR pstrText);

    SIZE EstimateSize(SIZE szAvailable) override;
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;
    void PaintText(HDC hDC) override;

protected:
    // The colours the text paints in, the manager's defaults filling those
    // not set.
    void ResolveDefaultColors();
    // The control's rectangle shrunk by the text padding.
    RECT GetTextRect() const;
    // A mouse event of a control that takes no mouse input goes to its
    // parent (or, without one, to the label's handling); true when the
    // event was such a one.
    bool ForwardMouseEvent(TEventUI& event);
    // Sets or clears the hot bit of an enabled control's state bits, and
    // repaints.
    void SetHotState(UINT& uState, bool bHot);
    // Sets an image slot's description and repaints.
    void SetImageSlot(CImageAttribute& image, LPCWSTR pStrImage);
    // Draws a text in the label's font and style, HTML-like or plain.
    void DrawLabelText(HDC hDC, RECT rc, LPCWSTR pstrText, DWORD dwColor, UINT uStyle);
    // The font height the estimated size starts from.
    int FontHeight() const;
    // The text's size, measured as the label draws it.
    SIZE MeasureText(LPCWSTR pstrText, int cxMax, UINT uStyle);
    void PaintEffectText(HDC hDC, const RECT& rc);

    DWORD m_dwTextColor;
    DWORD m_dwDisabledTextColor;
    int m_iFont;
    UINT m_uTextStyle;
    RECT m_rcTextPadding;
    bool m_bShowHtml;
    bool m_bAutoCalcWidth;

    bool m_bEnabledEffect;
    bool m_bEnabledShadow;
    bool m_bEnabledStroke;
    int m_TransShadow;
    int m_TransShadow1;
    int m_TransText;
    int m_TransText1;
    int m_TransStroke;
    int m_GradientAngle;
    int m_GradientLength;
    SIZE m_ShadowOffset;
    DWORD m_dwTextColor1;
    DWORD m_dwTextShadowColorA;
    DWORD m_dwTextShadowColorB;
    DWORD m_dwStrokeColor;
    CSkinString m_sEffectText;
};

} // namespace SkinUI
