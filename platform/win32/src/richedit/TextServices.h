// The text services: a document, its view and its selection, driven through
// ITextServices by a host that owns the window they live in.
//
// The implementation is split by concern: TextServices.cpp (the interface,
// the host's properties, drawing, scrolling and the caret),
// TextServicesMessages.cpp (the message table), TextServicesInput.cpp
// (keyboard, mouse and the clipboard) and TextServicesStreams.cpp (streams
// and text in and out).
#pragma once

#include "richedit/TextDocument.h"
#include "richedit/TextView.h"
#include "richedit/UndoStack.h"

#include <textserv.h>

#include <algorithm>
#include <memory>
#include <string>

namespace win32::richedit {

class TextServices final : public ITextServices {
public:
    explicit TextServices(ITextHost* host);
    ~TextServices();

    // IUnknown. The services answer for themselves: they are never
    // aggregated.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // ITextServices.
    HRESULT STDMETHODCALLTYPE TxSendMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT* plresult) override;
    HRESULT STDMETHODCALLTYPE TxDraw(DWORD dwDrawAspect, LONG lindex, void* pvAspect, DVTARGETDEVICE* ptd,
                                     HDC hdcDraw, HDC hicTargetDev, LPCRECTL lprcBounds, LPCRECTL lprcWBounds,
                                     LPRECT lprcUpdate, BOOL(CALLBACK* pfnContinue)(DWORD), DWORD dwContinue,
                                     LONG lViewId) override;
    HRESULT STDMETHODCALLTYPE TxGetHScroll(LONG* plMin, LONG* plMax, LONG* plPos, LONG* plPage,
                                           BOOL* pfEnabled) override;
    HRESULT STDMETHODCALLTYPE TxGetVScroll(LONG* plMin, LONG* plMax, LONG* plPos, LONG* plPage,
                                           BOOL* pfEnabled) override;
    HRESULT STDMETHODCALLTYPE OnTxSetCursor(DWORD dwDrawAspect, LONG lindex, void* pvAspect, DVTARGETDEVICE* ptd,
                                            HDC hdcDraw, HDC hicTargetDev, LPCRECT lprcClient, INT x,
                                            INT y) override;
    HRESULT STDMETHODCALLTYPE TxQueryHitPoint(DWORD dwDrawAspect, LONG lindex, void* pvAspect, DVTARGETDEVICE* ptd,
                                              HDC hdcDraw, HDC hicTargetDev, LPCRECT lprcClient, INT x, INT y,
                                              DWORD* pHitResult) override;
    HRESULT STDMETHODCALLTYPE OnTxInPlaceActivate(LPCRECT prcClient) override;
    HRESULT STDMETHODCALLTYPE OnTxInPlaceDeactivate() override;
    HRESULT STDMETHODCALLTYPE OnTxUIActivate() override;
    HRESULT STDMETHODCALLTYPE OnTxUIDeactivate() override;
    HRESULT STDMETHODCALLTYPE TxGetText(BSTR* pbstrText) override;
    HRESULT STDMETHODCALLTYPE TxSetText(LPCWSTR pszText) override;
    HRESULT STDMETHODCALLTYPE TxGetCurTargetX(LONG* x) override;
    HRESULT STDMETHODCALLTYPE TxGetBaseLinePos(LONG* x) override;
    HRESULT STDMETHODCALLTYPE TxGetNaturalSize(DWORD dwAspect, HDC hdcDraw, HDC hicTargetDev, DVTARGETDEVICE* ptd,
                                               DWORD dwMode, const SIZEL* psizelExtent, LONG* pwidth,
                                               LONG* pheight) override;
    HRESULT STDMETHODCALLTYPE TxGetDropTarget(IDropTarget** ppDropTarget) override;
    HRESULT STDMETHODCALLTYPE OnTxPropertyBitsChange(DWORD dwMask, DWORD dwBits) override;
    HRESULT STDMETHODCALLTYPE TxGetCachedSize(DWORD* pdwWidth, DWORD* pdwHeight) override;

private:
    // How an edit is recorded for undo.
    enum class Undo { None, Record, Typing };
    // Where an edit comes from: the user's input is held to the text limit
    // and to read-only, a program's is not.
    enum class Source { Program, User };

    // TextServices.cpp: the host's properties, layout, scrolling, caret.
    void ReadHostProperties(DWORD changed);
    bool Has(DWORD bit) const { return (m_bits & bit) != 0; }
    bool IsReadOnly() const { return Has(TXTBIT_READONLY); }
    bool IsRich() const { return Has(TXTBIT_RICHTEXT); }
    bool IsMultiLine() const { return Has(TXTBIT_MULTILINE); }
    void UpdateViewSettings();
    int ClientWidth() const { return m_client.right - m_client.left; }
    int ClientHeight() const { return m_client.bottom - m_client.top; }
    POINT ToClient(int x, int y) const { return {m_client.left + x - m_scrollX, m_client.top + y - m_scrollY}; }
    POINT ToDocument(int x, int y) const { return {x - m_client.left + m_scrollX, y - m_client.top + m_scrollY}; }
    int LineStep();
    void ScrollTo(int x, int y);
    void ScrollCaretIntoView();
    void UpdateScrollBars();
    void UpdateCaret();
    void Invalidate();
    // Repaints from the top of the paragraph to the bottom of the client
    // rectangle: what an edit there may have moved.
    void InvalidateFrom(int paragraph);
    void ShowStateChanged();

