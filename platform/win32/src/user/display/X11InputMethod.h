// Keyboard input through the X input method: what the user types, in any
// script, becomes the layer's key and character input.
//
// The backend opens the display's input method (XOpenIM: the server named
// by XMODIFIERS, such as a Chinese input method, or else Xlib's own, which
// composes dead keys) and gives each of its X windows an input context. Key
// events pass the method first (XFilterEvent): while it composes, it takes
// them. What it commits, and what plain keys type, is read as UTF-8
// (Xutf8LookupString) and injected:
// - a key with a virtual key: that key, with the character it typed;
// - a key without one that typed one character (a key symbol of another
//   script, as xdotool types them): VK_PACKET with the character, which
//   TranslateMessage makes a WM_CHAR, as Windows does for such input;
// - a commit of several characters, or one made by no key (the method's
//   own): the input-method messages (win32::InjectImeResult).
// Without an input method, Xlib's plain lookup does the same for the keys
// alone.
//
// The method shows its composition where the focused window's input
// context was told to (ImmSetCompositionWindow), when the method offers to
// compose at a spot (the over-the-spot style); otherwise in its own window.
#pragma once

#include <windows.h>

#include <X11/Xlib.h>

#include <string>

namespace win32::user {

class X11InputMethod {
public:
    // Opens the display's input method; without one, keys still work.
    explicit X11InputMethod(Display* display);
    ~X11InputMethod();
    X11InputMethod(const X11InputMethod&) = delete;
    X11InputMethod& operator=(const X11InputMethod&) = delete;

    bool IsOpen() const { return m_method != nullptr; }

    // An input context for one X window (null without a method), and the
    // events the method needs selected on that window.
    XIC CreateContext(::Window window);
    void DestroyContext(XIC context);
    long EventMask(XIC context) const;

    // The window gained or lost the keyboard focus.
    void SetFocus(XIC context, bool focused);

    // Where compositions show, in the X window's coordinates, for a method
    // composing over the spot.
    void SetSpot(XIC context, POINT spot);

    // Whether the method takes the event (composing); every event passes
    // here first.
    static bool Filter(XEvent& event);

    // Turns a key event of a window into the layer's input. `pressed`
    // remembers, per key code, the virtual key its press was given, so its
    // release matches even when the key map changed meanwhile.
    void DeliverKey(XIC context, XKeyEvent& key, UINT (&pressed)[256]);

private:
    Display* m_display;
    XIM m_method = nullptr;
    XIMStyle m_style = 0;
    XFontSet m_fontSet = nullptr;
};

} // namespace win32::user
