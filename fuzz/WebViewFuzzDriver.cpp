/*
 * Writes a fixed HTML page with a style sheet and a script, loads it into a web view under a test
 * clock, and spends each input as up to 200 operations on that view. Each operation's byte modulo
 * 24 yields one of two things. Ops 0..16 give a JavaScript statement from Statement, built from
 * Input's bytes and run through RunJS. Higher ops give an input event, resize, focus change, clock
 * step or update. Statements reach elements through the page's E function and handlers through its
 * H array, so generated code and page script share those names. The clock starts at a fixed value
 * and moves only as the input says.
 */
#include "WebViewFuzzDriver.h"

#include <layer/DebugOutput.h>
#include <layer/PathMapping.h>
#include <wbk.h>
#include <wbk_testing.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace wbkfuzz {

namespace {

// E(k) picks element k modulo the count of all elements. H holds twelve handlers that remove
// listeners, rewrite the tree, throw or start timers from inside events, and T keeps timer ids for
// later clearing.
const char* const kPage = R"HTML(<!DOCTYPE html>
<html><head><title>fuzz</title><style>
body { margin: 4px; font: 14px sans-serif; }
.a { color: #c00; } .b { background: #0c0; border: 2px dashed #00c; }
.a + .b { float: left; } .a ~ p { display: none; }
#box { position: absolute; left: 100px; top: 20px; width: 80px; height: 40px; overflow: hidden;
       border-radius: 6px; border: 1px solid #333; }
#box:hover { background: #eee; } li:active { color: #fff; }
p::before { content: "> "; } td { border: 1px solid #999; padding: 2px; }
ul li { list-style-type: square; } ol { list-style-type: decimal; }
</style></head><body>
<div id="box" class="a">box <span>inner</span><img src="missing.png" width="10" height="10"></div>
<p class="b">para <b>bold</b> <i>it</i> 安装</p>
<ul><li>one</li><li class="a">two</li></ul><ol><li>x</li></ol>
<table><tr><td>1</td><td>2</td></tr><tr><td colspan="2">3</td></tr></table>
<a href="x.html">link</a><br><span class="b">tail</span>
<script>
var T = [];
var count = 0;
function E(k) {
  var all = document.querySelectorAll('*');
  return all.length ? all[k % all.length] : document.documentElement;
}
var H = [
  function (e) { count++; },
  function (e) { this.removeEventListener(e.type, H[0]); this.removeEventListener(e.type, H[1]); },
  function (e) { e.stopPropagation(); },
  function (e) { e.preventDefault(); this.className += ' b'; },
  function (e) { if (this.parentNode) this.parentNode.innerHTML = '<b>gone</b>'; },
  function (e) { E(7).addEventListener(e.type, H[0]); E(3).addEventListener(e.type, H[4]); },
  function (e) { document.body.textContent = e.type; },
  function (e) { T.push(setTimeout(H[0], 1)); },
  function (e) { this.style.display = 'none'; },
  function (e) { throw new Error('handler'); },
  function (e) { E(count).classList.toggle('a'); e.stopImmediatePropagation(); },
  function (e) { clearTimeout(T[T.length - 1]); T.push(setInterval(H[6], 3)); },
];
</script></body></html>)HTML";

const char* const kAttributes[] = {"id", "class", "style", "title", "data-x", "src", "width", "colspan", "href"};
const char* const kProperties[] = {"color", "backgroundColor", "display", "width", "height", "position", "left",
                                   "top", "border", "fontSize", "float", "overflow", "visibility", "margin",
                                   "padding", "listStyleType", "borderRadius", "whiteSpace", "lineHeight"};
const char* const kTypes[] = {"click", "mousedown", "mouseup", "mousemove", "mouseover", "mouseout",
                              "keydown", "keyup", "keypress", "contextmenu", "wheel", "load"};
const char* const kHandlerCode[] = {"count++", "return false", "this.textContent = event.type",
                                    "event.stopPropagation()", "document.body.innerHTML = '<i>x</i>'",
                                    "undefinedName()", "this.setAttribute('onclick', 'count--')"};
const UINT kMouseMessages[] = {WM_MOUSEMOVE,   WM_LBUTTONDOWN, WM_LBUTTONUP,     WM_RBUTTONDOWN, WM_RBUTTONUP,
                               WM_MBUTTONDOWN, WM_MBUTTONUP,   WM_LBUTTONDBLCLK, WM_MOUSELEAVE};

// Byte modulo the table's length, so any byte picks a valid entry.
template <size_t N>
const char* Pick(const char* const (&table)[N], uint8_t byte)
{
    return table[byte % N];
}

class Input {
public:
    Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    bool More() const { return m_at < m_size; }
    uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }

    // A JavaScript string literal of up to 64 characters: printable
    // ASCII as it is, quotes and backslashes escaped, control bytes as \x,
    // and bytes from 0x80 as Chinese characters.
    std::string Text()
    {
        size_t length = Byte() % 65;
        std::string out = "'";
        char escape[16];
        for (size_t i = 0; i < length && More(); ++i) {
            uint8_t c = Byte();
            if (c == '\'' || c == '\\') {
                out.push_back('\\');
                out.push_back(static_cast<char>(c));
            } else if (c < 0x20 || c == 0x7F) {
                std::snprintf(escape, sizeof escape, "\\x%02x", c);
                out += escape;
            } else if (c >= 0x80) {
                std::snprintf(escape, sizeof escape, "\\u%04x", 0x4E00 + (c & 0x7F));
                out += escape;
            } else {
                out.push_back(static_cast<char>(c));
            }
        }
        return out + "'";
    }

    // Calls the page's E, which reduces the byte modulo the element count, so every index 0..255
    // names an element.
    std::string Element() { return "E(" + std::to_string(Byte()) + ")"; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

// The statement for one DOM operation, or empty for an input operation.
std::string Statement(Input& in, uint8_t op)
{
    // Ops 0..16 give statements; op 17 and above return empty and are handled in RunInput.
    switch (op) {
    case 0:
        return in.Element() + ".setAttribute('" + Pick(kAttributes, in.Byte()) + "', " + in.Text() + ")";
    case 1:
        return in.Element() + ".className = " + in.Text();
    case 2: {
        static const char* const kMethods[] = {"add", "remove", "toggle", "contains"};
        return in.Element() + ".classList." + Pick(kMethods, in.Byte()) + "(" + in.Text() + ")";
    }
    case 3:
        return in.Element() + ".style." + Pick(kProperties, in.Byte()) + " = " + in.Text();
    case 4:
        return in.Element() + ".textContent = " + in.Text();
    case 5:
        return in.Element() + ".innerHTML = " + in.Text();
    case 6:
        return in.Element() + ".querySelectorAll(" + in.Text() + ").length + (document.querySelector("
               + in.Text() + ") || 0)";
    case 7:
        return in.Element() + ".addEventListener('" + Pick(kTypes, in.Byte()) + "', H["
               + std::to_string(in.Byte() % 12) + "])";
    case 8:
        return in.Element() + ".removeEventListener('" + Pick(kTypes, in.Byte()) + "', H["
               + std::to_string(in.Byte() % 12) + "])";
    case 9:
        // The index runs 0..12, one past H's twelve entries; the undefined entry becomes null
        // through ||, which clears the handler.
        return in.Element() + ".on" + Pick(kTypes, in.Byte()) + " = H[" + std::to_string(in.Byte() % 13)
               + "] || null";
    case 10:
        return std::string("T.push(") + (in.Byte() & 1 ? "setInterval" : "setTimeout") + "(H["
               + std::to_string(in.Byte() % 12) + "], " + std::to_string(in.Byte() % 40) + "))";
    case 11:
        // T.length || 1 keeps the modulo nonzero when no timer was started; T[0] is then
        // undefined.
        return "clearTimeout(T[" + std::to_string(in.Byte()) + " % (T.length || 1)])";
    case 12:
        return in.Element() + ".removeAttribute('" + Pick(kAttributes, in.Byte()) + "')";
    case 13:
        return in.Element() + ".setAttribute('on" + std::string(Pick(kTypes, in.Byte())) + "', '"
               + Pick(kHandlerCode, in.Byte()) + "')";
    case 14:
        return in.Element() + ".style.cssText = " + in.Text();
    case 15:
        return in.Element() + ".setAttribute(" + in.Text() + ", 1)";
    case 16:
        return "[" + in.Element() + ".textContent, " + in.Element() + ".innerHTML, " + in.Element()
               + ".children.length, " + in.Element() + ".getBoundingClientRect().width].join()";
    default:
        return {};
    }
}

std::wstring Widen(const std::string& text)
{
    // UTF-8 never yields more UTF-16 units than it has bytes, so size plus one holds the result
    // and its terminator.
    std::wstring wide(text.size() + 1, L'\0');
    int count = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
    // count includes the terminator because the input length is -1; a failure gives 0 and an empty
    // result.
    wide.resize(count > 0 ? static_cast<size_t>(count - 1) : 0);
    return wide;
}

const std::wstring& PagePath()
{
    // Written once per process, with the process id in the name so that concurrent processes do
    // not share the file, then mapped by UnmapLinuxPath into the path the view loads.
    static const std::wstring path = [] {
        std::string file = (std::filesystem::temp_directory_path()
                            / ("wbk_fuzz_page_" + std::to_string(getpid()) + ".html"))
                               .string();
        std::ofstream(file, std::ios::binary) << kPage;
        return Widen(win32::UnmapLinuxPath(file));
    }();
    return path;
}

} // namespace

void RunInput(const uint8_t* data, size_t size)
{
    wbkInit();
    // Every input starts from the same clock value.
    uint64_t now = 1000000;
    wbkSetClockForTesting(now);
    wbkWebView* view = wbkCreateWebView();
    if (!view)
        return;
    view->Resize(320, 200);
    view->LoadFile(PagePath().c_str());
    view->Update();
    Input in(data, size);
    // WBK_FUZZ_TRACE=1 writes each generated statement to stderr.
    static const bool trace = std::getenv("WBK_FUZZ_TRACE") != nullptr;
    for (int steps = 0; in.More() && steps < 200; ++steps) {
        // op 17..23 yields an empty statement and falls through to the switch below.
        uint8_t op = in.Byte() % 24;
        std::string statement = Statement(in, op);
        if (!statement.empty()) {
            if (trace)
                std::fprintf(stderr, "%s\n", statement.c_str());
            view->RunJS(Widen(statement).c_str());
            continue;
        }
        switch (op) {
        case 17:
            // Coordinates byte * 2 - 60 span -60..450; the fourth byte goes to MouseEvent as it
            // is.
            view->MouseEvent(kMouseMessages[in.Byte() % 9], in.Byte() * 2 - 60, in.Byte() * 2 - 60, in.Byte());
            break;
        case 18: {
            uint8_t kind = in.Byte() % 3;
            UINT code = in.Byte();
            // WBK_REPEAT is set from the low bit of one byte.
            UINT flags = (in.Byte() & 1) ? static_cast<UINT>(WBK_REPEAT) : 0u;
            if (kind == 0)
                view->KeyDown(code, flags, false);
            else if (kind == 1)
                view->KeyUp(code, flags, false);
            else
                view->KeyPress(code, flags, false);
            break;
        }
        case 19:
            // The clock advances by 0..255 per step and never goes back.
            now += in.Byte();
            wbkSetClockForTesting(now);
            view->Update();
            break;
        case 20:
            // Width and height run 0..510, zero included.
            view->Resize(in.Byte() * 2, in.Byte() * 2);
            break;
        case 21:
            // byte - 1 gives -1..254; the wheel delta (byte - 128) * 8 spans -1024..1016.
            view->ContextMenuEvent(in.Byte() - 1, in.Byte() - 1, 0);
            view->MouseWheel(in.Byte(), in.Byte(), (in.Byte() - 128) * 8, 0);
            break;
        case 22:
            if (in.Byte() & 1)
                view->Focus();
            else
                view->Unfocus();
            break;
        // Op 23 only updates.
        default:
            view->Update();
            break;
        }
    }
    // One last step of 100 after the loop, then a final update before the view is destroyed.
    now += 100;
    wbkSetClockForTesting(now);
    view->Update();
    wbkDestroyWebView(view);
    // nullopt removes the clock value set for testing.
    wbkSetClockForTesting(std::nullopt);
    // The page's error messages would pile up in the debugger output.
    win32::TakeDebugOutput();
}

} // namespace wbkfuzz
