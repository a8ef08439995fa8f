// The framework's scroll bar: a vertical or horizontal strip with an
// optional arrow button at each end, a thumb whose length shows the visible
// share of the content, a grip image ("rail") centred on the thumb, and a
// background. A container owns its bars and is their owner: a bar scrolls it
// through its line, page and position operations. A bar without an owner
// keeps its own position and tells the window with "scroll".
#pragma once

#include "SkinUI/control/ControlUI.h"

namespace SkinUI {

class CContainerUI;

class CScrollBarUI : public CControlUI {
public:
    // The timer of auto-repeat and of applying a drag.
    static constexpr UINT kRepeatTimerId = 10;
    static constexpr UINT kRepeatElapse = 50;
    // Ticks of the repeat timer that pass before a held button repeats.
    static constexpr int kRepeatDelayTicks = 5;
    // The outline of a button or thumb without a usable image.
    static constexpr DWORD kFallbackOutlineColor = 0xFF85E4FF;

    // State bits of the three parts.
    static constexpr UINT kStateDisabled = 0x04;
    static constexpr UINT kStateHot = 0x08;
    static constexpr UINT kStatePushed = 0x10;
    static constexpr UINT kStateCaptured = 0x40;

    // The image slots of one part, by state.
    enum ImageState { kNormal = 0, kHot, kPushed, kDisabled, kImageStateCount };

    CScrollBarUI();
    ~CScrollBarUI() override;

    LPCWSTR GetClass() const override;
    LPVOID GetInterface(LPCWSTR pstrName) override;

    CContainerUI* GetOwner() const { return m_pOwner; }
    void SetOwner(CContainerUI* pOwner) { m_pOwner = pOwner; }

    bool IsHorizontal() const { return m_bHorizontal; }
    // A bar turned horizontal without a fixed height becomes 16 high (and a
    // vertical one without a fixed width 16 wide).
    void SetHorizontal(bool bHorizontal = true);
    int GetScrollRange() const { return m_nRange; }
    // Negative ranges become 0; the position is kept within the range.
    void SetScrollRange(int nRange);
    int GetScrollPos() const { return m_nScrollPos; }
    // Kept within 0 .. range.
    void SetScrollPos(int nPos);
    int GetLineSize() const { return m_nLineSize; }
    void SetLineSize(int nSize) { m_nLineSize = nSize; }

    bool GetShowButton1() const { return m_bShowButton1; }
    void SetShowButton1(bool bShow);
    bool GetShowButton2() const { return m_bShowButton2; }
    void SetShowButton2(bool bShow);

    // The image descriptions, by part and state.
    LPCWSTR GetButton1NormalImage() const { return m_diButton1[kNormal]; }
    void SetButton1NormalImage(LPCWSTR pStrImage) { SetPartImage(m_diButton1[kNormal], pStrImage); }
    LPCWSTR GetButton1HotImage() const { return m_diButton1[kHot]; }
    void SetButton1HotImage(LPCWSTR pStrImage) { SetPartImage(m_diButton1[kHot], pStrImage); }
    LPCWSTR GetButton1PushedImage() const { return m_diButton1[kPushed]; }
    void SetButton1PushedImage(LPCWSTR pStrImage) { SetPartImage(m_diButton1[kPushed], pStrImage); }
    LPCWSTR GetButton1DisabledImage() const { return m_diButton1[kDisabled]; }
    void SetButton1DisabledImage(LPCWSTR pStrImage) { SetPartImage(m_diButton1[kDisabled], pStrImage); }
    LPCWSTR GetButton2NormalImage() const { return m_diButton2[kNormal]; }
    void SetButton2NormalImage(LPCWSTR pStrImage) { SetPartImage(m_diButton2[kNormal], pStrImage); }
    LPCWSTR GetButton2HotImage() const { return m_diButton2[kHot]; }
    void SetButton2HotImage(LPCWSTR pStrImage) { SetPartImage(m_diButton2[kHot], pStrImage); }
    LPCWSTR GetButton2PushedImage() const { return m_diButton2[kPushed]; }
    void SetButton2PushedImage(LPCWSTR pStrImage) { SetPartImage(m_diButton2[kPushed], pStrImage); }
    LPCWSTR GetButton2DisabledImage() const { return m_diButton2[kDisabled]; }
    void SetButton2DisabledImage(LPCWSTR pStrImage) { SetPartImage(m_diButton2[kDisabled], pStrImage); }
    LPCWSTR GetThumbNormalImage() const { return m_diThumb[kNormal]; }
    void SetThumbNormalImage(LPCWSTR pStrImage) { SetPartImage(m_diThumb[kNormal], pStrImage); }
    LPCWSTR GetThumbHotImage() const { return m_diThumb[kHot]; }
    void SetThumbHotImage(LPCWSTR pStrImage) { SetPartImage(m_diThumb[kHot], pStrImage); }
    LPCWSTR GetThumbPushedImage() const { return m_diThumb[kPushed]; }
    void SetThumbPushedImage(LPCWSTR pStrImage) { SetPartImage(m_diThumb[kPushed], pStrImage); }
    LPCWSTR GetThumbDisabledImage() const { return m_diThumb[kDisabled]; }
    void SetThumbDisabledImage(LPCWSTR pStrImage) { SetPartImage(m_diThumb[kDisabled], pStrImage); }
    LPCWSTR GetRailNormalImage() const { return m_diRail[kNormal]; }
    void SetRailNormalImage(LPCWSTR pStrImage) { SetPartImage(m_diRail[kNormal], pStrImage); }
    LPCWSTR GetRailHotImage() const { return m_diRail[kHot]; }
    void SetRailHotImage(LPCWSTR pStrImage) { SetPartImage(m_diRail[kHot], pStrImage); }
    LPCWSTR GetRailPushedImage() const { return m_diRail[kPushed]; }
    void SetRailPushedImage(LPCWSTR pStrImage) { SetPartImage(m_diRail[kPushed], pStrImage); }
    LPCWSTR GetRailDisabledImage() const { return m_diRail[kDisabled]; }
    void SetRailDisabledImage(LPCWSTR pStrImage) { SetPartImage(m_diRail[kDisabled], pStrImage); }
    LPCWSTR GetBkNormalImage() const { return m_diBkPart[kNormal]; }
    void SetBkNormalImage(LPCWSTR pStrImage) { SetPartImage(m_diBkPart[kNormal], pStrImage); }
    LPCWSTR GetBkHotImage() const { return m_diBkPart[kHot]; }
    void SetBkHotImage(LPCWSTR pStrImage) { SetPartImage(m_diBkPart[kHot], pStrImage); }
    LPCWSTR GetBkPushedImage() const { return m_diBkPart[kPushed]; }
    void SetBkPushedImage(LPCWSTR pStrImage) { SetPartImage(m_diBkPart[kPushed], pStrImage); }
    LPCWSTR GetBkDisabledImage() const { return m_diBkPart[kDisabled]; }
    void SetBkDisabledImage(LPCWSTR pStrImage) { SetPartImage(m_diBkPart[kDisabled], pStrImage); }

