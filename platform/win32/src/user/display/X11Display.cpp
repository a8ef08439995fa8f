// The X11 display backend: one thread owns the connection, mirrors the
// top-level windows, and turns X events into injected input and posted
// messages. Other processes are reached through short-lived connections of
// their own, so that the calling thread never shares the backend's.
#include "user/display/X11Display.h"

#include "user/Clipboard.h"
#include "user/InputContext.h"
#include "user/Monitors.h"
#include "user/UserState.h"
#include "user/display/X11InputMethod.h"
#include "user/display/X11Keys.h"
#include "user/display/X11LayeredBlend.h"
#include "user/display/X11Screen.h"

#include "gdi/GdiRegion.h"

#include "layer/InputInjection.h"

#include "text/TextCodec.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace win32::user::X11Display {

namespace {

// Errors of requests on windows that went away meanwhile (another
// process's, or ours between a sync and its events) are expected: they are
// noted for the thread that made the request instead of ending the process.
thread_local bool t_requestFailed = false;

int NoteError(Display*, XErrorEvent*)
{
    t_requestFailed = true;
    return 0;
}

struct Atoms {
    Atom className;   // the window's class name, UTF-8
    Atom windowId;    // the window's HWND in its process, as two 32-bit halves
    Atom post;        // a client message carrying a posted message
    Atom utf8;
    Atom netWmName;
    Atom netWmPid;
    Atom wmProtocols;
    Atom wmDeleteWindow;
    Atom motifHints;
    Atom clipboard;
    Atom targets;
    Atom incr;
    Atom text;
    Atom textPlainUtf8;
    Atom received;        // where a clipboard read asks its answer to go

    explicit Atoms(Display* display)
        : className(XInternAtom(display, "_KESTROVA_WINDOW_CLASS", False))
        , windowId(XInternAtom(display, "_KESTROVA_WINDOW_ID", False))
        , post(XInternAtom(display, "_KESTROVA_POST_MESSAGE", False))
        , utf8(XInternAtom(display, "UTF8_STRING", False))
        , netWmName(XInternAtom(display, "_NET_WM_NAME", False))
        , netWmPid(XInternAtom(display, "_NET_WM_PID", False))
        , wmProtocols(XInternAtom(display, "WM_PROTOCOLS", False))
        , wmDeleteWindow(XInternAtom(display, "WM_DELETE_WINDOW", False))
        , motifHints(XInternAtom(display, "_MOTIF_WM_HINTS", False))
        , clipboard(XInternAtom(display, "CLIPBOARD", False))
        , targets(XInternAtom(display, "TARGETS", False))
        , incr(XInternAtom(display, "INCR", False))
        , text(XInternAtom(display, "TEXT", False))
        , textPlainUtf8(XInternAtom(display, "text/plain;charset=utf-8", False))
        , received(XInternAtom(display, "_KESTROVA_CLIPBOARD", False))
    {
    }
};

// A top-level window as the window manager has it, copied under the lock.
struct Snapshot {
    HWND hwnd = nullptr;
    bool visible = false;
    bool alpha = false;            // layered: wants an ARGB visual
    bool shaped = false;           // has a window region
    std::vector<XRectangle> shape; // the region's rectangles
    bool clickThrough = false;     // layered and WS_EX_TRANSPARENT
    bool overrideRedirect = false; // tips, menus and other owned pop-ups
    HWND owner = nullptr;
    RECT rect {};
    std::wstring className;
    std::wstring title;
    bool composed = false;         // pixels were composed for this sync
    std::vector<uint32_t> pixels;
    int width = 0;
    int height = 0;
};

// The X window that shows one top-level window.
struct Mirror {
    ::Window xid = 0;
    GC gc = nullptr;
    bool alpha = false;
    bool overrideRedirect = false;
    bool mapped = false;
    bool exposed = false;
    RECT rect {};
    std::wstring title;
    std::vector<uint32_t> shown;
    int shownWidth = 0;
    int shownHeight = 0;
    bool shaped = false;
    std::vector<XRectangle> shape;
    bool clickThrough = false;
    bool transientSet = false;
    // A layered window on a screen that nothing composes: an ordinary X
    // window showing `picture` blended over `background`, the screen read
    // back beneath `backgroundRect`, and our windows below it.
    bool blended = false;
    std::vector<uint32_t> picture;
    std::vector<uint32_t> background;
    RECT backgroundRect {};
    bool changed = false; // moved, mapped, unmapped or shown anew in this sync
    XIC inputContext = nullptr; // the input method's context, when there is one
    bool reparented = false; // a window manager's frame holds it
};

// Where an X window goes on the root for a window's screen rectangle: the
// screen's origin added, and cut to what the protocol carries (16-bit
// positions, sizes from 1 to 65535).
struct XPlacement {
    int x, y;
    unsigned width, height;
};

XPlacement PlacementOf(const RECT& rect, POINT origin)
{
    auto position = [](LONG value, LONG offset) {
        return static_cast<int>(std::clamp<int64_t>(int64_t(value) + offset, INT16_MIN, INT16_MAX));
    };
    auto extent = [](LONG low, LONG high) {
        return static_cast<unsigned>(std::clamp<int64_t>(int64_t(high) - low, 1, UINT16_MAX));
    };
    return { position(rect.left, origin.x), position(rect.top, origin.y), extent(rect.left, rect.right),
             extent(rect.top, rect.bottom) };
}

std::string PropertyText(Display* display, ::Window xid, Atom property)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, xid, property, 0, 1024, False, AnyPropertyType, &type, &format, &count, &after,
                           &data) != Success || !data)
        return {};
    std::string text = format == 8 ? std::string(reinterpret_cast<char*>(data), count) : std::string();
    XFree(data);
    return text;
}

