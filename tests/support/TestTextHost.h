// A text host for the text services' tests: a window-less host whose
// properties a test sets, and which records what the services tell it
// (notifications, scroll bars, the caret, invalidations).
#pragma once

#include <textserv.h>
#include <windows.h>

#include <string>
#include <vector>

namespace kestrova::test {

// Implements every ITextHost method either with a fixed answer taken from its public fields or by
// recording the call into a public vector or counter. A test sets the fields before creating the
// services and reads the records afterward. AddRef and Release return constants and never delete,
// so the host must outlive any services made from it.
class TestTextHost final : public ITextHost {
public:
    TestTextHost()
    {
        // dwMask declares which fields below are valid. yHeight is in twips, so 200 is 10 points.
        charFormat.cbSize = sizeof charFormat;
        charFormat.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_SIZE | CFM_COLOR | CFM_FACE | CFM_OFFSET |
                            CFM_CHARSET;
        charFormat.yHeight = 200;
        charFormat.crTextColor = RGB(0, 0, 0);
        wcscpy(charFormat.szFaceName, L"DejaVu Sans");
        paraFormat.cbSize = sizeof paraFormat;
        // Alignment is the only valid member of the paragraph format.
        paraFormat.dwMask = PFM_ALIGNMENT;
        paraFormat.wAlignment = PFA_LEFT;
    }

    // What the host answers.
    DWORD bits = TXTBIT_RICHTEXT | TXTBIT_MULTILINE | TXTBIT_WORDWRAP;
    // Also the rectangle the services are activated in, and the one recorded when the whole area
    // is invalidated.
    RECT client {0, 0, 300, 200};
    DWORD maxLength = 32767;
    DWORD scrollBars = 0;
    TXTBACKSTYLE backStyle = TXTBACK_OPAQUE;
    CHARFORMAT2W charFormat {};
    PARAFORMAT2 paraFormat {};

    // What the host was told.
    struct Notice {
        DWORD code;
        CHARRANGE range;  // EN_SELCHANGE, EN_LINK
        UINT message;     // EN_LINK
        RECT rect;        // EN_REQUESTRESIZE
    };
    std::vector<Notice> notices;
    std::vector<std::pair<int, LONG>> scrollRanges; // bar, max
    // Pairs of bar and position, in call order.
    std::vector<std::pair<int, int>> scrollPositions;
    // Pairs of bar and whether it was shown, in call order.
    std::vector<std::pair<int, bool>> shownBars;
    std::vector<std::pair<int, int>> enabledBars; // bar, ESB_ arrows
    int caretHeight = 0;
    // Stays {-1, -1} until the services first place the caret.
    POINT caretPos {-1, -1};
    bool caretShown = false;
    // Counts every TxInvalidateRect call, so it always equals invalidated.size().
    int invalidations = 0;
    // Each invalidated rectangle; the client rectangle for the whole.
    std::vector<RECT> invalidated;
    // Reflects only the most recent TxSetCapture call.
    bool captured = false;
    // The number of TxSetFocus calls.
    int focusAsked = 0;

