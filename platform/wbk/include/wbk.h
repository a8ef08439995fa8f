// The web view engine: an off-screen HTML view that paints into its own
// bitmap and takes its input from the window that shows it.
//
// Every call comes from the UI thread. A view lays out and paints only in
// Update(); input and scripts change the page, and the next Update() shows
// the change and reports each repainted rectangle to the buffer handler.
//
// Page scripts reach the program through functions bound with
// jsBindFunction; the program reaches the page by running script text with
// RunJS. Values cross that boundary as jsValue handles that are read with
// jsToInt and jsToWString (or jsToStringW) while they are valid (see
// jsValue).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

// Mouse and wheel flags: the key-state bits of a mouse message.
enum wbkMouseFlags : UINT {
    WBK_LBUTTON = 0x01,
    WBK_RBUTTON = 0x02,
    WBK_SHIFT = 0x04,
    WBK_CONTROL = 0x08,
    WBK_MBUTTON = 0x10,
};

// Key flags, from the high word of a key message's LPARAM.
enum wbkKeyFlags : UINT {
    WBK_EXTENDED = 0x0100,
    WBK_REPEAT = 0x4000,
};

// A script value handle. Numbers that fit 32 bits, booleans, null and
// undefined are carried in the handle itself. An argument handle (jsArg)
// is valid until the bound function returns; a result handle (RunJS) until
// the next RunJS of the same view. A handle read after that reads as
// undefined.
typedef int64_t jsValue;

// The script side of one view: the state a bound function is called with,
// and the state that converts a RunJS result.
typedef struct jsExecStateInfo* jsExecState;

// A function bound into every page; it returns the value the page sees.
typedef jsValue (*jsNativeFunction)(jsExecState es);

// A rectangle in view coordinates.
struct wbkRect {
    int x;
    int y;
    int w;
    int h;
};

// The page callbacks a view calls. Either entry may be null. The record
// belongs to the caller and must outlive the view.
struct wbkPageCallbacks;
typedef void (*wbkPageCallback)(wbkPageCallbacks* record, const wchar_t* text);
struct wbkPageCallbacks {
    // The document's title: when a loaded document names one, and from the
    // update that follows whenever a script changes it (document.title or
    // the text of its <title>).
    wbkPageCallback titleChanged;
    // The loaded document has run its scripts and its first picture is
    // painted (or, for a page that could not be read, its error page); the
    // text is the path given to LoadFile.
    wbkPageCallback documentReady;
};

// Told about each area of the picture an update has repainted. The device
// context is the view's own (GetViewDC()).
class _wbkBufHandler {
public:
    virtual void OnViewAreaChanged(HDC hdc, int x, int y, int cx, int cy) = 0;

protected:
    ~_wbkBufHandler() = default;
};

// One view. Made by wbkCreateWebView and released by wbkDestroyWebView.
class wbkWebView {
public:
    // Loads a local HTML document (a Windows path, absolute or relative to
    // the current directory) and runs its scripts. A document that cannot
    // be read shows an error page and the call returns false.
    virtual bool LoadFile(const wchar_t* path) = 0;

    // Sets the picture's size; the next update lays out and repaints all.
    virtual void Resize(int width, int height) = 0;

    // Runs due timers, restyles and lays out what changed, repaints the
    // changed areas and reports each one to the buffer handler.
    virtual void Update() = 0;

    // A memory DC whose bitmap (32-bit, top-down) holds the whole picture,
    // origin at the view's top-left.
    virtual HDC GetViewDC() = 0;

    // Input, in view coordinates. Each returns whether the page handled it.
    // message is a Win32 mouse message (WM_MOUSEMOVE to WM_MBUTTONDBLCLK,
    // WM_MOUSELEAVE); flags are wbkMouseFlags or wbkKeyFlags.
    virtual bool MouseEvent(UINT message, int x, int y, UINT flags) = 0;
    virtual bool ContextMenuEvent(int x, int y, UINT flags) = 0;
    virtual bool MouseWheel(int x, int y, int delta, UINT flags) = 0;
    virtual bool KeyUp(UINT virtualKeyCode, UINT flags, bool systemKey) = 0;
    virtual bool KeyDown(UINT virtualKeyCode, UINT flags, bool systemKey) = 0;
    virtual bool KeyPress(UINT charCode, UINT flags, bool systemKey) = 0;

    virtual void Focus() = 0;
    virtual void Unfocus() = 0;

    // Where typed text would go, for placing an input method's windows.
    virtual wbkRect GetCaret() = 0;

    // Runs script text in the page's global scope and returns the value of
    // its last expression; a script that throws is reported on the debugger
    // output and gives undefined.
    virtual jsValue RunJS(const wchar_t* script) = 0;
    // The view's global execution state, for reading RunJS results.
    virtual jsExecState GlobalExec() = 0;

    virtual void SetPageCallbacks(wbkPageCallbacks* callbacks) = 0;
    virtual void SetBufHandler(_wbkBufHandler* handler) = 0;

protected:
    ~wbkWebView() = default;
};

// Starts and stops the engine: once before the first view, once after the
// last one is gone.
void wbkInit();
void wbkShutdown();

// A new view, or null when the engine is not started or the view's bitmap
// or script heap cannot be made.
wbkWebView* wbkCreateWebView();
// Releases a view. Called from inside one of the view's own scripts, the
// release waits until that script has returned.
void wbkDestroyWebView(wbkWebView* view);

// Makes a global function of every page loaded from now on (and of the
// pages already loaded) call the callback. argCount is the function's
// declared length; callers may pass more or fewer arguments.
void jsBindFunction(const char* name, jsNativeFunction function, unsigned int argCount);

// The argument at index of the bound function being called; undefined
// past the last one.
jsValue jsArg(jsExecState es, int index);
// Integer value: numbers and numeric text by ECMAScript's ToInt32, true 1;
// 0 for anything else.
int jsToInt(jsExecState es, jsValue value);
// Text value: strings as they are, numbers and booleans as a script would
// write them, objects by their toString; empty for undefined and null and
// when the conversion throws. The text stays valid until the next
// conversion on the same state.
const wchar_t* jsToStringW(jsExecState es, jsValue value);
// The same text (up to a NUL the script text may hold, as above), owned by
// the caller: the form for code that keeps it.
std::wstring jsToWString(jsExecState es, jsValue value);
// The true value.
jsValue jsTrue();