long PropertyCardinal(Display* display, ::Window xid, Atom property, long fallback)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, xid, property, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) != Success || !data)
        return fallback;
    long value = format == 32 && count == 1 ? reinterpret_cast<long*>(data)[0] : fallback;
    XFree(data);
    return value;
}

class Backend {
public:
    explicit Backend(Display* display)
        : m_display(display)
        , m_screen(DefaultScreen(display))
        , m_root(RootWindow(display, m_screen))
        , m_atoms(display)
        , m_input(display)
        , m_layout(display)
    {
        XVisualInfo info {};
        if (XMatchVisualInfo(display, m_screen, 32, TrueColor, &info)) {
            m_argbVisual = info.visual;
            m_argbColormap = XCreateColormap(display, m_root, info.visual, AllocNone);
        }
        m_compositorSelection =
            XInternAtom(display, ("_NET_WM_CM_S" + std::to_string(m_screen)).c_str(), False);
        int eventBase = 0, errorBase = 0;
        m_hasShape = XShapeQueryExtension(display, &eventBase, &errorBase);
        if (pipe(m_wake) != 0)
            m_wake[0] = m_wake[1] = -1;
    }

    void Run();
    bool Flush();
    void SetClipboardText(std::string text);
    void RingBell()
    {
        m_bellPending = true;
        Wake();
    }
    void ApplyScreenLayout();

private:
    void Wake()
    {
        if (m_wake[1] >= 0) {
            char byte = 1;
            [[maybe_unused]] ssize_t written = write(m_wake[1], &byte, 1);
        }
    }

    std::vector<Snapshot> TakeSnapshots();
    void Sync();
    void Create(Mirror& mirror, const Snapshot& snapshot, bool alpha);
    void Destroy(Mirror& mirror);
    void Show(Mirror& mirror, const Snapshot& snapshot, const std::vector<X11LayeredBlend::Picture>& below,
              bool beneathChanged);
    bool Blend(Mirror& mirror, const Snapshot& snapshot, const std::vector<X11LayeredBlend::Picture>& below,
               bool beneathChanged);
    std::vector<uint32_t> ReadScreen(const RECT& rect);
    void CheckCompositor();
    void Reshape(Mirror& mirror, const Snapshot& snapshot);
    void HandleEvent(const XEvent& event);
    void TakeClipboard();
    void AnswerSelectionRequest(const XSelectionRequestEvent& request);
    void FollowCompositionSpot();
    bool NoteLayoutEvent(const XEvent& event);
    POINT ScreenPointOf(const Mirror& mirror, int x, int y, int xRoot, int yRoot) const;
    void SetTitle(const Mirror& mirror, const std::wstring& title);

    Display* m_display;
    int m_screen;
    ::Window m_root;
    Atoms m_atoms;
    Visual* m_argbVisual = nullptr;
    Colormap m_argbColormap = 0;
    // Whether a compositing manager owns the screen's _NET_WM_CM_S<n>
    // selection, looked at again now and then.
    Atom m_compositorSelection = 0;
    bool m_compositing = false;
    std::chrono::steady_clock::time_point m_compositorCheckedAt;
    bool m_hasShape = false;
    int m_wake[2] { -1, -1 };
    X11InputMethod m_input;
    std::atomic<bool> m_bellPending { false };

    // The monitors; screen coordinates start at the primary one's corner.
    X11Screen m_layout;
    POINT m_origin {};
    bool m_layoutChanged = false;

    // Touched by the backend thread only.
    std::unordered_map<HWND, Mirror> m_mirrors;
    std::unordered_map<::Window, HWND> m_byXid;
    std::vector<::Window> m_stacking;
    UINT m_pressedKeys[256] {}; // the virtual key each held key code was given
    HWND m_spotWindow = nullptr;
    POINT m_spot { -1, -1 };
    uint64_t m_composedChanges = ~uint64_t(0);
    std::chrono::steady_clock::time_point m_composedAt;

    // The clipboard's text while this process owns the selection, and the
    // window that owns it (made on the first claim).
    ::Window m_clipboardWindow = 0;
    std::mutex m_clipboardLock;
    std::string m_clipboardText;
    bool m_claimPending = false;

    std::mutex m_flushLock;
    std::condition_variable m_flushed;
    uint64_t m_requested = 0;
    uint64_t m_completed = 0;
};

Backend* g_backend = nullptr;

std::vector<Snapshot> Backend::TakeSnapshots()
{
    std::vector<Snapshot> snapshots;
    // Surfaces are composed again after a change the window manager counted,
    // and a few times a second in any case, for drawing through a DC that
    // its owner keeps.
    uint64_t changes = SurfaceChangeCount();
    auto now = std::chrono::steady_clock::now();
    bool recompose = changes != m_composedChanges || now - m_composedAt > std::chrono::milliseconds(250);
    if (recompose) {
        m_composedChanges = changes;
        m_composedAt = now;
    }
    Guard guard(UserLock());
    for (Window* top : DesktopLocked()->children) {
        if (top->destroying)
            continue;
        Snapshot snapshot;
        snapshot.hwnd = top->handle;
        snapshot.visible = (top->style & WS_VISIBLE) && !(top->style & WS_MINIMIZE);
        snapshot.alpha = top->exStyle & WS_EX_LAYERED;
        snapshot.clickThrough = (top->exStyle & WS_EX_LAYERED) && (top->exStyle & WS_EX_TRANSPARENT);
        if (auto region = top->region ? ReferenceGdiObjectAs<GdiRegion>(top->region) : nullptr) {
            snapshot.shaped = true;
            int count = 0;
            const pixman_box32_t* boxes = pixman_region32_rectangles(region->Pixman(), &count);
            for (int i = 0; i < count; ++i)
                snapshot.shape.push_back({ static_cast<short>(boxes[i].x1), static_cast<short>(boxes[i].y1),
                                           static_cast<unsigned short>(boxes[i].x2 - boxes[i].x1),
                                           static_cast<unsigned short>(boxes[i].y2 - boxes[i].y1) });
        }
        // A click-through companion (a window's shadow) is never the window
        // manager's to frame or place, whatever caption bits it copied.
        snapshot.overrideRedirect = (top->exStyle & WS_EX_TOOLWINDOW) || (snapshot.clickThrough && top->owner) ||
                                    ((top->style & WS_POPUP) && top->owner && (top->style & WS_CAPTION) != WS_CAPTION);
        snapshot.owner = top->owner ? top->owner->handle : nullptr;
        snapshot.rect = top->windowRect;
        snapshot.className = top->windowClass->name;
        snapshot.title = top->text;
        auto mirror = m_mirrors.find(top->handle);
        bool fresh = recompose || mirror == m_mirrors.end() || !mirror->second.mapped ||
                     !EqualRect(&mirror->second.rect, &top->windowRect);
        if (snapshot.visible && fresh) {
            snapshot.composed = true;
            ComposeSurfaceLocked(top, snapshot.pixels);
            snapshot.width = top->surfaceWidth;
            snapshot.height = top->surfaceHeight;
        }
        snapshots.push_back(std::move(snapshot));
    }
    return snapshots;
}

