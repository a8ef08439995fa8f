// Hooks for tests only: they let a test decide what the engine's clock
// says and whether a view can be made.
#pragma once

#include <cstdint>
#include <optional>

// Freezes the clock timers run by at a moment (milliseconds of the tick
// count), or with nullopt lets it follow the system again.
void wbkSetClockForTesting(std::optional<uint64_t> milliseconds);

// Sets how long one run of page code may take before it is stopped (five
// seconds), or with nullopt restores it.
void wbkSetScriptTimeLimitForTesting(std::optional<uint32_t> milliseconds);

// While set, a scroll of the document repaints the whole viewport instead
// of moving the pixels already painted: the picture a scroll must equal,
// and the cost a scroll saves.
void wbkRepaintWholeOnScrollForTesting(bool whole);

// While set, drawing and finding what is under a point hand the layout
// engine the whole document, as it walks it unaided, instead of only the
// elements that reach the area or the point: the picture and the targets
// the engine's own choice must equal.
void wbkDrawEveryElementForTesting(bool every);

// While set, wbkCreateWebView fails as if the view's bitmap could not be
// made.
void wbkFailViewCreationForTesting(bool fail);
