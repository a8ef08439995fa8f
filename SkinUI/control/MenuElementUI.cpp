/*
 * Implements a menu entry that is also a list container: it draws its own background, text, icon
 * and expand arrow, or just a line when it is a separator. Children that are themselves menu
 * entries form its sub-menu. Hovering, the right arrow or a click makes them visible and opens a
 * CMenuWnd for them. A click on an entry without such children flips its check, posts WM_MENUCLICK
 * to the main window and broadcasts that all menus close. Check states live in the shared
 * observer's map, keyed by item name, not in the item.
 */
#include "SkinUI/control/MenuElementUI.h"

#include "SkinUI/control/MenuUI.h"
#include "SkinUI/control/MenuWnd.h"
#include "SkinUI/control/src/ListItemLook.h"
#include "SkinUI/core/AttributeTable.h"
#include "SkinUI/core/AttributeValue.h"
#include "SkinUI/render/RenderEngine.h"
#include "SkinUI/window/PaintManagerUI.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>

namespace SkinUI {

namespace {

// The icon column at an item's left, and the expand arrow at its right.
constexpr int kIconColumnWidth = 26;
// The arrow is a square this many pixels wide, placed this far in from the item's right edge.
constexpr int kExpandIconSize = 9;
constexpr int kExpandIconRightGap = 6;
// The item size the constructor gives, and a separator's height.
constexpr int kDefaultWidth = 150;
constexpr int kDefaultHeight = 30;
// SetLineType uses this height only when the height is still unset or still the default.
constexpr int kLineHeight = 6;

// Any control that answers the MenuElement interface counts as a nested menu entry; null counts as
// none.
bool IsMenuItem(CControlUI* pControl)
{
    return pControl && pControl->GetInterface(L"MenuElement") != nullptr;
}

// One observer is shared by every menu: it holds the check map, the main manager and the close
// broadcasts.
ContextMenuObserver& Observer()
{
    return CMenuWnd::GetGlobalContextMenuObserver();
}

} // namespace

// Starts as a plain 150 by 30 entry with a 16 by 16 icon, no sub-menu window, not a separator and
// not checkable.
CMenuElementUI::CMenuElementUI()
    : m_pWindow(nullptr),
      m_bDrawLine(false),
      m_dwLineColor(0xFFBCBFC4),
      m_rcLinePadding{29, 0, 7, 0},
      m_szIconSize{16, 16},
      m_bCheckItem(false),
      m_bShowExplandIcon(false),
      m_szMeasuredText{0, 0}
{
    SetFixedWidth(kDefaultWidth);
    SetFixedHeight(kDefaultHeight);
}

CMenuElementUI::~CMenuElementUI()
{
    // A sub-menu open on this item shows this item's children: it goes
    // first, having given them back, so that nothing is left pointing here.
    if (m_pWindow) {
        CMenuWnd* pWindow = m_pWindow;
        if (m_pManager)
            SetManager(m_pManager, m_pParent, false);
        pWindow->ForgetOwner();
        // Cleared before DestroyWindow, so any call back into this item during the destruction
        // sees no open sub-menu.
        m_pWindow = nullptr;
        ::DestroyWindow(pWindow->GetHWND());
    }
}

LPCWSTR CMenuElementUI::GetClass() const
{
    return L"MenuElementUI";
}

LPVOID CMenuElementUI::GetInterface(LPCWSTR pstrName)
{
    // Matched case-insensitively, unlike the list's interface names.
    if (pstrName && ::lstrcmpiW(pstrName, L"MenuElement") == 0)
        return static_cast<CMenuElementUI*>(this);
    return CListContainerElementUI::GetInterface(pstrName);
}

void CMenuElementUI::SetIcon(LPCWSTR strIcon)
{
    m_strIcon = strIcon;
}

void CMenuElementUI::SetIconSize(LONG cx, LONG cy)
{
    m_szIconSize = SIZE{cx, cy};
}

// Turns the entry into a separator. A height of 0 or the default 30 becomes 6, while any other
// fixed height is kept. The entry then takes no mouse input and is disabled.
void CMenuElementUI::SetLineType()
{
    m_bDrawLine = true;
    if (GetFixedHeight() == 0 || GetFixedHeight() == kDefaultHeight)
        SetFixedHeight(kLineHeight);
    SetMouseChildEnabled(false);
    SetMouseEnabled(false);
    SetEnabled(false);
}

void CMenuElementUI::SetLineColor(DWORD color)
{
    m_dwLineColor = color;
}

void CMenuElementUI::SetLinePadding(RECT rcPadding)
{
    m_rcLinePadding = rcPadding;
}

void CMenuElementUI::SetShowExplandIcon(bool bShow)
{
    m_bShowExplandIcon = bShow;
}

void CMenuElementUI::SetCheckItem(bool bCheckItem)
{
    m_bCheckItem = bCheckItem;
}

// Only a check item writes the shared map, under its name; without a map the call does nothing.
// Items sharing a name share one state.
void CMenuElementUI::SetChecked(bool bCheck)
{
    MenuCheckInfo* pInfo = Observer().GetMenuCheckInfo();
    if (!m_bCheckItem || !pInfo)
        return;
    (*pInfo)[GetName()] = bCheck;
}

// A name missing from the map reads as unchecked.
bool CMenuElementUI::GetChecked() const
{
    MenuCheckInfo* pInfo = Observer().GetMenuCheckInfo();
    if (!m_bCheckItem || !pInfo || pInfo->empty())
        return false;
    auto it = pInfo->find(GetName());
    return it != pInfo->end() && it->second;
}

void CMenuElementUI::SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue)
{
    using namespace attribute;
    static constexpr auto kAttributes = MakeAttributeTable<CMenuElementUI>({
        {L"icon", Text<&CMenuElementUI::SetIcon>},
        {L"iconsize", Pair<&CMenuElementUI::SetIconSize>},
        {L"checkitem", Bool<&CMenuElementUI::SetCheckItem>},
        {L"ischeck",
         [](CMenuElementUI& item, LPCWSTR pstrValue) {
             // A state the application already keeps wins over the skin's.
             MenuCheckInfo* pInfo = Observer().GetMenuCheckInfo();
             // Only sets a state when the map has none for this name. Because SetChecked ignores a
             // non-check item, checkitem has to be applied before ischeck for this to take effect.
             if (pInfo && pInfo->find(item.GetName()) == pInfo->end())
                 item.SetChecked(ParseAttributeBool(pstrValue));
         }},
        {L"linetype",
         [](CMenuElementUI& item, LPCWSTR pstrValue) {
             // A false value leaves the entry unchanged; nothing here turns a separator back into
             // an entry.
             if (ParseAttributeBool(pstrValue))
                 item.SetLineType();
         }},
        {L"expland", Bool<&CMenuElementUI::SetShowExplandIcon>},
        {L"linecolor", Color<&CMenuElementUI::SetLineColor>},
        {L"linepadding", Rect<&CMenuElementUI::SetLinePadding>},
        {L"height", Int<&CMenuElementUI::SetFixedHeight>},
    });
    if (!kAttributes.Apply(*this, pstrName, pstrValue))
        CListContainerElementUI::SetAttribute(pstrName, pstrValue);
}