void Backend::Create(Mirror& mirror, const Snapshot& snapshot, bool alpha)
{
    XSetWindowAttributes attributes {};
    unsigned long mask = CWEventMask | CWOverrideRedirect | CWBackPixmap | CWBorderPixel;
    attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                            KeyReleaseMask | FocusChangeMask | StructureNotifyMask;
    attributes.override_redirect = snapshot.overrideRedirect ? True : False;
    attributes.background_pixmap = None;
    attributes.border_pixel = 0;
    int depth = CopyFromParent;
    Visual* visual = CopyFromParent;
    mirror.alpha = alpha;
    if (mirror.alpha) {
        depth = 32;
        visual = m_argbVisual;
        attributes.colormap = m_argbColormap;
        mask |= CWColormap;
    }
    const XPlacement place = PlacementOf(snapshot.rect, m_origin);
    mirror.xid = XCreateWindow(m_display, m_root, place.x, place.y, place.width, place.height, 0, depth, InputOutput,
                               visual, mask, &attributes);
    mirror.gc = XCreateGC(m_display, mirror.xid, 0, nullptr);
    mirror.overrideRedirect = snapshot.overrideRedirect;
    mirror.rect = snapshot.rect;
    mirror.reparented = false;
    mirror.mapped = false;
    mirror.title.clear();
    mirror.shown.clear();
    mirror.shownWidth = mirror.shownHeight = 0;
    mirror.shaped = false;
    mirror.shape.clear();
    mirror.clickThrough = false;
    mirror.transientSet = false;
    mirror.blended = snapshot.alpha && !alpha;
    mirror.picture.clear();
    mirror.background.clear();
    mirror.backgroundRect = {};

    // The names other processes find this window by.
    std::string className = WideToUtf8(snapshot.className);
    XChangeProperty(m_display, mirror.xid, m_atoms.className, m_atoms.utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(className.data()), static_cast<int>(className.size()));
    auto id = reinterpret_cast<uint64_t>(snapshot.hwnd);
    long halves[2] = { static_cast<long>(id & 0xFFFFFFFFu), static_cast<long>(id >> 32) };
    XChangeProperty(m_display, mirror.xid, m_atoms.windowId, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(halves), 2);
    long pid = getpid();
    XChangeProperty(m_display, mirror.xid, m_atoms.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&pid), 1);
    XClassHint hint { const_cast<char*>("kestrova"), const_cast<char*>(className.c_str()) };
    XSetClassHint(m_display, mirror.xid, &hint);
    // The window draws its own frame: the window manager adds none.
    long motif[5] = { 2, 0, 0, 0, 0 };
    XChangeProperty(m_display, mirror.xid, m_atoms.motifHints, m_atoms.motifHints, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(motif), 5);
    Atom protocols[] = { m_atoms.wmDeleteWindow };
    XSetWMProtocols(m_display, mirror.xid, protocols, 1);

    // Keys pass the input method, which may want more events of the window.
    mirror.inputContext = m_input.CreateContext(mirror.xid);
    if (long wanted = m_input.EventMask(mirror.inputContext))
        XSelectInput(m_display, mirror.xid, attributes.event_mask | wanted);

    m_byXid[mirror.xid] = snapshot.hwnd;
}

void Backend::Destroy(Mirror& mirror)
{
    if (!mirror.xid)
        return;
    m_byXid.erase(mirror.xid);
    m_input.DestroyContext(mirror.inputContext);
    mirror.inputContext = nullptr;
    XFreeGC(m_display, mirror.gc);
    XDestroyWindow(m_display, mirror.xid);
    mirror.xid = 0;
    mirror.gc = nullptr;
}

