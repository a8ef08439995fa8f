// For the start-up benchmark: a program's first frame as a person sees it on
// an X server, measured from outside, the same way for any program. The
// watcher listens on the root window for the first top-level window the
// program maps, then reads that window's pixels from the server again and
// again until they have stopped changing: the first frame is the moment of
// the last change, counted from the program's start.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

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
        std::vector<std::string> variables = environment;
        for (char** variable = environ; *variable; ++variable)
            variables.push_back(*variable);
        std::vector<char*> envp;
        for (std::string& variable : variables)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        std::vector<std::string> arguments = argv;
        std::vector<char*> args;
        for (std::string& argument : arguments)
            args.push_back(argument.data());
        args.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (!folder.empty())
            posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        pid_t pid = 0;
        Clock::time_point start = Clock::now();
        int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (failed)
            return false;

        Window window = WaitForMap(start + std::chrono::seconds(60));
        bool settled = window && WaitForSettledPixels(window, start, ms);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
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