SIZE CMenuElementUI::EstimateSize(SIZE szAvailable)
{
    // Pass 1: the item's own visible children (its nested menu items are
    // hidden here).
    SIZE cXY = CMenuUI::StackedSize(*this, szAvailable);

    // Pass 2: without children, the text in the list's style.
    // A menu is estimated as it opens and again as it is laid out: the
    // text is measured once for as long as nothing it depends on changes.
    if (cXY.cy == 0 && m_pOwner && m_pManager) {
        const TListInfoUI& info = *m_pOwner->GetListInfo();
        const CSkinString& sText = m_sText;
        MeasureInputs key;
        key.pManager = m_pManager;
        key.hFont = m_pManager->GetFont(info.nFont);
        key.uStyle = info.uTextStyle;
        key.bShowHtml = info.bShowHtml;
        key.rcPadding = info.rcTextPadding;
        // The text's right edge is the wider of the available and fixed widths, less the right
        // padding; for example, available 120, fixed 150 and right padding 5 give 145.
        key.nRight = std::max<LONG>(szAvailable.cx, m_cxyFixed.cx) - info.rcTextPadding.right;
        // Measured again only when the manager, font, style, HTML flag, padding, right edge or the
        // text itself has changed since the cached result.
        if (!m_measureInputs.SameAs(key) || m_sMeasuredText != sText.GetData()) {
            // The 9999 bottom is a tall bound, so the text's own height decides the measured size.
            RECT rcText = {info.rcTextPadding.left, 0, key.nRight, 9999};
            listitem::MeasureText(*this, info, rcText, sText.GetData(), info.uTextStyle);
            m_szMeasuredText = SIZE{rcText.right - rcText.left, rcText.bottom - rcText.top};
            m_sMeasuredText = sText;
            m_measureInputs = key;
        }
        // For example, text 80 wide with left and right padding of 4 each gives 80 + 8 + 20 = 108.
        cXY.cx = m_szMeasuredText.cx + info.rcTextPadding.left + info.rcTextPadding.right + 20;
        cXY.cy = m_szMeasuredText.cy + info.rcTextPadding.top + info.rcTextPadding.bottom;
    }

    // Pass 3: a fixed height wins; a fixed width is the least width.
    if (m_cxyFixed.cy != 0)
        cXY.cy = m_cxyFixed.cy;
    cXY.cx = std::max(cXY.cx, m_cxyFixed.cx);
    // The result is stored back as the fixed size. After the first estimate, the width found
    // becomes the least width and the height stays fixed for later estimates; painting reads this
    // height too.
    m_cxyFixed = cXY;
    return cXY;
}