void Backend::Show(Mirror& mirror, const Snapshot& snapshot, const std::vector<X11LayeredBlend::Picture>& below,
                   bool beneathChanged)
{
    mirror.changed = false;
    // A blended window reads what lies beneath its new place before it goes
    // there.
    if (mirror.blended && snapshot.visible && snapshot.composed) {
        const RECT target { snapshot.rect.left, snapshot.rect.top, snapshot.rect.left + snapshot.width,
                            snapshot.rect.top + snapshot.height };
        if (!mirror.mapped || !EqualRect(&target, &mirror.backgroundRect)) {
            std::vector<uint32_t> screen = ReadScreen(target);
            if (mirror.mapped)
                X11LayeredBlend::CarryBackground(mirror.backgroundRect, mirror.background, target, screen);
            mirror.background = std::move(screen);
            mirror.backgroundRect = target;
            mirror.changed = true;
        }
    }

    // Owner, place, title, mapping and shape. An owned window
    // stays above its owner under a window manager too.
    if (snapshot.owner && !mirror.transientSet) {
        auto owner = m_mirrors.find(snapshot.owner);
        if (owner != m_mirrors.end() && owner->second.xid) {
            XSetTransientForHint(m_display, mirror.xid, owner->second.xid);
            mirror.transientSet = true;
        }
    }
    if (!EqualRect(&snapshot.rect, &mirror.rect)) {
        const XPlacement place = PlacementOf(snapshot.rect, m_origin);
        XMoveResizeWindow(m_display, mirror.xid, place.x, place.y, place.width, place.height);
        mirror.rect = snapshot.rect;
        mirror.changed = true;
    }
    if (snapshot.title != mirror.title) {
        SetTitle(mirror, snapshot.title);
        mirror.title = snapshot.title;
    }
    if (snapshot.visible != mirror.mapped) {
        if (snapshot.visible)
            XMapRaised(m_display, mirror.xid);
        else
            XUnmapWindow(m_display, mirror.xid);
        mirror.mapped = snapshot.visible;
        mirror.changed = true;
    }
    Reshape(mirror, snapshot);
    if (!snapshot.visible)
        return;

    // The pixels, when they changed or the server lost them.
    if (mirror.blended) {
        if (Blend(mirror, snapshot, below, beneathChanged || mirror.changed))
            mirror.changed = true;
        else if (!mirror.exposed)
            return;
    } else if (snapshot.composed && (snapshot.pixels != mirror.shown || snapshot.width != mirror.shownWidth)) {
        mirror.shown = snapshot.pixels;
        mirror.shownWidth = snapshot.width;
        mirror.shownHeight = snapshot.height;
        mirror.changed = true;
    } else if (!mirror.exposed) {
        return;
    }
    mirror.exposed = false;
    if (mirror.shownWidth <= 0 || mirror.shownHeight <= 0)
        return;

    // The surface is B,G,R,A in memory: 32 bits per pixel, as a 24- or
    // 32-bit TrueColor visual on a little-endian machine wants it.
    Visual* visual = mirror.alpha ? m_argbVisual : DefaultVisual(m_display, m_screen);
    int depth = mirror.alpha ? 32 : DefaultDepth(m_display, m_screen);
    if (depth != 24 && depth != 32)
        return;
    XImage* image = XCreateImage(m_display, visual, static_cast<unsigned>(depth), ZPixmap, 0,
                                 reinterpret_cast<char*>(mirror.shown.data()),
                                 static_cast<unsigned>(mirror.shownWidth), static_cast<unsigned>(mirror.shownHeight),
                                 32, mirror.shownWidth * 4);
    if (!image)
        return;
    XPutImage(m_display, mirror.xid, mirror.gc, image, 0, 0, 0, 0, static_cast<unsigned>(mirror.shownWidth),
              static_cast<unsigned>(mirror.shownHeight));
    image->data = nullptr; // the pixels are the mirror's
    XDestroyImage(image);
}

// Blends the window's picture over what lies beneath it; true when what the
// window shows changed.
bool Backend::Blend(Mirror& mirror, const Snapshot& snapshot, const std::vector<X11LayeredBlend::Picture>& below,
                    bool beneathChanged)
{
    if (snapshot.composed && (snapshot.pixels != mirror.picture || snapshot.width != mirror.shownWidth)) {
        mirror.picture = snapshot.pixels;
        beneathChanged = true;
    }
    const int width = mirror.backgroundRect.right - mirror.backgroundRect.left;
    const int height = mirror.backgroundRect.bottom - mirror.backgroundRect.top;
    if (!beneathChanged || mirror.picture.size() != static_cast<size_t>(width) * height ||
        mirror.background.size() != mirror.picture.size())
        return false;
    std::vector<uint32_t> blended;
    X11LayeredBlend::PaintBeneath(mirror.backgroundRect, mirror.background, below, blended);
    X11LayeredBlend::BlendOver(mirror.picture, blended);
    if (blended == mirror.shown && width == mirror.shownWidth)
        return false;
    mirror.shown = std::move(blended);
    mirror.shownWidth = width;
    mirror.shownHeight = height;
    return true;
}

// The screen's pixels under `rect` (screen coordinates), opaque; black
// where the rectangle leaves the root window.
std::vector<uint32_t> Backend::ReadScreen(const RECT& rect)
{
    const int width = std::max<int>(0, rect.right - rect.left);
    const int height = std::max<int>(0, rect.bottom - rect.top);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0xFF000000u);
    const int left = std::max<int>(0, rect.left + m_origin.x);
    const int top = std::max<int>(0, rect.top + m_origin.y);
    const int right = std::min<int>(DisplayWidth(m_display, m_screen), rect.right + m_origin.x);
    const int bottom = std::min<int>(DisplayHeight(m_display, m_screen), rect.bottom + m_origin.y);
    if (left >= right || top >= bottom)
        return pixels;
    XImage* image = XGetImage(m_display, m_root, left, top, static_cast<unsigned>(right - left),
                              static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap);
    if (!image)
        return pixels;
    for (int y = 0; y < bottom - top; ++y) {
        uint32_t* row = pixels.data() + static_cast<size_t>(y + top - rect.top - m_origin.y) * width +
                        (left - rect.left - m_origin.x);
        for (int x = 0; x < right - left; ++x)
            row[x] = static_cast<uint32_t>(XGetPixel(image, x, y)) | 0xFF000000u;
    }
    XDestroyImage(image);
    return pixels;
}

// A compositing manager may start or stop while windows are shown; windows
// whose kind of X window changes with it are made again.
void Backend::CheckCompositor()
{
    auto now = std::chrono::steady_clock::now();
    if (now - m_compositorCheckedAt < std::chrono::milliseconds(500))
        return;
    m_compositorCheckedAt = now;
    m_compositing = XGetSelectionOwner(m_display, m_compositorSelection) != None;
}

