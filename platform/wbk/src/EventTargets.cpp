/*
 * Implements listeners and event delivery on a Duktape context. Install gives the element
 * prototype and the global object addEventListener and removeEventListener. It also stores in the
 * global stash an event prototype carrying preventDefault and the stop methods. Dispatch fixes the
 * path of html_tag ancestors. RunDispatch then runs DispatchUnprotected under duk_safe_call as one
 * timed run. That function builds the event object and has DeliverAt serve each path element, then
 * the document, then the window. Listener lists live in a hidden array on each target, and the
 * stop state lives in a hidden property on the event object.
 */
#include "EventTargets.h"

#include "BindingSupport.h"
#include "DocumentBindings.h"
#include "NodeWrappers.h"
#include "PageHost.h"
#include "ScriptContext.h"

#include <cstring>

namespace wbk {

namespace {

// Hidden-symbol keys are not reachable by page script as ordinary properties.
const char* kListenersKey = DUK_HIDDEN_SYMBOL("listeners");
const char* kEventPrototypeKey = DUK_HIDDEN_SYMBOL("EventPrototype");
const char* kStoppedKey = DUK_HIDDEN_SYMBOL("stopped");
const char* kHandlerSourceKey = DUK_HIDDEN_SYMBOL("handlerSource");
const char* kHandlerKey = DUK_HIDDEN_SYMBOL("handler");

// A listener entry is {type, fn, removed}; removing one marks it, so a
// dispatch that copied the list before skips it. Both methods keep every
// value on the script stack: the page can make them throw (a frozen
// target), and the error must not unwind past C++ objects.
// The index of the entry for (type at 0, function at 1) in the listener
// list at list, or -1.
duk_int_t FindListener(duk_context* ctx, duk_idx_t list)
{
    // Strict equality on a string type at index 0 and the same function at index 1. Each iteration
    // pushes three values and pops all three.
    duk_size_t count = duk_get_length(ctx, list);
    for (duk_size_t i = 0; i < count; ++i) {
        duk_get_prop_index(ctx, list, static_cast<duk_uarridx_t>(i));
        duk_get_prop_string(ctx, -1, "type");
        duk_get_prop_string(ctx, -2, "fn");
        bool same = duk_strict_equals(ctx, -2, 0) && duk_strict_equals(ctx, -1, 1);
        duk_pop_3(ctx);
        if (same)
            return static_cast<duk_int_t>(i);
    }
    return -1;
}

duk_ret_t AddEventListener(duk_context* ctx)
{
    if (!duk_is_function(ctx, 1))
        return 0;
    // Coercing the type in place lets FindListener and DeliverAt compare it as a string. The third
    // argument is never read.
    duk_safe_to_string(ctx, 0);
    duk_push_this(ctx);
    if (!duk_is_object(ctx, -1))
        return 0;
    duk_idx_t target = duk_get_top_index(ctx);
    // The hidden list is created on the first add, or replaced if it is not an array. A failed get
    // still pushes undefined, which is why it is popped.
    if (!duk_get_prop_string(ctx, target, kListenersKey) || !duk_is_array(ctx, -1)) {
        duk_pop(ctx);
        duk_push_array(ctx);
        // The duplicate stays on the stack as the list after the put consumes the other copy.
        duk_dup(ctx, -1);
        duk_put_prop_string(ctx, target, kListenersKey);
    }
    duk_idx_t list = duk_get_top_index(ctx);
    // A second add with the same type and function is ignored.
    if (FindListener(ctx, list) >= 0)
        return 0;
    duk_push_object(ctx);
    duk_dup(ctx, 0);
    duk_put_prop_string(ctx, -2, "type");
    duk_dup(ctx, 1);
    duk_put_prop_string(ctx, -2, "fn");
    duk_push_false(ctx);
    duk_put_prop_string(ctx, -2, "removed");
    duk_put_prop_index(ctx, list, static_cast<duk_uarridx_t>(duk_get_length(ctx, list)));
    return 0;
}

duk_ret_t RemoveEventListener(duk_context* ctx)
{
    duk_safe_to_string(ctx, 0);
    duk_push_this(ctx);
    if (!duk_is_object(ctx, -1) || !duk_get_prop_string(ctx, -1, kListenersKey) || !duk_is_array(ctx, -1))
        return 0;
    duk_idx_t list = duk_get_top_index(ctx);
    duk_int_t index = FindListener(ctx, list);
    if (index < 0)
        return 0;
    // The entry is marked removed before the splice, because a dispatch's copy of the list shares
    // the entry objects and must skip it.
    duk_get_prop_index(ctx, list, static_cast<duk_uarridx_t>(index));
    duk_push_true(ctx);
    duk_put_prop_string(ctx, -2, "removed");
    duk_pop(ctx);
    // list.splice(index, 1)
    duk_push_string(ctx, "splice");
    duk_push_int(ctx, index);
    duk_push_uint(ctx, 1);
    // The key was pushed before the two arguments, as duk_call_prop requires. The result is left
    // on the stack and discarded on return.
    duk_call_prop(ctx, list, 2);
    return 0;
}

duk_ret_t PreventDefault(duk_context* ctx)
{
    duk_push_this(ctx);
    duk_push_true(ctx);
    duk_put_prop_string(ctx, -2, "defaultPrevented");
    return 0;
}

// stopPropagation (magic 1) ends the event after the current target's
// listeners; stopImmediatePropagation (magic 2) at once.
duk_ret_t StopPropagation(duk_context* ctx)
{
    // The stored kind only grows. If stopImmediatePropagation stored 2, a later stopPropagation
    // (magic 1) leaves it at 2.
    duk_int_t kind = duk_get_current_magic(ctx);
    duk_push_this(ctx);
    duk_get_prop_string(ctx, -1, kStoppedKey);
    if (duk_get_int_default(ctx, -1, 0) > kind)
        kind = duk_get_int_default(ctx, -1, 0);
    duk_pop(ctx);
    duk_push_int(ctx, kind);
    duk_put_prop_string(ctx, -2, kStoppedKey);
    return 0;
}

void PutInt(duk_context* ctx, duk_idx_t obj, const char* name, int value)
{
    duk_push_int(ctx, value);
    duk_put_prop_string(ctx, obj, name);
}

void PutBool(duk_context* ctx, duk_idx_t obj, const char* name, bool value)
{
    duk_push_boolean(ctx, value);
    duk_put_prop_string(ctx, obj, name);
}

// pageX and pageY repeat clientX and clientY. For mouse events, which is button + 1, so button 0
// gives 1. Key events overwrite which with keyCode. deltaY is the negated wheelDelta, so 120
// becomes -120. altKey is always false. Returns the event object's absolute index.
duk_idx_t PushEventObject(duk_context* ctx, NodeWrappers& wrappers, const PageEvent& event)
{
    duk_idx_t obj = duk_push_object(ctx);
    duk_push_global_stash(ctx);
    duk_get_prop_string(ctx, -1, kEventPrototypeKey);
    duk_remove(ctx, -2);
    duk_set_prototype(ctx, obj);
    PushText(ctx, event.type);
    duk_put_prop_string(ctx, obj, "type");
    PutBool(ctx, obj, "defaultPrevented", false);
    if (event.isMouse || event.isWheel) {
        PutInt(ctx, obj, "clientX", event.clientX);
        PutInt(ctx, obj, "clientY", event.clientY);
        PutInt(ctx, obj, "pageX", event.clientX);
        PutInt(ctx, obj, "pageY", event.clientY);
        PutInt(ctx, obj, "button", event.button);
        PutInt(ctx, obj, "buttons", event.buttons);
        PutInt(ctx, obj, "which", event.button + 1);
        PutBool(ctx, obj, "ctrlKey", event.ctrlKey);
        PutBool(ctx, obj, "shiftKey", event.shiftKey);
        PutBool(ctx, obj, "altKey", false);
        wrappers.Push(event.relatedTarget);
        duk_put_prop_string(ctx, obj, "relatedTarget");
    }
    if (event.isWheel) {
        PutInt(ctx, obj, "wheelDelta", event.wheelDelta);
        PutInt(ctx, obj, "deltaY", -event.wheelDelta);
        PutInt(ctx, obj, "deltaX", 0);
    }
    if (event.isKey) {
        PutInt(ctx, obj, "keyCode", event.keyCode);
        PutInt(ctx, obj, "which", event.keyCode);
        PutInt(ctx, obj, "charCode", event.charCode);
        PutBool(ctx, obj, "repeat", event.repeat);
    }
    return obj;
}

enum class StopKind { No, AfterThisTarget, Immediately };

StopKind Stopped(duk_context* ctx, duk_idx_t eventObj)
{
    duk_get_prop_string(ctx, eventObj, kStoppedKey);
    duk_int_t kind = duk_get_int_default(ctx, -1, 0);
    duk_pop(ctx);
    // Any stored value other than 1 or 2 counts as not stopped.
    return kind == 2 ? StopKind::Immediately : kind == 1 ? StopKind::AfterThisTarget : StopKind::No;
}

// Everything below runs inside a protected call and keeps only plain
// values in its frames: page code (getters, frozen objects) can make any
// property access throw.

// Copies "prefix" + text into a buffer; event types are short.
void Concatenate(char* out, size_t size, const char* prefix, const char* text)
{
    // The result is cut to size - 1 characters and always terminated, so size must be at least 1.
    size_t used = 0;
    for (const char* p = prefix; *p && used + 1 < size; ++p)
        out[used++] = *p;
    for (const char* p = text; *p && used + 1 < size; ++p)
        out[used++] = *p;
    out[used] = 0;
}

// Pushes the handler of an on... attribute of the element wrapper at
// target, compiled once per attribute text; undefined when there is none
// or it does not compile (which is reported).
void PushAttributeHandler(ScriptContext& script, duk_idx_t target, const char* name)
{
    duk_context* ctx = script.Context();
    litehtml::html_tag* tag = script.Host().Wrappers().TagAt(target);
    const char* code = tag ? tag->get_attr(name) : nullptr;
    if (!code) {
        duk_push_undefined(ctx);
        return;
    }
    char sourceKey[96];
    char handlerKey[96];
    Concatenate(sourceKey, sizeof sourceKey, kHandlerSourceKey, name);
    Concatenate(handlerKey, sizeof handlerKey, kHandlerKey, name);
    duk_push_string(ctx, code);
    duk_idx_t codeIdx = duk_get_top_index(ctx);
    // The source key holds the attribute text compiled last and the handler key holds the result.
    // When the texts are strictly equal, the stored handler is reused. A failed compile stores
    // undefined too, so the same bad text is not compiled or reported again.
    duk_get_prop_string(ctx, target, sourceKey);
    bool cached = duk_strict_equals(ctx, -1, codeIdx);
    duk_pop(ctx);
    if (cached) {
        duk_pop(ctx);
        duk_get_prop_string(ctx, target, handlerKey);
        return;
    }
    // The attribute code becomes the body of a function expression with an event parameter.
    // Evaluating it yields that function.
    duk_push_string(ctx, "(function (event) {\n");
    duk_dup(ctx, codeIdx);
    duk_push_string(ctx, "\n})");
    duk_concat(ctx, 3);
    duk_size_t size = 0;
    const char* wrapped = duk_get_lstring(ctx, -1, &size);
    bool compiled = script.Compile(std::string_view(wrapped, size), name, DUK_COMPILE_EVAL);
    duk_remove(ctx, compiled ? -2 : -1);
    if (!compiled) {
        duk_push_undefined(ctx);
    } else if (duk_pcall(ctx, 0) != DUK_EXEC_SUCCESS || !duk_is_function(ctx, -1)) {
        script.ReportError(name);
        duk_pop(ctx);
        duk_push_undefined(ctx);
    }
    duk_dup(ctx, -1);
    duk_put_prop_string(ctx, target, handlerKey);
    duk_dup(ctx, codeIdx);
    duk_put_prop_string(ctx, target, sourceKey);
    // Removing the code string leaves exactly one value pushed: the handler or undefined.
    duk_remove(ctx, codeIdx);
}

// Runs the on... handler and the listeners of the target at targetIdx.
void DeliverAt(ScriptContext& script, duk_idx_t target, duk_idx_t eventObj, const char* type,
               DispatchResult& result)
{
    duk_context* ctx = script.Context();
    duk_dup(ctx, target);
    duk_put_prop_string(ctx, eventObj, "currentTarget");

    char handlerName[64];
    Concatenate(handlerName, sizeof handlerName, "on", type);
    // A function stored in the on... property takes precedence over the attribute's code.
    duk_get_prop_string(ctx, target, handlerName);
    if (!duk_is_function(ctx, -1)) {
        duk_pop(ctx);
        PushAttributeHandler(script, target, handlerName);
    }
    if (duk_is_function(ctx, -1)) {
        duk_dup(ctx, target);
        duk_dup(ctx, eventObj);
        // The handler is called with the target as this and the event as its one argument. Its
        // single result is left at the top of the stack.
        script.Call(1);
        result.delivered = true;
        // A handler that returns false cancels the event's default.
        if (duk_is_boolean(ctx, -1) && !duk_get_boolean(ctx, -1))
            result.prevented = true;
    }
    duk_pop(ctx);

    if (!duk_get_prop_string(ctx, target, kListenersKey) || !duk_is_array(ctx, -1)) {
        duk_pop(ctx);
        return;
    }
    // Listeners added during the dispatch wait for the next event: the
    // list is copied first.
    duk_idx_t live = duk_get_top_index(ctx);
    duk_size_t count = duk_get_length(ctx, live);
    duk_idx_t copy = duk_push_array(ctx);
    for (duk_size_t i = 0; i < count; ++i) {
        duk_get_prop_index(ctx, live, static_cast<duk_uarridx_t>(i));
        duk_put_prop_index(ctx, copy, static_cast<duk_uarridx_t>(i));
    }
    // The entries are shared with the live list, so an entry removed during this dispatch is
    // skipped.
    for (duk_size_t i = 0; i < count; ++i) {
        duk_get_prop_index(ctx, copy, static_cast<duk_uarridx_t>(i));
        duk_idx_t entry = duk_get_top_index(ctx);
        duk_get_prop_string(ctx, entry, "removed");
        duk_get_prop_string(ctx, entry, "type");
        // A missing or non-string type reads as "" and never matches.
        const char* entryType = duk_get_string_default(ctx, -1, "");
        bool runs = !duk_to_boolean(ctx, -2) && std::strcmp(entryType, type) == 0;
        duk_pop_2(ctx);
        if (runs) {
            duk_get_prop_string(ctx, entry, "fn");
            duk_dup(ctx, target);
            duk_dup(ctx, eventObj);
            script.Call(1);
            duk_pop(ctx);
            result.delivered = true;
        }
        duk_pop(ctx);
        // Only an immediate stop ends this target's listeners. A plain stopPropagation lets the
        // rest of them run.
        if (Stopped(ctx, eventObj) == StopKind::Immediately)
            break;
    }
    // Pops the copy and the live list.
    duk_pop_2(ctx);
}

// Adds a defaultPrevented flag set by preventDefault to any prevention already recorded from a
// handler returning false.
void ReadPrevented(duk_context* ctx, duk_idx_t eventObj, DispatchResult& result)
{
    duk_get_prop_string(ctx, eventObj, "defaultPrevented");
    if (duk_to_boolean(ctx, -1))
        result.prevented = true;
    duk_pop(ctx);
}

// Bundles the inputs and the result so they pass through duk_safe_call's single user-data pointer.
struct DispatchCall {
    ScriptContext* script;
    const PageEvent* event;
    const std::vector<litehtml::element::ptr>* path; // null: to the document and window
    bool documentToo;
    DispatchResult result;
};

duk_ret_t DispatchUnprotected(duk_context* ctx, void* udata)
{
    auto& call = *static_cast<DispatchCall*>(udata);
    ScriptContext& script = *call.script;
    NodeWrappers& wrappers = script.Host().Wrappers();
    const char* type = call.event->type.c_str();
    duk_idx_t eventObj = PushEventObject(ctx, wrappers, *call.event);
    bool stopped = false;
    bool toDocument = call.documentToo;
    if (call.path) {
        const auto& path = *call.path;
        // The target is the first path element. An empty path pushes whatever Wrappers().Push
        // makes of null.
        wrappers.Push(path.empty() ? nullptr : path.front());
        duk_put_prop_string(ctx, eventObj, "target");
        for (const litehtml::element::ptr& el : path) {
            wrappers.Push(el);
            // An element whose wrapper is not an object is passed over.
            if (duk_is_object(ctx, -1)) {
                DeliverAt(script, duk_get_top_index(ctx), eventObj, type, call.result);
                stopped = Stopped(ctx, eventObj) != StopKind::No;
            }
            duk_pop(ctx);
            if (stopped)
                break;
        }
        // After the path, the document is reached only if the path is non-empty and the event
        // bubbles. A non-bubbling event also skips the window: focus on one element ends after
        // that element. With a null target and a bubbling event, the path is empty, so only the
        // window receives it.
        toDocument = !path.empty() && call.event->bubbles;
        stopped = stopped || !call.event->bubbles;
    }
    if (!stopped && toDocument) {
        DocumentBindings::PushDocument(ctx);
        // The document becomes the target only for DispatchToDocument.
        if (!call.path) {
            duk_dup(ctx, -1);
            duk_put_prop_string(ctx, eventObj, "target");
        }
        DeliverAt(script, duk_get_top_index(ctx), eventObj, type, call.result);
        stopped = Stopped(ctx, eventObj) != StopKind::No;
        duk_pop(ctx);
    }
    if (!stopped) {
        duk_push_global_object(ctx);
        // The window is the target only when neither a path nor the document came first.
        if (!call.path && !call.documentToo) {
            duk_dup(ctx, -1);
            duk_put_prop_string(ctx, eventObj, "target");
        }
        DeliverAt(script, duk_get_top_index(ctx), eventObj, type, call.result);
        duk_pop(ctx);
    }
    ReadPrevented(ctx, eventObj, call.result);
    return 0;
}

DispatchResult RunDispatch(DispatchCall& call)
{
    duk_context* ctx = call.script->Context();
    // With no context, nothing runs and an empty result is returned.
    if (!ctx)
        return call.result;
    duk_idx_t base = duk_get_top(ctx);
    // The listeners of one event are one run of page code, with one time
    // limit; so are the page's getters the dispatch reads on its way.
    call.script->BeginRun();
    // A throw anywhere in delivery is reported with an empty name. The flags set before the throw
    // are kept in the result.
    if (duk_safe_call(ctx, &DispatchUnprotected, &call, 0, 1) != DUK_EXEC_SUCCESS)
        call.script->ReportError("");
    call.script->EndRun();
    // Restores the stack height the caller had, whatever the delivery left behind.
    duk_set_top(ctx, base);
    return call.result;
}

} // namespace

void EventTargets::AddListenerMethods(duk_context* ctx, duk_idx_t objIdx)
{
    DefineMethod(ctx, objIdx, "addEventListener", &AddEventListener, 3);
    DefineMethod(ctx, objIdx, "removeEventListener", &RemoveEventListener, 3);
}

void EventTargets::Install(duk_context* ctx, duk_idx_t protoIdx)
{
    // Normalised first, because pushing the global object shifts negative indices.
    protoIdx = duk_normalize_index(ctx, protoIdx);
    AddListenerMethods(ctx, protoIdx);
    duk_push_global_object(ctx);
    AddListenerMethods(ctx, -1);
    duk_pop(ctx);

    duk_push_global_stash(ctx);
    duk_push_object(ctx);
    DefineMethod(ctx, -1, "preventDefault", &PreventDefault, 0);
    // Magic values 1 and 2 are the ones that Stopped maps to its kinds.
    DefineMethod(ctx, -1, "stopPropagation", &StopPropagation, 0, 1);
    DefineMethod(ctx, -1, "stopImmediatePropagation", &StopPropagation, 0, 2);
    duk_put_prop_string(ctx, -2, kEventPrototypeKey);
    duk_pop(ctx);
}

DispatchResult EventTargets::Dispatch(ScriptContext& script, const litehtml::element::ptr& target,
                                      const PageEvent& event)
{
    // The path is fixed before any handler runs: handlers that move or
    // remove elements do not change where this event goes.
    std::vector<litehtml::element::ptr> path;
    // Non-tag nodes are walked through but left out of the path. A non-bubbling event stops after
    // the first node, so if that node is a text node the path is empty and nothing is delivered.
    for (litehtml::element::ptr el = target; el; el = el->parent()) {
        if (dynamic_cast<litehtml::html_tag*>(el.get()))
            path.push_back(el);
        if (!event.bubbles)
            break;
    }
    // documentToo is ignored here, because DispatchUnprotected recomputes it from the path and the
    // bubbles flag.
    DispatchCall call{&script, &event, &path, true, {}};
    return RunDispatch(call);
}

DispatchResult EventTargets::DispatchToDocument(ScriptContext& script, const PageEvent& event, bool documentToo)
{
    DispatchCall call{&script, &event, nullptr, documentToo, {}};
    return RunDispatch(call);
}

} // namespace wbk
