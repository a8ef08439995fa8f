// The framework's multi-line, optionally rich-text edit box. It edits
// nothing itself: it hosts the platform's windowless text services through
// a CTxtWinHost, routes the window's mouse and keyboard messages to them
// while it has the focus or the mouse (as a message filter of its paint
// manager), draws them into its rectangle, maps their scroll bars onto its
// framework scroll bars and shows a placeholder, the tip value, while it is
// empty. Every editing operation is one message to the text services.
//
// Notifications: "textchanged" when the services report a change (they do
// so once SetEventMask asks for ENM_CHANGE) and "return" for an Enter the
// text does not take. The services' other notifications reach the window
// as WM_NOTIFY.
//
// Without text services (the library or its creation function missing)
// every text operation answers its neutral value.
#pragma once

#include "SkinUI/control/ContainerUI.h"
#include "SkinUI/render/ImageAttribute.h"
#include "SkinUI/window/CaretOwnerUI.h"
#include "SkinUI/window/MessageFilterUI.h"

// Windows' own headers want <windows.h> before the rich edit's.
#include <windows.h>

#include <richedit.h>
#include <textserv.h>

namespace SkinUI {

class CTxtWinHost;

class CRichEditUI : public CContainerUI, public IMessageFilterUI, public ICaretOwnerUI {
public:
    // Bits of the button state.
    static constexpr UINT kStateFocused = 0x1;
    static constexpr UINT kStateDisabled = 0x4;
    static constexpr UINT kStateHot = 0x8;
    // The largest zoom numerator or denominator.
    static constexpr int kMaxZoom = 64;

    CRichEditUI();
    ~CRichEditUI() override;

    LPCWSTR GetClass() const override;
    LPVOID GetInterface(LPCWSTR pstrName) override;
    UINT GetControlFlags() const override;

    // Settings read when the host is created, and kept in step with it.
    bool IsWantTab() override { return m_bWantTab; }
    void SetWantTab(bool bWantTab = true) { m_bWantTab = bWantTab; }
    bool IsWantReturn() const { return m_bWantReturn; }
    void SetWantReturn(bool bWantReturn = true) { m_bWantReturn = bWantReturn; }
    bool IsWantCtrlReturn() const { return m_bWantCtrlReturn; }
    void SetWantCtrlReturn(bool bWantCtrlReturn = true) { m_bWantCtrlReturn = bWantCtrlReturn; }
    bool IsRich() const { return m_bRich; }
    void SetRich(bool bRich = true);
    bool IsReadOnly() const { return m_bReadOnly; }
    void SetReadOnly(bool bReadOnly = true);
    bool GetWordWrap() const { return m_bWordWrap; }
    void SetWordWrap(bool bWordWrap = true);
    int GetFont() const { return m_iFont; }
    // A font of the paint manager, by index (-1: its default font).
    void SetFont(int index);
    // A font made for this edit from the system's GUI font.
    void SetFont(LPCWSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic);
    // The edit style bits the host reads when it is created; later changes
    // are only stored.
    LONG GetWinStyle() const { return m_lTwhStyle; }
    void SetWinStyle(LONG lStyle) { m_lTwhStyle = lStyle; }
    // 0xAARRGGBB; also the caret's colour in a layered window.
    DWORD GetTextColor() override { return m_dwTextColor; }
    void SetTextColor(DWORD dwTextColor);
    int GetLimitText() const { return m_iLimitText; }
    // Below 1 gives the text services' limit of 32767 characters.
    void SetLimitText(int iChars);
    bool IsAccumulateDBCMode() const { return m_fAccumulateDBC; }
    void SetAccumulateDBCMode(bool bDBCMode) { m_fAccumulateDBC = bDBCMode; }

    // Text. GetText reads the services' text; without them, the stored one.
    CSkinString GetText() const override;
    // Replaces the whole text, without undo.
    void SetText(LPCWSTR pstrText) override;
    LONG GetTextLength(DWORD dwFlags = GTL_DEFAULT) const;
    CSkinString GetTextRange(LONG nStartChar, LONG nEndChar) const;
    void AppendText(LPCWSTR pstrText, bool bCanUndo = false);
    void InsertText(LONG nInsertAfterChar, LPCWSTR pstrText, bool bCanUndo = false);
    void ReplaceSel(LPCWSTR lpszNewText, bool bCanUndo);
    void ReplaceSelW(LPCWSTR lpszNewText, bool bCanUndo = false);
    bool GetModify() const;
    void SetModify(bool bModified = true) const;

    // Selection.
    void GetSel(CHARRANGE& cr) const;
    void GetSel(LONG& nStartChar, LONG& nEndChar) const;
    int SetSel(CHARRANGE& cr);
    int SetSel(LONG nStartChar, LONG nEndChar);
    int SetSelAll();
    int SetSelNone();
    CSkinString GetSelText() const;
    WORD GetSelectionType() const;
    void HideSelection(bool bHide = true, bool bChangeStyle = false);

    // The clipboard and undo.
    void Cut();
    void Copy();
    void Paste();
    void Clear();
    bool Undo();
    bool Redo();
    void EmptyUndoBuffer();
    UINT SetUndoLimit(UINT nLimit);

    // Lines and positions.
    CSkinString GetLine(int nIndex, int nMaxLength) const;
    int GetLineCount() const;
    int LineIndex(int nLine = -1) const;
    int LineLength(int nLine = -1) const;
    int LineFromChar(LONG nIndex) const;
    bool LineScroll(int nLines, int nChars = 0);
    void ScrollCaret();
    LONG CharFromPos(POINT pt) const;
    POINT PosFromChar(UINT nChar) const;
    POINT GetCharPos(LONG lChar) const;

