// A row of one text per column, each drawn under its header column; the
// texts are stored or come from the list's text callback. With HTML-like
// text its links (up to eight per row) are clickable and send "link".
#pragma once

#include "SkinUI/control/ListLabelElementUI.h"
#include "SkinUI/core/TextArray.h"

#include <memory>

namespace SkinUI {

class CListTextElementUI : public CListLabelElementUI {
public:
    // The links a row keeps.
    static constexpr int kMaxLinks = 8;

    CListTextElementUI();
    ~CListTextElementUI() override;

    LPCWSTR GetClass() const override;
    LPVOID GetInterface(LPCWSTR pstrName) override;
    UINT GetControlFlags() const override;

    // Also keeps the owner's list interface, for its columns and callback.
    void SetOwner(CControlUI* pOwner) override;

    // The stored text of a column, or null for an empty one or one never
    // set. The pointer lasts until the row's next SetText.
    LPCWSTR GetText(int iIndex) const;
    // Ignored without an owner or for a column outside the list's columns.
    void SetText(int iIndex, LPCWSTR pstrText);
    using CListLabelElementUI::GetText;
    using CListLabelElementUI::SetText;

    int GetLinkCount() const { return m_pLinks ? m_pLinks->count : 0; }
    // Where a link of the last paint lies; empty outside 0 .. count - 1.
    RECT GetLinkRect(int iIndex) const
    {
        return iIndex >= 0 && iIndex < GetLinkCount() ? m_pLinks->rects[iIndex] : RECT{0, 0, 0, 0};
    }
    // The text of a link of the last paint, or null outside 0 .. count - 1.
    LPCWSTR GetLinkContent(int iIndex) const;

    void DoEvent(TEventUI& event) override;
    SIZE EstimateSize(SIZE szAvailable) override;
    void DrawItemText(HDC hDC, const RECT& rcItem) override;

private:
    // The links the last paint found, made on the first link; most rows
    // never have one.
    struct TLinks {
        int count = 0;
        int hot = -1;
        RECT rects[kMaxLinks] = {};
        CSkinString texts[kMaxLinks];
    };

    // The link under the point, or -1.
    int LinkAt(POINT pt) const;

    CTextArray m_columns;
    std::unique_ptr<TLinks> m_pLinks;
    IListUI* m_pList;
};

} // namespace SkinUI
