// What the tests of the built tool on an X server share: an Xvfb of the
// test's own that can be stopped and started again, the tool's folder as it
// is deployed, and a look at the server from a connection of the test's own
// that finds the tool's window as a person sees it (mapped on the root).
// Header-only.
#pragma once

#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kestrova::test {

// An Xvfb of the test's own. Xvfb picks a free display number and tells it.
class XServer {
public:
    ~XServer() { Stop(); }

    // Starts a server with one screen of the given size ("1024x768x24").
    bool Start(const std::string& screen)
    {
        const std::string xvfb = FindProgram("Xvfb");
        if (xvfb.empty())
            return false;
        m_process = std::make_unique<ChildProcess>();
        if (!m_process->Start({ xvfb, "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp" }, {}, 3))
            return false;
        const std::string number = m_process->ReadLine(20);
        if (number.empty())
            return false;
        m_name = ":" + number;
        return true;
    }

    // Ends the server (SIGTERM: it removes its socket, as when a session
    // ends) and waits for it.
    void Stop() { m_process.reset(); }

    const std::string& Name() const { return m_name; }

private:
    std::unique_ptr<ChildProcess> m_process;
    std::string m_name;
};

// The tool's folder as deployed: the executable with its skin and page.
class ToolFolder {
public:
    ToolFolder()
    {
        for (const char* part : { "Kestrova", "skin", "tpl" })
            std::filesystem::copy(std::string(KESTROVA_TOOL_DIR) + "/" + part, m_folder.File(part),
                                  std::filesystem::copy_options::recursive);
    }

    // The command that starts the tool from its folder with the given
    // environment entries, which replace the test's own ("NAME=value"; the
    // shell would let the test's own win).
    std::vector<std::string> Command(const std::vector<std::string>& env) const
    {
        std::string command = "cd '" + m_folder.Path() + "' && exec env";
        for (const std::string& entry : env)
            command += " '" + entry + "'";
        return { "/bin/sh", "-c", command + " ./Kestrova" };
    }

private:
    TempDir m_folder { "tool" };
};

// A window on the root as the X server has it.
struct MappedWindow {
    ::Window xid = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// A connection of the test's own to a display, to look at what it shows.
class XLook {
public:
    explicit XLook(const std::string& display) : m_display(XOpenDisplay(display.c_str())) {}
    ~XLook()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    XLook(const XLook&) = delete;
    XLook& operator=(const XLook&) = delete;

    bool Connected() const { return m_display != nullptr; }
    Display* Get() const { return m_display; }

    // The viewable top-level window of the process, with its place on the
    // root; none while it has not mapped one.
    std::optional<MappedWindow> WindowOf(pid_t pid)
    {
        const Atom pidAtom = XInternAtom(m_display, "_NET_WM_PID", False);
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        std::optional<MappedWindow> found;
        if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count))
            return found;
        for (unsigned i = 0; i < count && !found; ++i) {
            if (Cardinal(children[i], pidAtom) != pid)
                continue;
            XWindowAttributes attributes {};
            if (!XGetWindowAttributes(m_display, children[i], &attributes) || attributes.map_state != IsViewable)
                continue;
            found = MappedWindow { children[i], attributes.x, attributes.y, attributes.width, attributes.height };
        }
        if (children)
            XFree(children);
        return found;
    }

private:
    long Cardinal(::Window window, Atom property)
    {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        long value = -1;
        if (XGetWindowProperty(m_display, window, property, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                               &data) == Success && data) {
            if (format == 32 && items == 1)
                value = reinterpret_cast<long*>(data)[0];
            XFree(data);
        }
        return value;
    }

    Display* m_display;
};

} // namespace kestrova::test