void CMenuElementUI::DoPaint(HDC hDC, const RECT& rcPaint)
{
    // m_rcPaint keeps the visible part of the item; nothing is drawn when the item lies outside
    // the paint area.
    if (!::IntersectRect(&m_rcPaint, &rcPaint, &m_rcItem))
        return;
    // A separator draws only a one-pixel line at half its height, inset by the line padding; for
    // example, a 6-high line at top 40 is drawn at y 43.
    if (m_bDrawLine) {
        const int y = m_rcItem.top + m_cxyFixed.cy / 2;
        const RECT rcLine = {m_rcItem.left + m_rcLinePadding.left, y, m_rcItem.right - m_rcLinePadding.right, y};
        CRenderEngine::DrawLine(hDC, rcLine, 1, m_dwLineColor);
        return;
    }
    // The order is background, text, icon, arrow, then the non-menu children on top; nested menu
    // entries are never painted here.
    DrawItemBk(hDC, m_rcItem);
    DrawItemText(hDC, m_rcItem);
    DrawItemIcon(hDC, m_rcItem);
    DrawItemExpland(hDC, m_rcItem);
    for (int i = 0; i < GetCount(); ++i) {
        CControlUI* pControl = GetItemAt(i);
        if (!IsMenuItem(pControl))
            pControl->DoPaint(hDC, rcPaint);
    }
}

void CMenuElementUI::DrawItemText(HDC hDC, const RECT& rcItem)
{
    const CSkinString sText = GetText();
    if (sText.IsEmpty() || !m_pOwner || !m_pManager)
        return;
    const TListInfoUI& info = *m_pOwner->GetListInfo();
    // Colour and padding come from the owner's shared list info, and the text is drawn on a single
    // line whatever the list's style.
    const DWORD color = listitem::TextColor(info, {m_iIndex, IsHot(), m_bSelected, IsEnabled()});
    RECT rc = listitem::Inside(rcItem, info.rcTextPadding);
    listitem::DrawText(*this, hDC, info, rc, sText.GetData(), color, info.uTextStyle | DT_SINGLELINE);
}

void CMenuElementUI::DrawItemIcon(HDC hDC, const RECT& rcItem)
{
    // Nothing is drawn without an icon, nor for a check item that is unchecked.
    if (CSkinString(m_strIcon).IsEmpty() || (m_bCheckItem && !GetChecked()))
        return;
    // The image loads on its first draw; one that failed is not tried again.
    const int x = (kIconColumnWidth - m_szIconSize.cx) / 2;
    // The icon is centred in a 26-wide column at the left and vertically in the item; for example,
    // a 16 by 16 icon in a 30-high item gets dest 5,7,21,23.
    const int y = (m_cxyFixed.cy - m_szIconSize.cy) / 2;
    wchar_t szModify[64];
    swprintf(szModify, 64, L"dest='%d,%d,%d,%d'", x, y, x + m_szIconSize.cx, y + m_szIconSize.cy);
    DrawImage(hDC, m_strIcon, rcItem, szModify);
}