    // The parts' rectangles, in window coordinates; the thumb's is all zero
    // when the bar has no room for one.
    const RECT& GetButton1Rect() const { return m_rcButton1; }
    const RECT& GetButton2Rect() const { return m_rcButton2; }
    const RECT& GetThumbRect() const { return m_rcThumb; }
    UINT GetButton1State() const { return m_uButton1State; }
    UINT GetButton2State() const { return m_uButton2State; }
    UINT GetThumbState() const { return m_uThumbState; }

    void SetPos(RECT rc) override;
    void SetVisible(bool bVisible = true) override;
    void SetEnabled(bool bEnable = true) override;
    void SetFocus() override;
    void DoEvent(TEventUI& event) override;
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;
    void DoPaint(HDC hDC, const RECT& rcPaint) override;

    void PaintBk(HDC hDC);
    void PaintButton1(HDC hDC);
    void PaintButton2(HDC hDC);
    void PaintThumb(HDC hDC);
    void PaintRail(HDC hDC);

private:
    void SetPartImage(CImageAttribute& image, LPCWSTR pStrImage);
    // The slot of a part's images that its state picks: disabled, pushed,
    // hot, else normal.
    static ImageState StateImage(UINT uState);
    // Draws a part's state image, else its normal image; false when neither
    // could be drawn.
    bool DrawPartImage(HDC hDC, CImageAttribute* images, UINT uState, const RECT& rc);
    void RefreshDisabledBit(UINT& uState) const;

    // The steps a press and the auto-repeat take, through the owner when
    // there is one.
    void LineBack();
    void LineForward();
    void PageBack();
    void PageForward();
    // Moves to the position a drag has reached.
    void ApplyDrag();
    void NotifyScroll();
    // The thickness: the fixed width of a vertical bar, the fixed height of
    // a horizontal one.
    int Thickness() const;

    bool m_bHorizontal;
    int m_nRange;
    int m_nScrollPos;
    int m_nLineSize;
    CContainerUI* m_pOwner;
    POINT m_ptLastMouse;
    int m_nLastScrollPos;
    int m_nLastScrollOffset;
    int m_nScrollRepeatDelay;

    CImageAttribute m_diBkPart[kImageStateCount];

    bool m_bShowButton1;
    RECT m_rcButton1;
    UINT m_uButton1State;
    CImageAttribute m_diButton1[kImageStateCount];

    bool m_bShowButton2;
    RECT m_rcButton2;
    UINT m_uButton2State;
    CImageAttribute m_diButton2[kImageStateCount];

    RECT m_rcThumb;
    UINT m_uThumbState;
    CImageAttribute m_diThumb[kImageStateCount];
    CImageAttribute m_diRail[kImageStateCount];
};

} // namespace SkinUI
