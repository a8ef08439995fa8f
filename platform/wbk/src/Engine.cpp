// The engine's entry points: start and stop, views, and the functions bound
// into every page.
#include "EngineClock.h"
#include "FontCache.h"
#include "FunctionBindings.h"
#include "ScriptCache.h"
#include "ScriptContext.h"
#include "WebView.h"

#include <wbk.h>
#include <wbk_testing.h>

#include <algorithm>
#include <vector>

namespace {

// Set by wbkInit and cleared by wbkShutdown; only wbkCreateWebView checks it.
bool g_started = false;
bool g_failViewsForTesting = false;

// A function-local static list of the views created and not yet destroyed. jsBindFunction installs
// each new binding into every one of them.
std::vector<wbk::WebView*>& LiveViews()
{
    static std::vector<wbk::WebView*> views;
    return views;
}

} // namespace

void wbkInit()
{
    g_started = true;
}

void wbkShutdown()
{
    g_started = false;
    // Shutdown clears the bindings and caches but does not destroy any live view.
    wbk::FunctionBindings::Clear();
    // Views still alive keep the fonts they use.
    wbk::FontCache::Clear();
    wbk::ScriptCache::Clear();
}

wbkWebView* wbkCreateWebView()
{
    if (!g_started) {
        wbk::ScriptContext::WriteDebugLine("wbk: wbkCreateWebView before wbkInit");
        return nullptr;
    }
    if (g_failViewsForTesting)
        return nullptr;
    wbk::WebView* view = wbk::WebView::Create();
    // A failed Create leaves the list unchanged.
    if (view)
        LiveViews().push_back(view);
    return view;
}

void wbkDestroyWebView(wbkWebView* view)
{
    if (!view)
        return;
    auto* webView = static_cast<wbk::WebView*>(view);
    auto& views = LiveViews();
    // A pointer that is not in the list is ignored, so destroying the same view twice releases it
    // only once.
    auto found = std::find(views.begin(), views.end(), webView);
    if (found == views.end())
        return;
    views.erase(found);
    webView->Release();
}

void jsBindFunction(const char* name, jsNativeFunction function, unsigned int argCount)
{
    int index = wbk::FunctionBindings::Add(name, function, argCount);
    // A negative index means Add refused the binding; nothing is installed.
    if (index < 0)
        return;
    for (wbk::WebView* view : LiveViews())
        view->InstallBinding(index);
}

jsValue jsArg(jsExecState es, int index)
{
    // A null state, or one without a context, yields 0.
    return es && es->context ? es->context->Arg(index) : 0;
}

int jsToInt(jsExecState es, jsValue value)
{
    return es && es->context ? es->context->ToInt(value) : 0;
}

const wchar_t* jsToStringW(jsExecState es, jsValue value)
{
    // Returns an empty wide literal with static storage.
    if (!es || !es->context)
        return L"";
    return es->context->ToStringW(value);
}

std::wstring jsToWString(jsExecState es, jsValue value)
{
    if (!es || !es->context)
        return {};
    return es->context->ToWString(value);
}

jsValue jsTrue()
{
    return wbk::ScriptContext::True();
}

void wbkSetClockForTesting(std::optional<uint64_t> milliseconds)
{
    wbk::EngineClock::SetOverride(milliseconds);
}

void wbkSetScriptTimeLimitForTesting(std::optional<uint32_t> milliseconds)
{
    wbk::ScriptContext::SetTimeLimitForTesting(milliseconds);
}

void wbkRepaintWholeOnScrollForTesting(bool whole)
{
    wbk::WebView::SetRepaintWholeOnScroll(whole);
}

void wbkDrawEveryElementForTesting(bool every)
{
    wbk::WebView::SetDrawEveryElement(every);
}

void wbkFailViewCreationForTesting(bool fail)
{
    g_failViewsForTesting = fail;
}
