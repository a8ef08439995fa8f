// A view of the engine under test: made after wbkInit, sized, loading
// pages from the pages/ folder beside the tests or from text, updated on
// demand, and read back pixel by pixel.
#pragma once

#include <wbk.h>

#include "support/TempDir.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kestrova::test {

struct Area {
    int x, y, w, h;
    bool operator==(const Area&) const = default;
};

// Records what the view reports after each update.
class AreaRecorder : public _wbkBufHandler {
public:
    void OnViewAreaChanged(HDC hdc, int x, int y, int cx, int cy) override;
    std::vector<Area> areas;
    HDC lastDc = nullptr;
};

class PageView {
public:
    explicit PageView(int width = 400, int height = 300);
    ~PageView();
    PageView(const PageView&) = delete;
    PageView& operator=(const PageView&) = delete;

    wbkWebView* operator->() const { return m_view; }
    wbkWebView* View() const { return m_view; }

    // Loads tests/platform/wbk/pages/<name>.
    bool LoadTestPage(const std::string& name);
    // Writes the HTML into a temporary folder (with any files it names
    // from pages/ copied beside it) and loads it.
    bool LoadHtml(const std::string& html);

    // Runs Update and returns the areas it reported.
    std::vector<Area> Update();

    // RunJS, with the result as UTF-8 text.
    std::string Run(const std::string& script);

    // The pixel at (x, y) as 0xRRGGBB.
    uint32_t Pixel(int x, int y) const;
    // How many pixels of the area differ from the colour.
    int CountNot(const Area& area, uint32_t rgb) const;
    // Writes the picture as a PNG (Linux path), for a person to look at.
    bool SavePng(const std::string& path) const;
    // The area of an element (by id), from getBoundingClientRect.
    Area BoxOf(const std::string& id);

    // The view's temporary folder (Linux path).
    const std::string& TempFolder() const { return m_temp.Path(); }

    AreaRecorder recorder;

private:
    wbkWebView* m_view = nullptr;
    TempDir m_temp{"wbk_page"};
};

// The Windows path of a Linux path.
std::wstring WindowsPathOf(const std::string& linuxPath);

} // namespace kestrova::test
