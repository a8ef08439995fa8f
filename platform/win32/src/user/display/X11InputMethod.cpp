// The X input method and the key events of the backend's windows.
#include "user/display/X11InputMethod.h"

#include "user/display/X11Keys.h"

#include "layer/InputInjection.h"

#include "text/TextCodec.h"

#include <X11/Xutil.h>

#include <langinfo.h>

#include <clocale>
#include <cstring>
#include <string>

namespace win32::user {

namespace {

bool LocaleIsUtf8()
{
    const char* codeset = nl_langinfo(CODESET);
    return codeset && std::strcmp(codeset, "UTF-8") == 0;
}

// The styles we can serve, best first: composing over the spot with the
// status in the method's window, then everything in the method's window,
// then no composition shown at all.
constexpr XIMStyle kWanted[] = {
    XIMPreeditPosition | XIMStatusNothing,
    XIMPreeditNothing | XIMStatusNothing,
    XIMPreeditNone | XIMStatusNone,
    XIMPreeditNothing | XIMStatusNone,
    XIMPreeditNone | XIMStatusNothing,
};

XIMStyle ChooseStyle(XIM method, bool canShowAtSpot)
{
    XIMStyles* offered = nullptr;
    if (XGetIMValues(method, XNQueryInputStyle, &offered, nullptr) != nullptr || !offered)
        return 0;
    XIMStyle chosen = 0;
    for (XIMStyle wanted : kWanted) {
        if ((wanted & XIMPreeditPosition) && !canShowAtSpot)
            continue;
        for (unsigned short i = 0; i < offered->count_styles && !chosen; ++i)
            if (offered->supported_styles[i] == wanted)
                chosen = wanted;
        if (chosen)
            break;
    }
    XFree(offered);
    return chosen;
}

// The text of a key event without an input method: its Unicode key symbol,
// or the Latin-1 character Xlib gives.
std::wstring PlainText(XKeyEvent& key)
{
    char buffer[16] {};
    KeySym typed = NoSymbol;
    int length = XLookupString(&key, buffer, sizeof buffer, &typed, nullptr);
    if (typed >= 0x01000100 && typed <= 0x0110FFFF)
        return std::wstring(1, static_cast<wchar_t>(typed - 0x01000000));
    if (length == 1)
        return std::wstring(1, static_cast<wchar_t>(static_cast<unsigned char>(buffer[0])));
    return {};
}

} // namespace

X11InputMethod::X11InputMethod(Display* display)
    : m_display(display)
{
    // A method is bound to the locale it is opened in, and methods for other
    // scripts serve UTF-8 locales, not the "C" a program starts in. The
    // method is opened in the user's UTF-8 locale (or C.UTF-8), and the
    // program's own locale is put back: what the method commits is read as
    // UTF-8 whatever the locale.
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    const std::string previous = current ? current : "C";
    bool switched = false;
    if (previous == "C" || previous == "POSIX") {
        if (std::setlocale(LC_CTYPE, "") && LocaleIsUtf8())
            switched = true;
        else if (std::setlocale(LC_CTYPE, "C.UTF-8"))
            switched = true;
        else
            std::setlocale(LC_CTYPE, previous.c_str());
    }
    if (XSupportsLocale()) {
        // XMODIFIERS names the method; without a server, Xlib's own.
        XSetLocaleModifiers("");
        m_method = XOpenIM(display, nullptr, nullptr, nullptr);
        if (!m_method) {
            XSetLocaleModifiers("@im=none");
            m_method = XOpenIM(display, nullptr, nullptr, nullptr);
        }
    }
    if (m_method) {
        // Composing over the spot needs a font set to draw with.
        char** missing = nullptr;
        int missingCount = 0;
        char* fallback = nullptr;
        m_fontSet = XCreateFontSet(display, "-*-*-medium-r-normal--*-140-*-*-*-*-*-*,*", &missing, &missingCount,
                                   &fallback);
        if (missing)
            XFreeStringList(missing);
        m_style = ChooseStyle(m_method, m_fontSet != nullptr);
        if (!m_style) {
            XCloseIM(m_method);
            m_method = nullptr;
        }
    }
    if (switched)
        std::setlocale(LC_CTYPE, previous.c_str());
}

X11InputMethod::~X11InputMethod()
{
    if (m_method)
        XCloseIM(m_method);
    if (m_fontSet)
        XFreeFontSet(m_display, m_fontSet);
}

XIC X11InputMethod::CreateContext(::Window window)
{
    if (!m_method)
        return nullptr;
    if (m_style & XIMPreeditPosition) {
        XPoint spot {0, 0};
        XVaNestedList preedit = XVaCreateNestedList(0, XNSpotLocation, &spot, XNFontSet, m_fontSet, nullptr);
        XIC context = XCreateIC(m_method, XNInputStyle, m_style, XNClientWindow, window, XNFocusWindow, window,
                                XNPreeditAttributes, preedit, nullptr);
        XFree(preedit);
        return context;
    }
    return XCreateIC(m_method, XNInputStyle, m_style, XNClientWindow, window, XNFocusWindow, window, nullptr);
}

void X11InputMethod::DestroyContext(XIC context)
{
    if (context)
        XDestroyIC(context);
}

long X11InputMethod::EventMask(XIC context) const
{
    long mask = 0;
    if (context && XGetICValues(context, XNFilterEvents, &mask, nullptr) != nullptr)
        mask = 0;
    return mask;
}

void X11InputMethod::SetFocus(XIC context, bool focused)
{
    if (!context)
        return;
    if (focused)
        XSetICFocus(context);
    else
        XUnsetICFocus(context);
}

void X11InputMethod::SetSpot(XIC context, POINT spot)
{
    if (!context || !(m_style & XIMPreeditPosition))
        return;
    XPoint point {static_cast<short>(spot.x), static_cast<short>(spot.y)};
    XVaNestedList preedit = XVaCreateNestedList(0, XNSpotLocation, &point, nullptr);
    XSetICValues(context, XNPreeditAttributes, preedit, nullptr);
    XFree(preedit);
}

bool X11InputMethod::Filter(XEvent& event)
{
    return XFilterEvent(&event, None);
}

void X11InputMethod::DeliverKey(XIC context, XKeyEvent& key, UINT (&pressed)[256])
{
    const unsigned code = key.keycode & 0xff;
    if (key.type == KeyRelease) {
        UINT virtualKey = pressed[code];
        if (!virtualKey)
            virtualKey = VirtualKeyFromKeysym(XLookupKeysym(&key, 0));
        pressed[code] = 0;
        if (virtualKey)
            win32::InjectKey(virtualKey, false);
        return;
    }

    // What the key typed (or the method committed).
    std::wstring text;
    if (context) {
        char buffer[64];
        KeySym typed = NoSymbol;
        Status status = 0;
        int length = Xutf8LookupString(context, &key, buffer, sizeof buffer, &typed, &status);
        if (status == XBufferOverflow) {
            std::string large(static_cast<size_t>(length), '\0');
            length = Xutf8LookupString(context, &key, large.data(), length, &typed, &status);
            text = Utf8ToWide(std::string_view(large.data(), static_cast<size_t>(std::max(length, 0))));
        } else if (status == XLookupChars || status == XLookupBoth) {
            text = Utf8ToWide(std::string_view(buffer, static_cast<size_t>(length)));
        }
    } else {
        text = PlainText(key);
    }

    // A commit made by no key, or of several characters, is the method's.
    const UINT virtualKey = key.keycode ? VirtualKeyFromKeysym(XLookupKeysym(&key, 0)) : 0;
    if (text.size() > 1 || (!text.empty() && key.keycode == 0)) {
        win32::InjectImeResult(text);
        return;
    }
    if (virtualKey) {
        pressed[code] = virtualKey;
        win32::InjectKey(virtualKey, true, text.empty() ? 0 : text[0]);
    } else if (!text.empty()) {
        pressed[code] = VK_PACKET;
        win32::InjectKey(VK_PACKET, true, text[0]);
    }
}

} // namespace win32::user
