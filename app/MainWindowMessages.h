// The main window's private messages. The page bridge posts them on the UI
// thread; the install worker sends them from its own thread and waits until
// the main window has handled them.
#pragma once

#include <windows.h>

// Posted by the page's "NCHitTest": move the window by (wParam, lParam),
// both signed pixel offsets, when the cursor is in the drag band.
constexpr UINT UM_DRAG_MOVE = WM_USER + 101;

// Sent by the install worker: run the page function named by wParam (wide
// text) with the argument text of lParam (wide text).
constexpr UINT UM_CALL_PAGE = WM_USER + 103;

// Posted by the page's "FeedBack": open the client page with the page number
// in wParam.
constexpr UINT UM_OPEN_CLIENT_PAGE = WM_USER + 106;

// Sent by the install worker at the end of a run: call the page's
// "NotifyFinish" with wParam, one of the codes below.
constexpr UINT UM_INSTALL_FINISHED = WM_USER + 107;

// What "NotifyFinish" tells the page.
enum InstallFinishCode : WPARAM {
    // The run has reached its end.
    kInstallRunEnded = 0,
    // The version list was rejected; nothing was started.
    kInstallListRejected = 1,
};

// Starts an install run of the version list in wParam (wide text, owned by
// the sender), as the page's "Install" does.
constexpr UINT UM_START_INSTALL = WM_USER + 1014;

static_assert(UM_DRAG_MOVE == 1125 && UM_CALL_PAGE == 1127 && UM_OPEN_CLIENT_PAGE == 1130
              && UM_INSTALL_FINISHED == 1131 && UM_START_INSTALL == 2038);