bool SameShape(const std::vector<XRectangle>& a, const std::vector<XRectangle>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const XRectangle& x, const XRectangle& y) {
        return x.x == y.x && x.y == y.y && x.width == y.width && x.height == y.height;
    });
}

void Backend::Reshape(Mirror& mirror, const Snapshot& snapshot)
{
    if (!m_hasShape)
        return;
    // The window region cuts the X window, so the screen shows what is
    // below it outside the region even without a compositor.
    if (snapshot.shaped != mirror.shaped || !SameShape(snapshot.shape, mirror.shape)) {
        if (snapshot.shaped)
            XShapeCombineRectangles(m_display, mirror.xid, ShapeBounding, 0, 0,
                                    const_cast<XRectangle*>(snapshot.shape.data()),
                                    static_cast<int>(snapshot.shape.size()), ShapeSet, YXBanded);
        else
            XShapeCombineMask(m_display, mirror.xid, ShapeBounding, 0, 0, None, ShapeSet);
        mirror.shaped = snapshot.shaped;
        mirror.shape = snapshot.shape;
    }
    // A click-through layered window takes no input at all.
    if (snapshot.clickThrough != mirror.clickThrough) {
        if (snapshot.clickThrough)
            XShapeCombineRectangles(m_display, mirror.xid, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
        else
            XShapeCombineMask(m_display, mirror.xid, ShapeInput, 0, 0, None, ShapeSet);
        mirror.clickThrough = snapshot.clickThrough;
    }
}

void Backend::Sync()
{
    if (m_layoutChanged)
        ApplyScreenLayout();
    std::vector<Snapshot> snapshots = TakeSnapshots();

    // Pass 1: windows that are gone lose their X windows.
    bool destroyed = false;
    std::unordered_map<HWND, const Snapshot*> present;
    for (const Snapshot& snapshot : snapshots)
        present[snapshot.hwnd] = &snapshot;
    for (auto it = m_mirrors.begin(); it != m_mirrors.end();) {
        if (present.count(it->first)) {
            ++it;
            continue;
        }
        Destroy(it->second);
        it = m_mirrors.erase(it);
        destroyed = true;
    }

    // The X stacking order follows the z-order (topmost first), except that
    // a click-through companion goes directly below its owner: Win32 keeps
    // an owned window above its owner, and there the companion's picture
    // leaves the owner's shape clear, but a picture that lags behind the
    // owner's size must never darken the owner on the screen.
    std::vector<const Snapshot*> stacked;
    std::unordered_map<HWND, std::vector<const Snapshot*>> companions;
    auto isCompanion = [&](const Snapshot& snapshot) {
        return snapshot.clickThrough && snapshot.owner && present.count(snapshot.owner);
    };
    for (const Snapshot& snapshot : snapshots)
        if (isCompanion(snapshot))
            companions[snapshot.owner].push_back(&snapshot);
    for (const Snapshot& snapshot : snapshots) {
        if (isCompanion(snapshot))
            continue;
        stacked.push_back(&snapshot);
        if (auto it = companions.find(snapshot.hwnd); it != companions.end())
            stacked.insert(stacked.end(), it->second.begin(), it->second.end());
    }

    // Pass 2: new windows get one; a window whose visual or kind changed
    // gets a new one. They are shown bottom first, so that a blended window
    // finds the windows beneath it as they are now.
    CheckCompositor();
    bool beneathChanged = destroyed;
    std::vector<X11LayeredBlend::Picture> below;
    for (auto it = stacked.rbegin(); it != stacked.rend(); ++it) {
        const Snapshot& snapshot = **it;
        Mirror& mirror = m_mirrors[snapshot.hwnd];
        bool alpha = snapshot.alpha && m_argbVisual && m_compositing;
        if (mirror.xid && (mirror.alpha != alpha || mirror.overrideRedirect != snapshot.overrideRedirect))
            Destroy(mirror);
        if (!mirror.xid)
            Create(mirror, snapshot, alpha);
        Show(mirror, snapshot, below, beneathChanged);
        beneathChanged = beneathChanged || mirror.changed;
        if (mirror.mapped && !mirror.shown.empty())
            below.push_back({ mirror.rect, &mirror.shown, mirror.shownWidth, mirror.shownHeight });
    }

    // Pass 3: the X windows are stacked.
    std::vector<::Window> order;
    for (const Snapshot* snapshot : stacked)
        order.push_back(m_mirrors[snapshot->hwnd].xid);
    if (order != m_stacking && !order.empty()) {
        XRestackWindows(m_display, order.data(), static_cast<int>(order.size()));
        m_stacking = order;
    }
    XSync(m_display, False);
}

void Backend::SetClipboardText(std::string text)
{
    std::lock_guard<std::mutex> lock(m_clipboardLock);
    m_clipboardText = std::move(text);
    m_claimPending = true;
}

void Backend::TakeClipboard()
{
    {
        std::lock_guard<std::mutex> lock(m_clipboardLock);
        if (!m_claimPending)
            return;
        m_claimPending = false;
    }
    if (!m_clipboardWindow)
        m_clipboardWindow = XCreateWindow(m_display, m_root, -10, -10, 1, 1, 0, CopyFromParent, InputOnly,
                                          CopyFromParent, 0, nullptr);
    XSetSelectionOwner(m_display, m_atoms.clipboard, m_clipboardWindow, CurrentTime);
}

// Root events that announce a new screen layout are noted; the layout is
// read again once the events at hand are handled.
bool Backend::NoteLayoutEvent(const XEvent& event)
{
    XEvent copy = event;
    if (!m_layout.IsLayoutEvent(copy))
        return false;
    m_layoutChanged = true;
    return true;
}

void Backend::ApplyScreenLayout()
{
    m_layoutChanged = false;
    std::vector<Monitor> monitors = m_layout.Read();
    POINT origin = m_layout.Origin();
    if (origin.x != m_origin.x || origin.y != m_origin.y) {
        // The primary monitor moved on the root: every X window is placed
        // again where its screen rectangle now lies.
        m_origin = origin;
        for (auto& [hwnd, mirror] : m_mirrors)
            mirror.rect = { INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN };
    }
    SetMonitors(std::move(monitors));
}

// A pointer event's screen point. Without a window manager's frame the root
// coordinates are the screen's, and they stay right while the window is
// being moved under the pointer, when the event may still be relative to
// where the window was. In a frame, the window is taken to be where it was
// asked to go.
POINT Backend::ScreenPointOf(const Mirror& mirror, int x, int y, int xRoot, int yRoot) const
{
    if (mirror.reparented)
        return { WrappingAdd(mirror.rect.left, x), WrappingAdd(mirror.rect.top, y) };
    return { xRoot - m_origin.x, yRoot - m_origin.y };
}

// The title in both forms window managers read: _NET_WM_NAME as UTF-8, and
// WM_NAME as Latin-1 or, beyond it, compound text.
void Backend::SetTitle(const Mirror& mirror, const std::wstring& title)
{
    std::string text = WideToUtf8(title);
    XChangeProperty(m_display, mirror.xid, m_atoms.netWmName, m_atoms.utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    char* list[] = { text.data() };
    XTextProperty property {};
    if (Xutf8TextListToTextProperty(m_display, list, 1, XStdICCTextStyle, &property) >= Success) {
        XSetWMName(m_display, mirror.xid, &property);
        XFree(property.value);
    }
}

void Backend::AnswerSelectionRequest(const XSelectionRequestEvent& request)
{
    XEvent reply {};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    reply.xselection.property = None;
    // Clients older than the conventions name no property: the target is it.
    const Atom property = request.property ? request.property : request.target;
    if (request.selection == m_atoms.clipboard && request.target == m_atoms.targets) {
        Atom offered[] = { m_atoms.targets, m_atoms.utf8, m_atoms.textPlainUtf8, m_atoms.text };
        XChangeProperty(m_display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(offered), 4);
        reply.xselection.property = property;
    } else if (request.selection == m_atoms.clipboard &&
               (request.target == m_atoms.utf8 || request.target == m_atoms.textPlainUtf8 ||
                request.target == m_atoms.text)) {
        std::string text;
        {
            std::lock_guard<std::mutex> lock(m_clipboardLock);
            text = m_clipboardText;
        }
        // One property takes what one request carries; text larger than
        // that is refused rather than sent in increments.
        long requestWords = XExtendedMaxRequestSize(m_display);
        if (requestWords == 0)
            requestWords = XMaxRequestSize(m_display);
        if (static_cast<long>(text.size()) < requestWords * 4 - 1024) {
            const Atom type = request.target == m_atoms.text ? m_atoms.utf8 : request.target;
            XChangeProperty(m_display, request.requestor, property, type, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
            reply.xselection.property = property;
        }
    }
    XSendEvent(m_display, request.requestor, False, NoEventMask, &reply);
}

void Backend::HandleEvent(const XEvent& event)
{
    // Key symbols changed (xdotool binds spare key codes to the symbols it
    // types): later lookups must see the new map.
    if (event.type == MappingNotify) {
        XMappingEvent mapping = event.xmapping;
        XRefreshKeyboardMapping(&mapping);
        return;
    }
    if (NoteLayoutEvent(event))
        return;
    // The clipboard's window is not a mirror of any of ours.
    if (m_clipboardWindow && event.type == SelectionRequest &&
        event.xselectionrequest.owner == m_clipboardWindow) {
        AnswerSelectionRequest(event.xselectionrequest);
        return;
    }
    if (m_clipboardWindow && event.type == SelectionClear && event.xselectionclear.window == m_clipboardWindow) {
        if (event.xselectionclear.selection == m_atoms.clipboard)
            OnDisplayClipboardLost();
        return;
    }
    auto found = m_byXid.find(event.xany.window);
    if (found == m_byXid.end())
        return;
    HWND hwnd = found->second;
    Mirror& mirror = m_mirrors[hwnd];

    switch (event.type) {
    case Expose:
        mirror.exposed = true;
        break;
    case ReparentNotify:
        mirror.reparented = event.xreparent.parent != m_root;
        break;
    case MotionNotify: {
        POINT p = ScreenPointOf(mirror, event.xmotion.x, event.xmotion.y, event.xmotion.x_root, event.xmotion.y_root);
        win32::InjectMouseMove(p.x, p.y);
        break;
    }
    case ButtonPress:
    case ButtonRelease: {
        bool down = event.type == ButtonPress;
        POINT p = ScreenPointOf(mirror, event.xbutton.x, event.xbutton.y, event.xbutton.x_root, event.xbutton.y_root);
        win32::InjectMouseMove(p.x, p.y);
        switch (event.xbutton.button) {
        case Button1: win32::InjectMouseButton(VK_LBUTTON, down); break;
        case Button2: win32::InjectMouseButton(VK_MBUTTON, down); break;
        case Button3: win32::InjectMouseButton(VK_RBUTTON, down); break;
        case Button4:
        case Button5:
            if (down)
                win32::InjectMouseWheel(event.xbutton.button == Button4 ? WHEEL_DELTA : -WHEEL_DELTA);
            break;
        case 6:
        case 7:
            if (down)
                win32::InjectMouseWheel(event.xbutton.button == 7 ? WHEEL_DELTA : -WHEEL_DELTA, true);
            break;
        }
        break;
    }
    case KeyPress:
    case KeyRelease: {
        XKeyEvent key = event.xkey;
        m_input.DeliverKey(mirror.inputContext, key, m_pressedKeys);
        break;
    }
    case FocusIn:
        m_input.SetFocus(mirror.inputContext, true);
        if (event.xfocus.mode == NotifyNormal && GetForegroundWindow() != hwnd)
            SetForegroundWindow(hwnd);
        break;
    case FocusOut:
        m_input.SetFocus(mirror.inputContext, false);
        break;
    case ClientMessage: {
        const XClientMessageEvent& client = event.xclient;
        if (client.format != 32)
            break;
        auto half = [&](int i) { return static_cast<uint64_t>(static_cast<uint32_t>(client.data.l[i])); };
        if (client.message_type == m_atoms.post) {
            PostMessageW(hwnd, static_cast<UINT>(half(0)), static_cast<WPARAM>(half(1) | (half(2) << 32)),
                         static_cast<LPARAM>(half(3) | (half(4) << 32)));
        } else if (client.message_type == m_atoms.wmProtocols &&
                   static_cast<Atom>(client.data.l[0]) == m_atoms.wmDeleteWindow) {
            // The window manager's close button is the system menu's Close.
            PostMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        break;
    }
    }
}

void Backend::Run()
{
    for (;;) {
        pollfd fds[2] = { { ConnectionNumber(m_display), POLLIN, 0 }, { m_wake[0], POLLIN, 0 } };
        // Window changes are picked up by comparison, a few times a second
        // at most as often as a screen refreshes.
        poll(fds, m_wake[0] >= 0 ? 2 : 1, 16);
        if (fds[1].revents & POLLIN) {
            char drain[64];
            [[maybe_unused]] ssize_t got = read(m_wake[0], drain, sizeof(drain));
        }
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
            // The input method sees every event first, and keeps those it
            // composes with.
            if (X11InputMethod::Filter(event))
                continue;
            HandleEvent(event);
        }
        if (m_bellPending.exchange(false))
            XBell(m_display, 0);
        FollowCompositionSpot();
        uint64_t target = 0;
        {
            std::lock_guard<std::mutex> lock(m_flushLock);
            target = m_requested;
        }
        TakeClipboard();
        Sync();
        {
            std::lock_guard<std::mutex> lock(m_flushLock);
            m_completed = std::max(m_completed, target);
        }
        m_flushed.notify_all();
    }
}

// Moves the input method's composition to where the focused window wants
// it (ImmSetCompositionWindow), in its top-level X window's coordinates.
void Backend::FollowCompositionSpot()
{
    HWND top = nullptr;
    POINT spot {};
    {
        Guard guard(UserLock());
        Window* focus = WindowLocked(InputLocked().focus);
        if (!focus || !CompositionSpotLocked(focus->handle, &spot))
            return;
        Window* topLevel = TopLevelLocked(focus);
        POINT client = ClientOriginOnScreenLocked(focus);
        POINT origin = WindowOriginOnScreenLocked(topLevel);
        spot.x += client.x - origin.x;
        spot.y += client.y - origin.y;
        top = topLevel->handle;
    }
    if (top == m_spotWindow && spot.x == m_spot.x && spot.y == m_spot.y)
        return;
    auto mirror = m_mirrors.find(top);
    if (mirror == m_mirrors.end() || !mirror->second.inputContext)
        return;
    m_input.SetSpot(mirror->second.inputContext, spot);
    m_spotWindow = top;
    m_spot = spot;
}

bool Backend::Flush()
{
    uint64_t target = 0;
    {
        std::lock_guard<std::mutex> lock(m_flushLock);
        target = ++m_requested;
    }
    Wake();
    // The backend may be sending to this thread (hit tests of injected
    // input): sent messages are handled while waiting.
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_flushLock);
            if (m_completed >= target)
                return true;
        }
        if (std::chrono::steady_clock::now() >= limit)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_SENDMESSAGE);
    }
}