    // Selection and edits.
    int SelMin() const { return std::min(m_anchor, m_active); }
    int SelMax() const { return std::max(m_anchor, m_active); }
    // Moving the selection ends a run of typing unless the typing moved it.
    void SetSelection(int anchor, int active, bool scroll = true, bool typing = false);
    void SetSelectionFromRange(LONG cpMin, LONG cpMax);
    int InsertionFormat() const;
    bool ReplaceRange(int cpMin, int cpMax, Fragment fragment, Undo undo, Source source);
    bool ReplaceSelectionWithText(std::wstring text, Undo undo, Source source);
    void ApplyChange(const ParagraphChange& change);
    void ReplaceAll(Fragment fragment);
    // What follows a change of the whole document: no undo, the caret at the
    // start, the view at the top, the host told.
    void AfterReplacingAll(const ParagraphChange& change);
    // Puts an action's text or formats back (backwards) or again.
    void Replay(const UndoAction& action, bool backwards);
    bool DoUndo();
    bool DoRedo();
    Fragment MakeFragment(std::wstring text, int format) const;
    // A single-line edit keeps what comes before the first mark.
    void KeepFirstLine(Fragment& fragment) const;
    std::wstring FoldLineBreaks(const WCHAR* text, size_t length) const;
    void NotifyChange();
    void NotifySelectionChange();
    void NotifyMaxText();
    void NotifyRequestResize();

    // Formats.
    LRESULT GetCharFormat(WPARAM scope, CHARFORMATW* format);
    LRESULT SetCharFormat(WPARAM scope, const CHARFORMATW* format);
    LRESULT GetParaFormat(PARAFORMAT* format);
    LRESULT SetParaFormat(const PARAFORMAT* format);
    void SetDefaultCharFormat(const CharFormat& format);
    void SetDefaultFromFont(HFONT font);

    // TextServicesMessages.cpp.
    HRESULT HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result);
    LRESULT GetTextEx(const GETTEXTEX* get, void* buffer);
    LRESULT GetTextLengthEx(const GETTEXTLENGTHEX* get, HRESULT& hr);
    LRESULT SetTextEx(const SETTEXTEX* set, const void* text);
    LRESULT FindText(WPARAM flags, FINDTEXTEXW* find, bool extended);
    LRESULT FindWordBreak(WPARAM code, LPARAM cp);
    LRESULT LineLength(WPARAM cp);
    LRESULT HandleScroll(int bar, WORD code, int position);
    bool SetZoom(int numerator, int denominator);
    LRESULT SetOptions(WPARAM operation, LPARAM options);
    std::wstring WithCrLf(const std::wstring& text) const;

    // TextServicesInput.cpp.
    HRESULT KeyDown(WPARAM key);
    HRESULT TypeCharacter(wchar_t character);
    HRESULT MouseDown(int x, int y, bool doubleClick);
    HRESULT MouseMove(int x, int y);
    HRESULT MouseUp();
    bool NotifyLink(UINT msg, WPARAM wparam, LPARAM lparam, int x, int y);
    HRESULT Wheel(WPARAM wparam);
    void MoveCaret(int position, bool extend);
    bool Copy();
    bool Cut();
    bool Paste();
    bool CanPaste() const;
    std::pair<int, int> WordAround(int cp);

    // TextServicesStreams.cpp.
    LRESULT StreamIn(WPARAM format, EDITSTREAM* stream);
    LRESULT StreamOut(WPARAM format, EDITSTREAM* stream);
    // Sets the text, or the selection's; with readRtf, text that starts
    // with "{\\rtf" is read as RTF.
    bool SetTextOrRtf(const WCHAR* text, bool selectionOnly, Undo undo, bool readRtf = true);

    ULONG m_references = 1;
    ITextHost* m_host;
    TextDocument m_document;
    std::unique_ptr<TextView> m_view;
    // The text laid out at the width TxGetNaturalSize last measured; null
    // once the text or the view's settings have changed since.
    std::unique_ptr<TextView> m_measure;
    UndoStack m_undo;

    // The host's properties as last read.
    DWORD m_bits = 0;
    DWORD m_scrollBars = 0;
    DWORD m_maxLength = 32767;
    WCHAR m_passwordChar = 0;
    RECT m_client {};
    bool m_inPlaceActive = false;
    bool m_focused = false;

    // Selection: the anchor stays, the active end moves with the caret.
    int m_anchor = 0;
    int m_active = 0;
    int m_insertFormat = -1; // the format typing takes, set on an empty selection
    int m_goalX = -1;        // the x that moving up and down keeps
    CHARRANGE m_reportedSelection {0, 0};
    bool m_selectionHidden = false;

    // Settings of the messages.
    DWORD m_eventMask = 0;
    bool m_modified = false;
    bool m_autoUrl = false;
    int m_zoomNumerator = 0;
    int m_zoomDenominator = 0;
    DWORD m_options = 0;
    DWORD m_langOptions = 0;
    bool m_noWrapTarget = false;  // EM_SETTARGETDEVICE asked for no wrapping
    bool m_useSystemBackground = true;
    COLORREF m_background = 0;

    // Scrolling, the caret and what the host was told.
    int m_scrollX = 0;
    int m_scrollY = 0;
    LONG m_shownRange[2] = {-1, -1};
    LONG m_shownPos[2] = {-1, -1};
    bool m_barVisible[2] = {false, false};
    int m_caretHeight = 0;
    bool m_caretShown = false;
    int m_naturalHeight = -1;

    // The first half of a character typed as UTF-16 halves.
    wchar_t m_highSurrogate = 0;

    // Mouse.
    bool m_dragging = false;
    bool m_wordDrag = false;
    std::pair<int, int> m_dragWord {0, 0};
};

} // namespace win32::richedit
