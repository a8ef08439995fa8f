#include "app/PageBridge.h"

#include "app/MainWindowMessages.h"
#include "app/ProcessCtrl.h"
#include "app/ToolState.h"
#include "app/UninstallWorkflow.h"

#include "services/EventStates.h"
#include "services/ToolLogReporter.h"

#include <wbk.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

POINT DragAnchor = { 0, 0 };

namespace {

jsValue JsNCHitTest(jsExecState es)
{
    DragStep(jsToInt(es, jsArg(es, 0)), jsToInt(es, jsArg(es, 1)));
    return jsTrue();
}

jsValue JsNCHitEnd(jsExecState)
{
    DragAnchor = { 0, 0 };
    return jsTrue();
}

jsValue JsCloseWnd(jsExecState)
{
    // Sent, not posted: the close event is recorded and the quit message
    // posted before the page's script goes on. The page has asked the user
    // already when the close would cut a run short.
    CloseRequestedByPage.store(true);
    SendToMainWindow(WM_CLOSE, 0, 0);
    CloseRequestedByPage.store(false);
    return jsTrue();
}

jsValue JsFeedBack(jsExecState es)
{
    int page = jsToInt(es, jsArg(es, 0));
    PostToMainWindow(UM_OPEN_CLIENT_PAGE, static_cast<WPARAM>(static_cast<INT_PTR>(page)), 0);
    return jsTrue();
}

jsValue JsUninstall(jsExecState)
{
    RunUninstall();
    return jsTrue();
}

jsValue JsInstall(jsExecState es)
{
    std::wstring versionList = jsToWString(es, jsArg(es, 0));
    // The request is recorded before anything can fail.
    RecordEvent(kEventUserRequest, kRequestInstall, "");
    ProcessCtrl::GetInstance().StartInstall(versionList);
    return jsTrue();
}

} // namespace

void BindPageFunctions()
{
    jsBindFunction("NCHitTest", &JsNCHitTest, 2);
    jsBindFunction("NCHitEnd", &JsNCHitEnd, 0);
    jsBindFunction("CloseWnd", &JsCloseWnd, 0);
    jsBindFunction("FeedBack", &JsFeedBack, 1);
    jsBindFunction("Uninstall", &JsUninstall, 0);
    jsBindFunction("Install", &JsInstall, 1);
}

int ClampToInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

void DragStep(int x, int y)
{
    // Only differences between successive points are used, so an offset
    // between the page's and the window's coordinates cancels out.
    POINT point = { x, y };
    ClientToScreen(MainWindowHandle.load(), &point);
    // The page begins a drag only in its title band; from there the window
    // follows every step until the button is released, wherever the pointer
    // has gone, as Windows' move loop does.
    if (DragAnchor.x == 0 && DragAnchor.y == 0) {
        DragAnchor = point;
        return;
    }
    // The page passes any number: the offsets stop at the ends of the range.
    int dx = ClampToInt(static_cast<long long>(point.x) - DragAnchor.x);
    int dy = ClampToInt(static_cast<long long>(point.y) - DragAnchor.y);
    char line[64];
    std::snprintf(line, sizeof line, "offset_x: %d offset_y : %d \n", dx, dy);
    OutputDebugStringA(line);
    PostToMainWindow(UM_DRAG_MOVE, static_cast<WPARAM>(static_cast<INT_PTR>(dx)), static_cast<LPARAM>(dy));
    DragAnchor = point;
}
