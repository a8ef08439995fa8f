// The contract between the page and the tool: the six functions the tool
// binds into the page's script environment. Each runs on the UI thread,
// inside the engine's script call, and either acts at once (an install run
// starts on a thread of its own) or posts or sends a message to the main
// window. Each returns the engine's true value, whatever happened.
//
//   NCHitTest(x, y)  a drag step at the mouse position (client coordinates)
//   NCHitEnd()       the drag is over
//   CloseWnd()       closes the main window before the script goes on
//   FeedBack(n)      opens page n of the statistics server's client page
//   Uninstall()      the uninstall workflow
//   Install(list)    records the request, then starts an install run
//
// The page defines the two functions the tool calls: initProgress(object)
// and NotifyFinish(code).
#pragma once

#include <windows.h>

// The screen point of the last drag step; (0, 0) while no drag is under way.
// Used on the UI thread only.
extern POINT DragAnchor;

// Binds the six functions, in the order above. Must precede loading the page.
void BindPageFunctions();

// The drag step of "NCHitTest": the first step of a drag only sets the
// anchor; each further one posts a move by the difference to the last step.
void DragStep(int x, int y);

// The value held at the ends of int's range: offsets and positions derived
// from what the page passes never overflow.
int ClampToInt(long long value);
