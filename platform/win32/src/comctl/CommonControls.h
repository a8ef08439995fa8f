// The window classes of the common controls, each registered once when the
// program initialises the common controls (InitCommonControls).
#pragma once

namespace win32::comctl {

void RegisterTooltipClass();
void RegisterMonthCalClass();
void RegisterDateTimePickClass();

} // namespace win32::comctl
