/*
 * Wraps each web view the engine creates in a recorder that logs every call and passes it on to
 * the real view. Linking with --wrap routes view creation and release through the two __wrap
 * functions at the end. Creation returns the recorder in place of the real view and adds it to a
 * list; release finds it in that list, destroys the real view and deletes the recorder. Tests read
 * the call log with ViewCalls, the last input result with LastViewAnswer, the newest real view
 * with LastRealView and the number of live views with LiveViewCount.
 */
#include "ViewRecorder.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

// The engine's own creation and release, reached through the linker's
// --wrap of their (C++) symbols.
extern "C" wbkWebView* __real__Z16wbkCreateWebViewv();
extern "C" void __real__Z17wbkDestroyWebViewP10wbkWebView(wbkWebView* view);

namespace kestrova::test {

namespace {

// Set by Answer from the result of each mouse, context-menu, wheel or key call; it stays false
// until the first of these.
bool g_lastAnswer = false;

// vsnprintf cuts anything past 255 characters, so a long RunJS script appears in the log only in
// part.
std::string Format(const char* format, ...)
{
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    return line;
}

std::string Narrow(const wchar_t* text)
{
    std::string out;
    for (; text && *text; ++text)
        out += *text < 0x80 ? static_cast<char>(*text) : '?';
    return out;
}

// Forwards every override to m_real, logging all except GetViewDC and GlobalExec. It does not own
// m_real: the destructor leaves it alone, and the release wrapper destroys it.
class RecordingView final : public wbkWebView {
public:
    explicit RecordingView(wbkWebView* real) : m_real(real) {}
    ~RecordingView() = default;

    wbkWebView* Real() const { return m_real; }

    bool LoadFile(const wchar_t* path) override
    {
        Log(Format("LoadFile(%s)", Narrow(path).c_str()));
        return m_real->LoadFile(path);
    }
    void Resize(int width, int height) override
    {
        Log(Format("Resize(%d,%d)", width, height));
        m_real->Resize(width, height);
    }
    void Update() override
    {
        Log("Update()");
        m_real->Update();
    }
    HDC GetViewDC() override { return m_real->GetViewDC(); }
    bool MouseEvent(UINT message, int x, int y, UINT flags) override
    {
        Log(Format("MouseEvent(0x%04X,%d,%d,0x%02X)", message, x, y, flags));
        // Answer records the real view's result and returns it unchanged.
        return Answer(m_real->MouseEvent(message, x, y, flags));
    }
    bool ContextMenuEvent(int x, int y, UINT flags) override
    {
        Log(Format("ContextMenuEvent(%d,%d,0x%02X)", x, y, flags));
        return Answer(m_real->ContextMenuEvent(x, y, flags));
    }
    bool MouseWheel(int x, int y, int delta, UINT flags) override
    {
        Log(Format("MouseWheel(%d,%d,%d,0x%02X)", x, y, delta, flags));
        return Answer(m_real->MouseWheel(x, y, delta, flags));
    }
    bool KeyUp(UINT code, UINT flags, bool systemKey) override
    {
        Log(Format("KeyUp(0x%02X,0x%04X,%d)", code, flags, systemKey));
        return Answer(m_real->KeyUp(code, flags, systemKey));
    }
    bool KeyDown(UINT code, UINT flags, bool systemKey) override
    {
        Log(Format("KeyDown(0x%02X,0x%04X,%d)", code, flags, systemKey));
        return Answer(m_real->KeyDown(code, flags, systemKey));
    }
    bool KeyPress(UINT code, UINT flags, bool systemKey) override
    {
        Log(Format("KeyPress(0x%02X,0x%04X,%d)", code, flags, systemKey));
        return Answer(m_real->KeyPress(code, flags, systemKey));
    }
    void Focus() override
    {
        Log("Focus()");
        m_real->Focus();
    }
    void Unfocus() override
    {
        Log("Unfocus()");
        m_real->Unfocus();
    }
    wbkRect GetCaret() override
    {
        Log("GetCaret()");
        return m_real->GetCaret();
    }
    jsValue RunJS(const wchar_t* script) override
    {
        Log(Format("RunJS(%s)", Narrow(script).c_str()));
        return m_real->RunJS(script);
    }
    jsExecState GlobalExec() override { return m_real->GlobalExec(); }
    void SetPageCallbacks(wbkPageCallbacks* callbacks) override
    {
        Log("SetPageCallbacks()");
        m_real->SetPageCallbacks(callbacks);
    }
    void SetBufHandler(_wbkBufHandler* handler) override
    {
        Log("SetBufHandler()");
        m_real->SetBufHandler(handler);
    }

private:
    // Every recorder appends to the one shared list, so the log runs across all live views in call
    // order.
    static void Log(const std::string& call) { ViewCalls().push_back(call); }
    static bool Answer(bool answer)
    {
        g_lastAnswer = answer;
        return answer;
    }

    wbkWebView* m_real;
};

// The live recorders in creation order, so back() is the newest; a function-local static, so the
// list is ready before any view is created.
std::vector<RecordingView*>& Recorders()
{
    static std::vector<RecordingView*> recorders;
    return recorders;
}

} // namespace

std::vector<std::string>& ViewCalls()
{
    static std::vector<std::string> calls;
    return calls;
}

bool LastViewAnswer()
{
    return g_lastAnswer;
}

wbkWebView* LastRealView()
{
    // Null once every view has been released.
    return Recorders().empty() ? nullptr : Recorders().back()->Real();
}

int LiveViewCount()
{
    return static_cast<int>(Recorders().size());
}

} // namespace kestrova::test

using kestrova::test::RecordingView;
using kestrova::test::Recorders;

extern "C" wbkWebView* __wrap__Z16wbkCreateWebViewv()
{
    wbkWebView* real = __real__Z16wbkCreateWebViewv();
    if (!real)
        return nullptr;
    // The caller receives the recorder, so every later call, including the release, arrives with
    // the recorder's address. A null from the engine is returned without recording anything.
    auto* recorder = new RecordingView(real);
    Recorders().push_back(recorder);
    return recorder;
}

extern "C" void __wrap__Z17wbkDestroyWebViewP10wbkWebView(wbkWebView* view)
{
    auto& recorders = Recorders();
    // A linear search by pointer; a view found here must be one this wrapper returned.
    auto found = std::find(recorders.begin(), recorders.end(), view);
    if (found == recorders.end()) {
        // Not one of ours (or released already): the engine decides.
        __real__Z17wbkDestroyWebViewP10wbkWebView(view);
        return;
    }
    RecordingView* recorder = *found;
    // Removed from the list first, so LiveViewCount already leaves it out; the real view is
    // released before its recorder is deleted.
    recorders.erase(found);
    __real__Z17wbkDestroyWebViewP10wbkWebView(recorder->Real());
    delete recorder;
}
