/*
 * Wraps one engine view for tests. The constructor initialises the engine, creates and sizes the
 * view, and installs an AreaRecorder as its buffer handler, so each area the view reports during
 * Update lands in recorder.areas. Pages load from a Windows wide path converted from a Linux path:
 * either a file in the source tree's pages folder or a page.html written into the view's temporary
 * folder. Run converts UTF-8 to UTF-16 and back. Pixel reads the bitmap selected into the view's
 * device context, and CountNot and BoxOf are built on Run and Pixel.
 */
#include "PageView.h"

#include <layer/PathMapping.h>
#include <layer/SurfaceDump.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace kestrova::test {

namespace {

std::string PagesFolder()
{
    // The folder comes from the build-time KESTROVA_SOURCE_DIR macro, so it does not depend on the
    // working directory.
    return std::string(KESTROVA_SOURCE_DIR) + "/tests/platform/wbk/pages";
}

std::string Narrow(const std::wstring& text)
{
    // Four bytes per UTF-16 unit plus one for the terminator is enough room. Passing -1 as the
    // length makes the count include the terminator, so count - 1 is the text length. A failed
    // conversion returns 0 and gives an empty string.
    std::string out(text.size() * 4 + 1, '\0');
    int count =
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), static_cast<int>(out.size()), nullptr, nullptr);
    out.resize(count > 0 ? static_cast<size_t>(count - 1) : 0);
    return out;
}

} // namespace

void AreaRecorder::OnViewAreaChanged(HDC hdc, int x, int y, int cx, int cy)
{
    lastDc = hdc;
    // Areas accumulate until Update clears them, while lastDc keeps only the most recent report's
    // DC.
    areas.push_back({x, y, cx, cy});
}

std::wstring WindowsPathOf(const std::string& linuxPath)
{
    std::string windows = win32::UnmapLinuxPath(linuxPath);
    // Each UTF-8 byte yields at most one UTF-16 unit, so size + 1 covers the terminator. As in
    // Narrow, count - 1 drops it, and a failure gives an empty path.
    std::wstring wide(windows.size() + 1, L'\0');
    int count = MultiByteToWideChar(CP_UTF8, 0, windows.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
    wide.resize(count > 0 ? static_cast<size_t>(count - 1) : 0);
    return wide;
}

PageView::PageView(int width, int height)
{
    wbkInit();
    m_view = wbkCreateWebView();
    // If creation fails, m_view stays null and every later method would dereference it, which is
    // why the fixtures check View() first.
    if (!m_view)
        return;
    m_view->SetBufHandler(&recorder);
    m_view->Resize(width, height);
}

PageView::~PageView()
{
    if (m_view)
        wbkDestroyWebView(m_view);
}

bool PageView::LoadTestPage(const std::string& name)
{
    return m_view->LoadFile(WindowsPathOf(PagesFolder() + "/" + name).c_str());
}

bool PageView::LoadHtml(const std::string& html)
{
    // Any file in pages/ whose name occurs anywhere in the HTML, even inside a script string, is
    // copied beside the page, overwriting an earlier copy.
    for (const auto& entry : std::filesystem::directory_iterator(PagesFolder())) {
        std::string file = entry.path().filename().string();
        if (html.find(file) != std::string::npos)
            std::filesystem::copy_file(entry.path(), TempFolder() + "/" + file,
                                       std::filesystem::copy_options::overwrite_existing);
    }
    // The name is always page.html, so each load replaces the previous page, and script errors are
    // reported against page.html.
    std::string path = TempFolder() + "/page.html";
    WriteFileBytes(path, html);
    return m_view->LoadFile(WindowsPathOf(path).c_str());
}

std::vector<Area> PageView::Update()
{
    // Clearing first makes the returned list hold only what this one Update reported.
    recorder.areas.clear();
    m_view->Update();
    return recorder.areas;
}

std::string PageView::Run(const std::string& script)
{
    std::wstring wide(script.size() + 1, L'\0');
    int count = MultiByteToWideChar(CP_UTF8, 0, script.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
    wide.resize(count > 0 ? static_cast<size_t>(count - 1) : 0);
    jsValue value = m_view->RunJS(wide.c_str());
    return Narrow(jsToWString(m_view->GlobalExec(), value));
}

uint32_t PageView::Pixel(int x, int y) const
{
    // GetObjectW fills a whole DIBSECTION only for a DIB section, so a shorter result means there
    // is no pixel memory to read. 0xDEADBEEF is above 0xFFFFFF, so it never equals a colour read
    // here.
    HBITMAP bitmap = static_cast<HBITMAP>(GetCurrentObject(m_view->GetViewDC(), OBJ_BITMAP));
    DIBSECTION section = {};
    if (GetObjectW(bitmap, sizeof section, &section) != sizeof section)
        return 0xDEADBEEF;
    if (x < 0 || y < 0 || x >= section.dsBm.bmWidth || y >= section.dsBm.bmHeight)
        return 0xDEADBEEF;
    // Rows lie bmWidthBytes apart and pixels are four bytes each, stored blue, green, red. For
    // example, bytes CC 66 33 read back as 0x3366CC, and the fourth byte is ignored.
    auto* row = static_cast<const uint8_t*>(section.dsBm.bmBits) + static_cast<size_t>(y) * section.dsBm.bmWidthBytes;
    const uint8_t* p = row + x * 4;
    return static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
}

int PageView::CountNot(const Area& area, uint32_t rgb) const
{
    int count = 0;
    // Walks the half-open ranges [x, x+w) and [y, y+h), so a zero width or height counts nothing.
    // Pixels outside the bitmap always count as differing.
    for (int y = area.y; y < area.y + area.h; ++y) {
        for (int x = area.x; x < area.x + area.w; ++x)
            count += Pixel(x, y) != rgb;
    }
    return count;
}

bool PageView::SavePng(const std::string& path) const
{
    return win32::WriteDcPng(m_view->GetViewDC(), path, true);
}

Area PageView::BoxOf(const std::string& id)
{
    std::string text = Run("(function(){var r=document.getElementById('" + id
                           + "').getBoundingClientRect();return r.left+' '+r.top+' '+r.width+' '+r.height;})()");
    Area area{};
    // The script returns left, top, width and height separated by spaces. If four integers don't
    // parse, the failure is recorded without stopping the test, and fields not read stay zero.
    if (std::sscanf(text.c_str(), "%d %d %d %d", &area.x, &area.y, &area.w, &area.h) != 4)
        ADD_FAILURE() << "no box for " << id << ": " << text;
    return area;
}

} // namespace kestrova::test
