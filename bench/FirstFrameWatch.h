// For the start-up benchmark: a program's first frame as a person sees it on
// an X server, measured from outside, the same way for any program. The
// watcher listens on the root window for the first top-level window the
// program maps, then reads that window's pixels from the server again and
// again until they have stopped changing: the first frame is the moment of
// the last change, counted from the program's start.
#pragma once

#include "BenchChildren.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <string>
#include <vector>

#include <poll.h>
#include <unistd.h>

namespace kestrova::bench {

class FirstFrameWatch {
public:
    using Clock = std::chrono::steady_clock;

    // Opens the display (":N"); false from Ready when it cannot.
    explicit FirstFrameWatch(const std::string& display)
        : m_display(XOpenDisplay(display.c_str()))
    {
        if (m_display) {
            // A window that goes while it is read is no reason to stop.
            XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
            XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
        }
    }
    ~FirstFrameWatch()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    FirstFrameWatch(const FirstFrameWatch&) = delete;
    FirstFrameWatch& operator=(const FirstFrameWatch&) = delete;

    bool Ready() const { return m_display != nullptr; }

    // Starts argv in folder (empty: this one) with the extra environment,
    // measures the time to its settled first frame in ms, and stops it.
    // False when it mapped no window within a minute.
    bool Measure(const std::vector<std::string>& argv, const std::string& folder,
                 const std::vector<std::string>& environment, double& ms)
    {
        Drain();
        ChildStart how;
        how.folder = folder;
        how.environment = environment;
        how.stopSignal = SIGKILL;
        Clock::time_point start = Clock::now();
        pid_t pid = StartChild(argv, how);
        if (pid <= 0)
            return false;

        Window window = WaitForMap(start + std::chrono::seconds(60));
        bool settled = window && WaitForSettledPixels(window, start, ms);
        StopChild(pid);
        return settled;
    }

private:
    // Throws away the events of earlier programs.
    void Drain()
    {
        XSync(m_display, False);
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
        }
    }

    // The first top-level window mapped before the deadline (0: none).
    Window WaitForMap(Clock::time_point deadline)
    {
        pollfd fd { ConnectionNumber(m_display), POLLIN, 0 };
        while (Clock::now() < deadline) {
            while (XPending(m_display)) {
                XEvent event;
                XNextEvent(m_display, &event);
                if (event.type == MapNotify && !event.xmap.override_redirect)
                    return event.xmap.window;
            }
            poll(&fd, 1, 5);
        }
        return 0;
    }

    // Samples the window's pixels every few milliseconds until they have
    // not changed for kQuiet; ms receives the time of the last change.
    bool WaitForSettledPixels(Window window, Clock::time_point start, double& ms)
    {
        constexpr auto kQuiet = std::chrono::milliseconds(400);
        constexpr auto kLongest = std::chrono::seconds(30);
        std::vector<char> previous;
        Clock::time_point lastChange = Clock::now();
        for (;;) {
            std::vector<char> pixels;
            if (!ReadPixels(window, pixels))
                return false;
            Clock::time_point now = Clock::now();
            if (pixels != previous) {
                previous.swap(pixels);
                lastChange = now;
            } else if (now - lastChange >= kQuiet) {
                ms = std::chrono::duration<double, std::milli>(lastChange - start).count();
                return true;
            }
            if (now - start > kLongest)
                return false;
            usleep(4000);
        }
    }

    // What the server shows in the window's area of the root window.
    bool ReadPixels(Window window, std::vector<char>& pixels)
    {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(m_display, window, &attributes) || attributes.width <= 0)
            return false;
        int x = 0, y = 0;
        Window child;
        XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), 0, 0, &x, &y, &child);
        XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), x, y, attributes.width, attributes.height,
                                  AllPlanes, ZPixmap);
        if (!image)
            return false;
        pixels.assign(image->data, image->data + static_cast<size_t>(image->bytes_per_line) * image->height);
        XDestroyImage(image);
        return true;
    }

    Display* m_display;
};

} // namespace kestrova::bench