void CMenuElementUI::DrawItemExpland(HDC hDC, const RECT& rcItem)
{
    if (!m_bShowExplandIcon)
        return;
    // Until an arrow image has loaded, the manager's ExplandIcon default is looked up again on
    // each paint.
    if (!m_strExplandIcon.IsLoadSuccess() && m_pManager)
        if (LPCWSTR pDefault = m_pManager->GetDefaultAttributeList(L"ExplandIcon"))
            m_strExplandIcon = pDefault;
    // The arrow is centred vertically and ends 6 pixels from the right; for example, a 150 by 30
    // item gives dest 135,10,144,19.
    const int y = (m_cxyFixed.cy - kExpandIconSize) / 2;
    const int right = m_cxyFixed.cx - kExpandIconRightGap;
    wchar_t szModify[64];
    swprintf(szModify, 64, L"dest='%d,%d,%d,%d'", right - kExpandIconSize, y, right, y + kExpandIconSize);
    DrawImage(hDC, m_strExplandIcon, rcItem, szModify);
}

// Makes every nested menu entry visible and internally visible, and returns whether there was any.
bool CMenuElementUI::ShowNestedItems()
{
    bool bHasSubMenu = false;
    for (int i = 0; i < GetCount(); ++i) {
        CControlUI* pControl = GetItemAt(i);
        if (!IsMenuItem(pControl))
            continue;
        pControl->SetVisible(true);
        pControl->SetInternVisible(true);
        bHasSubMenu = true;
    }
    return bHasSubMenu;
}

void CMenuElementUI::OpenSubMenu()
{
    // An entry with nested entries is selected and opens its window. An entry without them
    // broadcasts kCloseBelow for this menu's window, and is then selected.
    if (ShowNestedItems()) {
        m_pOwner->SelectItem(GetIndex(), true);
        CreateMenuWnd();
        return;
    }
    Observer().RBroadcast(ContextMenuParam{ContextMenuParam::kCloseBelow, m_pManager->GetPaintWindow()});
    m_pOwner->SelectItem(GetIndex(), true);
}

void CMenuElementUI::DoEvent(TEventUI& event)
{
    // Hover goes to the container first, and then opens a sub-menu if none is open yet.
    if (event.type == MouseEnter) {
        CListContainerElementUI::DoEvent(event);
        if (!m_pWindow && m_pOwner && m_pManager)
            OpenSubMenu();
        return;
    }
    // The right arrow is consumed here even when no sub-menu opens; other keys go to the
    // container.
    if (event.type == KeyDown && event.key == VK_RIGHT) {
        if (!m_pWindow && m_pOwner && m_pManager)
            OpenSubMenu();
        return;
    }
    if (event.type == LeftButtonUp) {
        // A disabled entry, such as a separator, ignores the click.
        if (!IsEnabled())
            return;
        CListContainerElementUI::DoEvent(event);
        // A click while this entry's sub-menu is open does nothing more.
        if (m_pWindow)
            return;
        if (ShowNestedItems()) {
            CreateMenuWnd();
            return;
        }
        // A leaf: its check flips, the application hears of the choice,
        // and every menu closes.
        SetChecked(!GetChecked());
        // The name is posted as a heap string in wParam, with the check state in lParam. It is
        // deleted here only if posting fails; otherwise the receiving window owns it.
        if (CPaintManagerUI* pMain = Observer().GetManager()) {
            auto* pName = new CSkinString(GetName());
            if (!::PostMessageW(pMain->GetPaintWindow(), WM_MENUCLICK, reinterpret_cast<WPARAM>(pName),
                                GetChecked() ? 1 : 0))
                delete pName;
        }
        if (m_pManager)
            Observer().RBroadcast(ContextMenuParam{ContextMenuParam::kCloseAll, m_pManager->GetPaintWindow()});
        return;
    }
    CListContainerElementUI::DoEvent(event);
}

void CMenuElementUI::CreateMenuWnd()
{
    // An entry has at most one sub-menu window at a time, and none without a manager.
    if (m_pWindow || !m_pManager)
        return;
    m_pWindow = new CMenuWnd;
    // Menus below this window are told to close before the new window is made.
    Observer().RBroadcast(ContextMenuParam{ContextMenuParam::kCloseBelow, m_pManager->GetPaintWindow()});
    m_pWindow->Init(this, STRINGorID(L""), POINT{0, 0}, nullptr);
}

} // namespace SkinUI