// Runs `work` on a connection of its own; false without a server.
template <class Work>
bool WithConnection(Work work)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    t_requestFailed = false;
    bool done = work(display, Atoms(display));
    XSync(display, False);
    done = done && !t_requestFailed;
    XCloseDisplay(display);
    return done;
}

// False when the display is a local one (":N" or "unix:N") whose socket is
// missing: no server runs there, and waiting would not bring one.
bool LocalServerMayBeThere(const std::string& name)
{
    std::string number;
    if (name.rfind(":", 0) == 0)
        number = name.substr(1);
    else if (name.rfind("unix:", 0) == 0)
        number = name.substr(5);
    else
        return true;
    number = number.substr(0, number.find('.'));
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
        return true;
    return access(("/tmp/.X11-unix/X" + number).c_str(), F_OK) == 0;
}

// Opens the display. A server whose last client has just gone resets
// itself, and a connection made in that moment is refused or cut (ECONNRESET
// or EAGAIN); a start right after another program closed would then find no
// display at all. So a failed attempt is repeated for a short while, unless
// the server's local socket is plainly not there.
Display* OpenDisplay(std::string& failure)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    auto pause = std::chrono::milliseconds(5);
    for (;;) {
        errno = 0;
        if (Display* display = XOpenDisplay(nullptr))
            return display;
        const int error = errno;
        const std::string name = XDisplayName(nullptr);
        if (name.empty()) {
            failure = "DISPLAY is not set";
            return nullptr;
        }
        if (error)
            failure = "cannot open the X display \"" + name + "\": " + std::strerror(error);
        else
            failure = "cannot open the X display \"" + name +
                      "\": the server refused the connection, or the name is not a display's";
        if (Clock::now() + pause >= deadline || !LocalServerMayBeThere(name))
            return nullptr;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(100));
    }
}

} // namespace

