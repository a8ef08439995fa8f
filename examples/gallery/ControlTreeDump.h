// A skin window's control tree told as text, so that the same skin can be
// compared on two platforms (scripts/check-framework-under-wine.sh): the
// gallery and the sample skin program print it with --dump-tree.
//
// One line a control, depth first: "control depth class name left top right
// bottom visible enabled text", text being 1 when the control draws text of
// its own. Then, for the visible leaves that draw no text, the colours the
// window shows at their centres ("probe x y #rrggbb", client coordinates),
// read back from the window once painted: a check knows the screen shows
// the first paint when the screen has those colours there. Last "tree end".
#pragma once

#include "SkinUI/control/ControlUI.h"

#include <windows.h>

#include <string>

namespace SkinUI {

// The text as UTF-8.
std::string Utf8(const CSkinString& text);

// Prints the tree under root, then the probes read from hWnd, then
// "tree end", and flushes the standard output.
void DumpControlTree(HWND hWnd, CControlUI* root);

} // namespace SkinUI
