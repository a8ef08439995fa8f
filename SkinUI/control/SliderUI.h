// A slider: a progress bar with a thumb that the mouse drags along it, the
// wheel steps, and that reports "valuechanged" when let go (and
// "movevaluechanged" while dragged, when asked to).
#pragma once

#include "SkinUI/control/ButtonUI.h"
#include "SkinUI/control/ProgressUI.h"

namespace SkinUI {

class CSliderUI : public CProgressUI {
public:
    CSliderUI();
    ~CSliderUI() override;

    LPCWSTR GetClass() const override;
    LPVOID GetInterface(LPCWSTR pstrName) override;
    UINT GetControlFlags() const override;

    void SetEnabled(bool bEnable = true) override;
    // Ignored while the thumb is being dragged.
    void SetValue(int nValue) override;
    int GetChangeStep() const { return m_nStep; }
    void SetChangeStep(int step);
    SIZE GetThumbSize() const { return m_szThumb; }
    void SetThumbSize(SIZE szXY);
    // The thumb, in window coordinates.
    RECT GetThumbRect();
    LPCWSTR GetThumbImage() const { return m_diThumb; }
    void SetThumbImage(LPCWSTR pStrImage);
    LPCWSTR GetThumbHotImage() const { return m_diThumbHot; }
    void SetThumbHotImage(LPCWSTR pStrImage);
    LPCWSTR GetThumbPushedImage() const { return m_diThumbPushed; }
    void SetThumbPushedImage(LPCWSTR pStrImage);
    bool IsSendMove() const { return m_bSendMove; }
    void SetCanSendMove(bool bCanSend);
    UINT GetThumbState() const { return m_uButtonState; }

    void DoEvent(TEventUI& event) override;
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;
    void PaintStatusImage(HDC hDC) override;

private:
    // The value at a point along the bar.
    int ValueAt(POINT pt);
    // Sets the value from the slider's own input, which the capture does
    // not hold back.
    void MoveTo(int nValue);

    UINT m_uButtonState;
    SIZE m_szThumb;
    int m_nStep;
    bool m_bSendMove;
    CImageAttribute m_diThumb;
    CImageAttribute m_diThumbHot;
    CImageAttribute m_diThumbPushed;
};

} // namespace SkinUI
