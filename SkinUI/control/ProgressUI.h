// A progress bar: a value between a minimum and a maximum shown by a fore
// image that covers that share of the bar, from the left or from the
// bottom, stretched or cut.
#pragma once

#include "SkinUI/control/LabelUI.h"

namespace SkinUI {

class CProgressUI : public CLabelUI {
public:
    CProgressUI();
    ~CProgressUI() override;

    LPCWSTR GetClass() const override;
    LPVOID GetInterface(LPCWSTR pstrName) override;

    bool IsHorizontal() const { return m_bHorizontal; }
    void SetHorizontal(bool bHorizontal = true);
    bool IsStretchForeImage() const { return m_bStretchForeImage; }
    void SetStretchForeImage(bool bStretchForeImage = true);
    int GetMinValue() const { return m_nMin; }
    void SetMinValue(int nMin);
    int GetMaxValue() const { return m_nMax; }
    void SetMaxValue(int nMax);
    int GetValue() const { return m_nValue; }
    // A value outside the range is ignored.
    virtual void SetValue(int nValue);
    LPCWSTR GetForeImage() const { return m_diFore; }
    void SetForeImage(LPCWSTR pStrImage);

    // The fore part, relative to the control: its share of the width from
    // the left, or of the height from the bottom.
    RECT GetForeRect();

    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;
    void PaintStatusImage(HDC hDC) override;

protected:
    // Makes the range valid (a maximum above the minimum) and holds the
    // value inside it, before any arithmetic divides by the range.
    void ValidateRange();

    bool m_bHorizontal;
    bool m_bStretchForeImage;
    int m_nMax;
    int m_nMin;
    int m_nValue;
    CImageAttribute m_diFore;
};

} // namespace SkinUI
