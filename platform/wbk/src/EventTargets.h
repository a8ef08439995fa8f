// Listeners and the delivery of events. Elements, the document and the
// window are event targets: each keeps its listeners in a hidden list.
// An event goes to its target, then bubbles through the target's ancestors
// to the document and the window; at each step the target's on... handler
// (a function property, or else the code of an on... attribute) runs
// before its listeners.
#pragma once

#include <duktape.h>
#include <litehtml/litehtml.h>

#include <string>
#include <vector>

namespace wbk {

class ScriptContext;

struct PageEvent {
    std::string type;
    // An event that does not bubble reaches its target alone.
    bool bubbles = true;
    // Mouse events.
    bool isMouse = false;
    int clientX = 0;
    int clientY = 0;
    int button = 0;
    int buttons = 0;
    bool ctrlKey = false;
    bool shiftKey = false;
    // Key events.
    bool isKey = false;
    int keyCode = 0;
    int charCode = 0;
    bool repeat = false;
    // Wheel events.
    bool isWheel = false;
    int wheelDelta = 0;
    // The element the pointer comes from or goes to (mouseover, mouseout).
    litehtml::element::ptr relatedTarget;
};

struct DispatchResult {
    bool delivered = false; // some handler or listener ran
    bool prevented = false; // one of them called preventDefault
};

class EventTargets {
public:
    // Gives the prototype at protoIdx, the document and the window their
    // listener methods, and makes the event prototype.
    static void Install(duk_context* ctx, duk_idx_t protoIdx);
    static void AddListenerMethods(duk_context* ctx, duk_idx_t objIdx);

    // Delivers an event to target (and, bubbling, up to the window). With no
    // target it goes to the window only.
    static DispatchResult Dispatch(ScriptContext& script, const litehtml::element::ptr& target,
                                   const PageEvent& event);

    // Delivers an event that does not bubble to the window alone (load,
    // focus, blur) or to the document and the window (DOMContentLoaded).
    static DispatchResult DispatchToDocument(ScriptContext& script, const PageEvent& event, bool documentToo);
};

} // namespace wbk
