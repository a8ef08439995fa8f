// The tooltip control of the common controls: a top-level pop-up window that
// shows the text of one tool at a time.
#pragma once

namespace win32::comctl {

// Registers "tooltips_class32" as a global class.
void RegisterTooltipClass();

} // namespace win32::comctl