    // The bool adds 1 or 0 per notice. For example, two EN_CHANGE notices and one EN_SELCHANGE
    // give Count(EN_CHANGE) == 2.
    int Count(DWORD code) const
    {
        int count = 0;
        for (const Notice& notice : notices)
            count += notice.code == code;
        return count;
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        *ppv = riid == IID_IUnknown || riid == IID_ITextHost ? this : nullptr;
        return *ppv ? S_OK : E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    // No device context is offered, so the host stays window-less.
    HDC STDMETHODCALLTYPE TxGetDC() override { return nullptr; }
    INT STDMETHODCALLTYPE TxReleaseDC(HDC) override { return 1; }
    BOOL STDMETHODCALLTYPE TxShowScrollBar(INT bar, BOOL show) override
    {
        shownBars.emplace_back(bar, show != 0);
        return TRUE;
    }
    BOOL STDMETHODCALLTYPE TxEnableScrollBar(INT bar, INT arrows) override
    {
        enabledBars.emplace_back(bar, arrows);
        return TRUE;
    }
    // The minimum and redraw arguments are ignored; only the bar and its maximum are recorded.
    BOOL STDMETHODCALLTYPE TxSetScrollRange(INT bar, LONG, INT max, BOOL) override
    {
        scrollRanges.emplace_back(bar, max);
        return TRUE;
    }
    BOOL STDMETHODCALLTYPE TxSetScrollPos(INT bar, INT pos, BOOL) override
    {
        scrollPositions.emplace_back(bar, pos);
        return TRUE;
    }
    void STDMETHODCALLTYPE TxInvalidateRect(LPCRECT rect, BOOL) override
    {
        ++invalidations;
        // A null rectangle means the whole area and is recorded as the current client rectangle.
        invalidated.push_back(rect ? *rect : client);
    }
    // View changes, timers, scrolling, the cursor and activation are accepted and ignored. The
    // coordinate conversions leave points unchanged, so screen and client coordinates coincide.
    void STDMETHODCALLTYPE TxViewChange(BOOL) override {}
    BOOL STDMETHODCALLTYPE TxCreateCaret(HBITMAP, INT, INT height) override
    {
        caretHeight = height;
        return TRUE;
    }
    BOOL STDMETHODCALLTYPE TxShowCaret(BOOL show) override
    {
        caretShown = show != 0;
        return TRUE;
    }
    BOOL STDMETHODCALLTYPE TxSetCaretPos(INT x, INT y) override
    {
        caretPos = {x, y};
        return TRUE;
    }
    BOOL STDMETHODCALLTYPE TxSetTimer(UINT, UINT) override { return TRUE; }
    void STDMETHODCALLTYPE TxKillTimer(UINT) override {}
    void STDMETHODCALLTYPE TxScrollWindowEx(INT, INT, LPCRECT, LPCRECT, HRGN, LPRECT, UINT) override {}
    void STDMETHODCALLTYPE TxSetCapture(BOOL capture) override { captured = capture != 0; }
    void STDMETHODCALLTYPE TxSetFocus() override { ++focusAsked; }
    void STDMETHODCALLTYPE TxSetCursor(HCURSOR, BOOL) override {}
    BOOL STDMETHODCALLTYPE TxScreenToClient(LPPOINT) override { return TRUE; }
    BOOL STDMETHODCALLTYPE TxClientToScreen(LPPOINT) override { return TRUE; }
    HRESULT STDMETHODCALLTYPE TxActivate(LONG*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE TxDeactivate(LONG) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE TxGetClientRect(LPRECT prc) override
    {
        *prc = client;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE TxGetViewInset(LPRECT prc) override
    {
        // A zero inset lets the text fill the whole client rectangle.
        SetRectEmpty(prc);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE TxGetCharFormat(const CHARFORMATW** format) override
    {
        *format = reinterpret_cast<const CHARFORMATW*>(&charFormat);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE TxGetParaFormat(const PARAFORMAT** format) override
    {
        *format = reinterpret_cast<const PARAFORMAT*>(&paraFormat);
        return S_OK;
    }
    // System colors pass through unchanged.
    COLORREF STDMETHODCALLTYPE TxGetSysColor(int index) override { return GetSysColor(index); }
    HRESULT STDMETHODCALLTYPE TxGetBackStyle(TXTBACKSTYLE* style) override
    {
        *style = backStyle;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE TxGetMaxLength(DWORD* length) override
    {
        *length = maxLength;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE TxGetScrollBars(DWORD* bars) override
    {
        *bars = scrollBars;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE TxGetPasswordChar(TCHAR* ch) override
    {
        *ch = L'*';
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE TxGetAcceleratorPos(LONG* cp) override
    {
        *cp = -1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE TxGetExtent(LPSIZEL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnTxCharFormatChange(const CHARFORMATW*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnTxParaFormatChange(const PARAFORMAT*) override { return S_OK; }
    // Answers only the bits asked for. With the default bits, a mask of TXTBIT_MULTILINE |
    // TXTBIT_READONLY yields TXTBIT_MULTILINE.
    HRESULT STDMETHODCALLTYPE TxGetPropertyBits(DWORD mask, DWORD* result) override
    {
        *result = bits & mask;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE TxNotify(DWORD code, void* data) override
    {
        // Range, message and rectangle start at zero and are filled only for the three codes that
        // carry them, and only when data is given.
        Notice notice {code, {0, 0}, 0, {}};
        if (code == EN_SELCHANGE && data)
            notice.range = static_cast<SELCHANGE*>(data)->chrg;
        if (code == EN_LINK && data) {
            notice.range = static_cast<ENLINK*>(data)->chrg;
            notice.message = static_cast<ENLINK*>(data)->msg;
        }
        if (code == EN_REQUESTRESIZE && data)
            notice.rect = static_cast<REQRESIZE*>(data)->rc;
        notices.push_back(notice);
        return S_OK;
    }
    HIMC STDMETHODCALLTYPE TxImmGetContext() override { return nullptr; }
    void STDMETHODCALLTYPE TxImmReleaseContext(HIMC) override {}
    HRESULT STDMETHODCALLTYPE TxGetSelectionBarWidth(LONG* width) override
    {
        *width = 0;
        return S_OK;
    }
};

// Text services made for a test host, activated in its client rectangle.
class TextServicesUnderTest {
public:
    // Creates text services for the host, queries ITextServices, releases the creation interface,
    // then activates in place in the host's client rectangle. On any failure m_services stays null
    // and operator bool is false; Send and the helpers below must not be called then.
    explicit TextServicesUnderTest(TestTextHost& host)
    {
        IUnknown* unknown = nullptr;
        if (SUCCEEDED(CreateTextServices(nullptr, &host, &unknown))) {
            // QueryInterface takes its own reference, so after releasing `unknown` only m_services
            // holds the services.
            unknown->QueryInterface(IID_ITextServices, reinterpret_cast<void**>(&m_services));
            unknown->Release();
        }
        if (m_services)
            m_services->OnTxInPlaceActivate(&host.client);
    }
    ~TextServicesUnderTest()
    {
        if (m_services)
            m_services->Release();
    }
    TextServicesUnderTest(const TextServicesUnderTest&) = delete;
    TextServicesUnderTest& operator=(const TextServicesUnderTest&) = delete;

    ITextServices* operator->() const { return m_services; }
    explicit operator bool() const { return m_services != nullptr; }

    // Returns the message's result; when hr is given it receives TxSendMessage's HRESULT.
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, HRESULT* hr = nullptr)
    {
        LRESULT result = 0;
        HRESULT answer = m_services->TxSendMessage(message, wParam, lParam, &result);
        if (hr)
            *hr = answer;
        return result;
    }

    std::wstring Text(DWORD flags = GT_DEFAULT)
    {
        // Asks for the length in characters, counting each paragraph break as CR LF when
        // GT_USECRLF is set, in code page 1200 (UTF-16). The buffer gets one more character for
        // the terminator, then is cut to the count EM_GETTEXTEX copied. For example, "ab", a
        // paragraph break and "c" with GT_USECRLF give a length of 5, a buffer of 6 and a result
        // of 5 characters.
        GETTEXTLENGTHEX length {GTL_NUMCHARS | (flags & GT_USECRLF ? GTL_USECRLF : 0u), 1200};
        const LRESULT count = Send(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length));
        std::wstring text(static_cast<size_t>(count) + 1, L'\0');
        GETTEXTEX get {static_cast<DWORD>(text.size() * sizeof(WCHAR)), flags, 1200, nullptr, nullptr};
        text.resize(static_cast<size_t>(Send(EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get),
                                             reinterpret_cast<LPARAM>(text.data()))));
        return text;
    }
    void SetText(const wchar_t* text) { Send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)); }
    CHARRANGE Selection()
    {
        CHARRANGE range {};
        Send(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
        return range;
    }
    // EM_EXSETSEL with (0, -1) selects all the text.
    void Select(LONG from, LONG to)
    {
        CHARRANGE range {from, to};
        Send(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    }
    CHARFORMAT2W SelectionFormat()
    {
        CHARFORMAT2W format {};
        format.cbSize = sizeof format;
        Send(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
        return format;
    }
    // `mask` says which attributes `effects` sets; `extra` may fill other members, such as
    // yHeight, before sending. Returns true when the services answer nonzero.
    bool SetSelectionFormat(DWORD mask, DWORD effects, void (*extra)(CHARFORMAT2W&) = nullptr)
    {
        CHARFORMAT2W format {};
        format.cbSize = sizeof format;
        format.dwMask = mask;
        format.dwEffects = effects;
        if (extra)
            extra(format);
        return Send(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format)) != 0;
    }

private:
    ITextServices* m_services = nullptr;
};

// Holds keys down for the calling thread (Ctrl, Shift) while it lives.
class HeldKeys {
public:
    // Copies the thread's current key state, marks each listed key down with the high bit 0x80 and
    // installs that state. The destructor restores the saved copy whatever changed in between.
    explicit HeldKeys(std::initializer_list<int> keys)
    {
        GetKeyboardState(m_saved);
        BYTE state[256];
        std::copy(m_saved, m_saved + 256, state);
        for (int key : keys)
            state[key] = 0x80;
        SetKeyboardState(state);
    }
    ~HeldKeys() { SetKeyboardState(m_saved); }

private:
    BYTE m_saved[256] {};
};

} // namespace kestrova::test