    // Formats. The size field is set by the operation.
    DWORD GetDefaultCharFormat(CHARFORMAT2W& cf) const;
    bool SetDefaultCharFormat(CHARFORMAT2W& cf);
    DWORD GetSelectionCharFormat(CHARFORMAT2W& cf) const;
    bool SetSelectionCharFormat(CHARFORMAT2W& cf);
    bool SetWordCharFormat(CHARFORMAT2W& cf);
    DWORD GetParaFormat(PARAFORMAT2& pf) const;
    bool SetParaFormat(PARAFORMAT2& pf);

    // Settings of the text services.
    DWORD GetEventMask() const;
    DWORD SetEventMask(DWORD dwEventMask);
    bool GetAutoURLDetect() const;
    bool SetAutoURLDetect(bool bAutoDetect = true);
    // Replaces the whole event mask with ENM_DROPFILES | ENM_LINK; true when
    // the mask was empty before.
    bool SetDropAcceptFile(bool bAccept);
    bool GetZoom(int& nNum, int& nDen) const;
    // Each of nNum and nDen lies in 0 .. 64; other values are refused
    // without asking the text services.
    bool SetZoom(int nNum, int nDen);
    bool SetZoomOff();
    LONG StreamIn(int nFormat, EDITSTREAM& es);
    LONG StreamOut(int nFormat, EDITSTREAM& es);
    // The text services' drop target, or null.
    IDropTarget* GetTxDropTarget();

    // The placeholder shown while the text is empty.
    CSkinString GetTipValue() const { return m_sTipValue; }
    void SetTipValue(LPCWSTR pStrTipValue);
    DWORD GetTipValueColor() const { return m_dwTipValueColor; }
    void SetTipValueColor(DWORD dwColor);
    // Between the content area and the text.
    RECT GetTextPadding() const { return m_rcTextPadding; }
    void SetTextPadding(RECT rc);

    // The status images.
    LPCWSTR GetNormalImage() const { return m_diNormal; }
    void SetNormalImage(LPCWSTR pStrImage);
    LPCWSTR GetHotImage() const { return m_diHot; }
    void SetHotImage(LPCWSTR pStrImage);
    LPCWSTR GetFocusedImage() const { return m_diFocused; }
    void SetFocusedImage(LPCWSTR pStrImage);
    LPCWSTR GetDisabledImage() const { return m_diDisabled; }
    void SetDisabledImage(LPCWSTR pStrImage);

    // The framework scroll bars, mapped onto the text services' scrolling.
    void SetScrollPos(SIZE szPos) override;
    void LineUp() override;
    void LineDown() override;
    void PageUp() override;
    void PageDown() override;
    void HomeUp() override;
    void EndDown() override;
    void LineLeft() override;
    void LineRight() override;
    void PageLeft() override;
    void PageRight() override;
    void HomeLeft() override;
    void EndRight() override;

    // One message to the text services. Enter is kept from the text when
    // want return is off, or with Ctrl when want ctrl return is off: the
    // control then sends "return" and answers S_OK. Without text services,
    // S_FALSE.
    virtual HRESULT TxSendMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT* plresult) const;

    // What the host hands on: the services' notifications, and whether a
    // change of the view repaints the control.
    void OnTxNotify(DWORD iNotify, void* pv);
    bool OnTxViewChanged();

    void SetEnabled(bool bEnable = true) override;
    void SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit = true) override;
    void DoInit() override;
    void SetPos(RECT rc) override;
    void DoEvent(TEventUI& event) override;
    void DoPaint(HDC hDC, const RECT& rcPaint) override;
    void PaintStatusImage(HDC hDC) override;
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;

    // IMessageFilterUI: the window's messages before its paint manager's
    // handling.
    LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;

protected:
    // The area the text and the child controls share: the item rectangle
    // inside the inset, less the visible scroll bars.
    RECT ContentRect() const;
    // The content area inside the text padding.
    RECT TextRect() const;
    // The height the text takes at the width it has without a vertical bar.
    LONG NaturalHeightWithoutBar(const RECT& rcText) const;
    // Places the children that do not float side by side in the content
    // area, as a horizontal line: fixed widths kept, the rest shared.
    void PlaceChildren(const RECT& rcContent);
    // Whether the message is a mouse message the text services take now.
    bool TakesMouseMessage(UINT uMsg, LPARAM lParam) const;
    // Moves the input method's composition window to the caret.
    void MoveCompositionWindow();
    // One WM_VSCROLL or WM_HSCROLL request.
    void SendScroll(UINT uMsg, WORD wCode);

    CTxtWinHost* m_pTwh;
    bool m_bVScrollBarFixing;
    bool m_bWantTab;
    bool m_bWantReturn;
    bool m_bWantCtrlReturn;
    bool m_bRich;
    bool m_bReadOnly;
    bool m_bWordWrap;
    DWORD m_dwTextColor;
    int m_iFont;
    int m_iLimitText;
    LONG m_lTwhStyle;
    bool m_bInited;
    bool m_fAccumulateDBC;
    UINT m_uButtonState;
    CImageAttribute m_diNormal;
    CImageAttribute m_diHot;
    CImageAttribute m_diFocused;
    CImageAttribute m_diDisabled;
    RECT m_rcTextPadding;
    CSkinString m_sTipValue;
    DWORD m_dwTipValueColor;

private:
    // The manager this edit is registered with as a message filter.
    CPaintManagerUI* m_pFilterManager;
};

} // namespace SkinUI
