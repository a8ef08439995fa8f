// The "Edit" window class: the system's single-line edit control.
//
// The control keeps its state behind the first pointer of its window bytes,
// so a class that superclasses "Edit" (copying its class record, window
// bytes included) gets the same behaviour from the procedure it calls on.
//
// What it sends its parent, as Windows does: WM_COMMAND with EN_SETFOCUS,
// EN_KILLFOCUS, EN_UPDATE then EN_CHANGE for every change of the text made
// by the user or by WM_SETTEXT, EN_MAXTEXT when the limit (or, without
// ES_AUTOHSCROLL, the width) cut an insertion; WM_CTLCOLOREDIT when it
// paints (WM_CTLCOLORSTATIC while it is read-only or disabled).
//
// Characters beyond U+FFFF: a WM_CHAR may carry the whole character (this
// layer's wchar_t holds it, and its input sends it so), or its two UTF-16
// halves one after the other, as Windows sends them; either way the text
// keeps one character.
#pragma once

#include "user/EditBuffer.h"

#include "user/FontDC.h"

#include <windows.h>

#include <vector>

namespace win32::user {

// Registers the class (called once, with the other system classes).
void RegisterEditClass();

class EditControl {
public:
    explicit EditControl(HWND hwnd);
    ~EditControl();

    static EditControl* Of(HWND hwnd);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    // EditControl.cpp: creation, the EM_ and WM_ messages that read or set.
    LRESULT OnCreate(const CREATESTRUCTW* create);
    LRESULT GetText(WPARAM size, LPARAM buffer) const;
    void SetText(const wchar_t* text);
    LRESULT GetSelection(WPARAM start, LPARAM end) const;
    void SetMargins(WPARAM which, LPARAM margins);
    void SetFont(HFONT font, bool redraw);
    void SetPasswordChar(wchar_t c);
    void SetReadOnly(bool readOnly);
    LRESULT CharFromPos(LPARAM point) const;
    LRESULT PosFromChar(WPARAM index) const;
    LRESULT GetLine(LPARAM buffer) const;

    // EditInput.cpp: keys, characters, the mouse and the clipboard.
    void OnKeyDown(UINT key);
    void OnChar(wchar_t c);
    void OnImeComposition(LPARAM flags);
    void OnButtonDown(WPARAM keys, int x, int y);
    void OnDoubleClick(int x, int y);
    void OnMouseMove(int x, int y);
    void OnButtonUp();
    void OnAutoScrollTimer();
    void EndDrag();
    void MoveTo(size_t caret, bool extend);
    void Copy();
    void Cut();
    void Paste();
    void Clear();
    bool UndoLast();

    // EditView.cpp: where characters are, scrolling, the caret, painting.
    void Measure();
    RECT FormatRect() const;
    int LineHeight() const { return m_lineHeight; }
    int TextX(size_t index) const;
    size_t IndexAt(int x) const;
    void ScrollToCaret();
    void PlaceCaret();
    void Invalidate();
    HBRUSH NotifyCtlColor(HDC dc);
    void PaintTo(HDC dc);
    HFONT EffectiveFont() const;

    // Replaces the selection as the user or a program asks, then notifies
    // the parent. False when the notification destroyed the window.
    bool Replace(const std::wstring& text, bool canUndo, bool honorLimit, bool sendChange);
    // Sends WM_COMMAND with a notification code to the parent; false when
    // the window did not survive it.
    bool Notify(WORD code);
    DWORD Style() const;
    std::wstring Shown() const;

    HWND m_hwnd;
    EditBuffer m_buffer;
    HFONT m_font = nullptr;     // null: the system font
    int m_lineHeight = 16;
    int m_averageWidth = 8;
    int m_leftMargin = 0;
    int m_rightMargin = 0;
    wchar_t m_passwordChar = 0;
    size_t m_firstVisible = 0;  // horizontal scroll, in characters
    std::vector<int> m_offsets; // x of every character boundary, from the text's start
    bool m_focused = false;
    bool m_dragging = false;
    int m_dragSide = 0;         // -1 left of the text area, 1 right of it, while dragging
    wchar_t m_pendingHighHalf = 0;
};

} // namespace win32::user