bool Start(std::string& failure)
{
    XInitThreads();
    Display* display = OpenDisplay(failure);
    if (!display)
        return false;
    XSetErrorHandler(NoteError);
    g_backend = new Backend(display);
    // The monitors are known before the first window is placed.
    g_backend->ApplyScreenLayout();
    std::thread([] { g_backend->Run(); }).detach();
    return true;
}

bool Flush()
{
    return g_backend && g_backend->Flush();
}

void RingBell()
{
    if (g_backend)
        g_backend->RingBell();
}

void ClaimClipboard(const std::wstring& text)
{
    if (!g_backend)
        return;
    g_backend->SetClipboardText(WideToUtf8(text));
    g_backend->Flush();
}

namespace {

// Waits for the next event of `type` on `window`, up to the deadline.
bool WaitForEvent(Display* display, ::Window window, int type, XEvent& event,
                  std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        while (XPending(display)) {
            XNextEvent(display, &event);
            if (event.type == type && event.xany.window == window)
                return true;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd fd { ConnectionNumber(display), POLLIN, 0 };
        poll(&fd, 1, static_cast<int>(std::min<long long>(left.count(), 100)));
    }
}

// Reads and deletes a property of our window: its type and its bytes.
bool TakeProperty(Display* display, ::Window window, Atom property, Atom& type, std::string& bytes)
{
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, 0x1FFFFFFF, True, AnyPropertyType, &type, &format, &count,
                           &after, &data) != Success)
        return false;
    if (data) {
        bytes.assign(reinterpret_cast<char*>(data), format == 8 ? count : count * (format / 8));
        XFree(data);
    } else {
        bytes.clear();
    }
    return true;
}

} // namespace

