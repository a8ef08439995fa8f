// The engine's own style sheet, applied under every page's: how each HTML
// element shows when the page says nothing about it.
#pragma once

#include <litehtml/litehtml.h>

namespace wbk {

extern const char* const kMasterStyleSheet;

// The layout context of every view: the engine's sheet, parsed once.
litehtml::context& MasterContext();

} // namespace wbk
