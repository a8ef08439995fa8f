// A label of several lines whose HTML-like text may hold links: the links'
// rectangles come from the last paint, the one under the mouse is drawn in
// the hover colour, and a click on one sends "link" with its index.
#pragma once

#include "SkinUI/control/LabelUI.h"

namespace SkinUI {

class CTextUI : public CLabelUI {
public:
    static constexpr int kMaxLinks = 8;

    CTextUI();
    ~CTextUI() override;

    LPCWSTR GetClass() const override;
    LPVOID GetInterface(LPCWSTR pstrName) override;
    UINT GetControlFlags() const override;

    // The text of a link found by the last paint, or null.
    CSkinString* GetLinkContent(int iIndex);
    int GetLinkCount() const { return m_nLinks; }
    const RECT& GetLinkRect(int iIndex) const { return m_rcLinks[iIndex]; }

    void DoEvent(TEventUI& event) override;
    SIZE EstimateSize(SIZE szAvailable) override;
    void PaintText(HDC hDC) override;

private:
    // The index of the link under the point, or -1.
    int LinkAt(POINT pt) const;

    int m_nLinks;
    RECT m_rcLinks[kMaxLinks];
    CSkinString m_sLinks[kMaxLinks];
    int m_nHoverLink;
};

} // namespace SkinUI