std::optional<std::wstring> ReadClipboard()
{
    std::optional<std::wstring> result;
    WithConnection([&](Display* display, const Atoms& atoms) {
        if (!XGetSelectionOwner(display, atoms.clipboard))
            return true;
        ::Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0, 0);
        XSelectInput(display, window, PropertyChangeMask);
        XConvertSelection(display, atoms.clipboard, atoms.utf8, atoms.received, window, CurrentTime);
        XFlush(display);
        // An owner that does not answer within the time is taken to have
        // nothing to give.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        XEvent event {};
        if (WaitForEvent(display, window, SelectionNotify, event, deadline) && event.xselection.property != None) {
            Atom type = None;
            std::string bytes;
            if (TakeProperty(display, window, atoms.received, type, bytes)) {
                if (type == atoms.incr) {
                    // Large text comes in pieces: each deletion of the
                    // property asks for the next, and an empty one ends it.
                    std::string whole;
                    for (;;) {
                        if (!WaitForEvent(display, window, PropertyNotify, event, deadline + std::chrono::seconds(8)))
                            break;
                        if (event.xproperty.atom != atoms.received || event.xproperty.state != PropertyNewValue)
                            continue;
                        if (!TakeProperty(display, window, atoms.received, type, bytes))
                            break;
                        if (bytes.empty()) {
                            result = Utf8ToWide(whole);
                            break;
                        }
                        whole += bytes;
                    }
                } else {
                    result = Utf8ToWide(bytes);
                }
            }
        }
        XDestroyWindow(display, window);
        return true;
    });
    return result;
}

HWND FindForeignWindow(LPCWSTR className, LPCWSTR windowName)
{
    if ((className && IS_INTRESOURCE(className)) || (!className && !windowName))
        return nullptr;
    ::Window match = 0;
    WithConnection([&](Display* display, const Atoms& atoms) {
        // Our windows are children of the root, or of a window manager's
        // frame one level further down.
        std::vector<::Window> candidates;
        ::Window rootReturn = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (XQueryTree(display, DefaultRootWindow(display), &rootReturn, &parent, &children, &count)) {
            for (unsigned i = 0; i < count; ++i) {
                candidates.push_back(children[i]);
                ::Window* inner = nullptr;
                unsigned innerCount = 0;
                if (XQueryTree(display, children[i], &rootReturn, &parent, &inner, &innerCount)) {
                    candidates.insert(candidates.end(), inner, inner + innerCount);
                    XFree(inner);
                }
            }
            XFree(children);
        }
        // The topmost match wins, as in z-order.
        for (auto it = candidates.rbegin(); it != candidates.rend() && !match; ++it) {
            std::string name = PropertyText(display, *it, atoms.className);
            if (name.empty() || PropertyCardinal(display, *it, atoms.netWmPid, -1) == getpid())
                continue;
            if (className && CompareIgnoringCase(Utf8ToWide(name), className) != 0)
                continue;
            if (windowName && Utf8ToWide(PropertyText(display, *it, atoms.netWmName)) != windowName)
                continue;
            match = *it;
        }
        return true;
    });
    return match ? reinterpret_cast<HWND>(kForeignTag | match) : nullptr;
}

bool PostForeignMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto xid = static_cast<::Window>(reinterpret_cast<uintptr_t>(hwnd) & (kForeignTag - 1));
    return WithConnection([&](Display* display, const Atoms& atoms) {
        // A window that lost its name (its process closed it) takes nothing.
        if (PropertyText(display, xid, atoms.className).empty())
            return false;
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = xid;
        event.xclient.message_type = atoms.post;
        event.xclient.format = 32;
        auto w = static_cast<uint64_t>(wParam);
        auto l = static_cast<uint64_t>(lParam);
        event.xclient.data.l[0] = static_cast<long>(message);
        event.xclient.data.l[1] = static_cast<long>(w & 0xFFFFFFFFu);
        event.xclient.data.l[2] = static_cast<long>(w >> 32);
        event.xclient.data.l[3] = static_cast<long>(l & 0xFFFFFFFFu);
        event.xclient.data.l[4] = static_cast<long>(l >> 32);
        return XSendEvent(display, xid, False, NoEventMask, &event) != 0;
    });
}

} // namespace win32::user::X11Display
