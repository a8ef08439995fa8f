/*
 * Builds the script globals document and console and puts the window scroll members on the global
 * object, each native function reaching the page through HostOf. Several natives serve more than
 * one name and choose their behaviour from the magic value given when they are defined. Queries go
 * through ElementQueries, and found elements reach scripts as wrappers from the host's
 * NodeWrappers. Install also keeps the document object in the global stash under a hidden key, so
 * that PushDocument can later hand native code that same object.
 */
#include "DocumentBindings.h"

#include "BindingSupport.h"
#include "ElementBindings.h"
#include "ElementContent.h"
#include "ElementQueries.h"
#include "EventTargets.h"
#include "NodeWrappers.h"
#include "PageHost.h"
#include "ScriptContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace wbk {

namespace {

// A hidden symbol, so scripts cannot read or replace the stashed document through the stash key.
const char* kDocumentKey = DUK_HIDDEN_SYMBOL("document");

litehtml::element::ptr Root(duk_context* ctx)
{
    // Null when the host has no document; callers pass that null on to their queries and wrappers.
    litehtml::document::ptr doc = HostOf(ctx).Document();
    return doc ? doc->root() : nullptr;
}

duk_ret_t GetElementById(duk_context* ctx)
{
    std::string id = ArgText(ctx, 0);
    HostOf(ctx).Wrappers().Push(ElementQueries::ById(Root(ctx), id));
    return 1;
}

// querySelector (magic 0) and querySelectorAll (magic 1).
duk_ret_t QuerySelector(duk_context* ctx)
{
    // The block ends the life of the argument string before duk_error runs, because duk_error does
    // not return to this frame.
    bool valid;
    {
        // includeScope is true, so the root itself can match; document.querySelector("html") can
        // find it.
        valid = ElementBindings::PushQuery(ctx, Root(ctx), ArgText(ctx, 0), true, duk_get_current_magic(ctx) == 1);
    }
    // PushQuery pushed nothing when the selector did not parse, so there is nothing to pop before
    // throwing.
    if (!valid)
        return duk_error(ctx, DUK_ERR_SYNTAX_ERROR, "SyntaxError: not a valid selector");
    return 1;
}

duk_ret_t GetDocumentElement(duk_context* ctx)
{
    HostOf(ctx).Wrappers().Push(Root(ctx));
    return 1;
}

// The first child of el with the tag.
litehtml::element::ptr ChildTagged(const litehtml::element::ptr& el, const char* tag)
{
    if (!el)
        return nullptr;
    // Only direct children are searched, and the tag must match exactly, case included; children
    // whose tag name is null are skipped.
    for (size_t i = 0, count = el->get_children_count(); i < count; ++i) {
        litehtml::element::ptr child = el->get_child(static_cast<int>(i));
        if (child->get_tagName() && !std::strcmp(child->get_tagName(), tag))
            return child;
    }
    return nullptr;
}

duk_ret_t GetBody(duk_context* ctx)
{
    HostOf(ctx).Wrappers().Push(ChildTagged(Root(ctx), "body"));
    return 1;
}

duk_ret_t GetTitle(duk_context* ctx)
{
    std::string title;
    if (litehtml::element::ptr root = Root(ctx)) {
        std::vector<litehtml::element::ptr> found;
        // The fourth argument asks for the first match only, as PushQuery does for querySelector;
        // with no document or no <title>, the title stays empty.
        if (ElementQueries::Select(root, "title", true, true, found) && !found.empty())
            found.front()->get_text(title);
    }
    PushText(ctx, title);
    return 1;
}

// Setting the title rewrites the text of the document's first <title>,
// making one at the end of the head when there is none; the view reports
// the new title at its next update.
duk_ret_t SetTitle(duk_context* ctx)
{
    std::string title = ArgText(ctx, 0);
    PageHost& host = HostOf(ctx);
    litehtml::document::ptr doc = host.Document();
    litehtml::element::ptr root = doc ? doc->root() : nullptr;
    if (!root)
        return 0;
    std::vector<litehtml::element::ptr> found;
    litehtml::element::ptr element;
    if (ElementQueries::Select(root, "title", true, true, found) && !found.empty())
        element = found.front();
    if (!element) {
        litehtml::element::ptr head = ChildTagged(root, "head");
        if (!head)
            return 0;
        // The new <title> has no attributes; if it cannot be made or appended, the setter ends
        // silently.
        element = doc->create_element("title", litehtml::string_map());
        if (!element || !head->appendChild(element))
            return 0;
        // The head is reported before the text is set, since it has just gained a child.
        host.ElementChanged(head, ElementChange::Children);
    }
    bool hadPseudo = ElementContent::ReplaceWithText(element, title);
    host.ElementChanged(element, hadPseudo ? ElementChange::Children : ElementChange::Text);
    return 0;
}

// scrollX and pageXOffset (magic 0), scrollY and pageYOffset (magic 1).
duk_ret_t GetWindowScroll(duk_context* ctx)
{
    // A null element stands for the window, so these members read the page's own scroll offsets.
    ScrollMetrics metrics = HostOf(ctx).ScrollMetricsOf(nullptr);
    duk_push_int(ctx, duk_get_current_magic(ctx) == 0 ? metrics.x : metrics.y);
    return 1;
}

// A coordinate argument: a number, NaN and the like as 0.
int Coordinate(duk_context* ctx, duk_idx_t idx)
{
    double value = duk_to_number(ctx, idx);
    // NaN must be caught here: std::clamp returns NaN unchanged, and it cannot become an int.
    if (std::isnan(value))
        return 0;
    // Clamping keeps the cast to int in range; 3.7 becomes 3 and -Infinity becomes -1e9.
    return static_cast<int>(std::clamp(value, -1e9, 1e9));
}

// scrollTo and scroll (magic 0), scrollBy (magic 1): (x, y) or an object
// with left and top.
duk_ret_t ScrollWindow(duk_context* ctx)
{
    bool by = duk_get_current_magic(ctx) == 1;
    PageHost& host = HostOf(ctx);
    ScrollMetrics metrics = host.ScrollMetricsOf(nullptr);
    // scrollBy starts from 0, so a missing left or top moves nothing, while scrollTo starts from
    // the current offset and keeps that axis. At (0, 100), scrollBy({top: 50}) scrolls to (0,
    // 150).
    int x = by ? 0 : metrics.x;
    int y = by ? 0 : metrics.y;
    if (duk_is_object(ctx, 0)) {
        // Each value read stays on the value stack; Duktape drops it when the function returns.
        duk_get_prop_string(ctx, 0, "left");
        if (!duk_is_undefined(ctx, -1))
            x = Coordinate(ctx, -1);
        duk_get_prop_string(ctx, 0, "top");
        if (!duk_is_undefined(ctx, -1))
            y = Coordinate(ctx, -1);
    } else {
        // With two declared arguments, scrollTo(10) sees y as undefined, which converts to NaN and
        // so scrolls to y 0.
        x = Coordinate(ctx, 0);
        y = Coordinate(ctx, 1);
    }
    if (by)
        host.ScrollElementTo(nullptr, metrics.x + x, metrics.y + y);
    else
        host.ScrollElementTo(nullptr, x, y);
    return 0;
}

// console.log and its kin: the arguments as text, joined by spaces, as one
// line of debugger output.
duk_ret_t ConsoleLog(duk_context* ctx)
{
    std::string line;
    for (duk_idx_t i = 0, count = duk_get_top(ctx); i < count; ++i) {
        if (i)
            line.push_back(' ');
        line += ArgText(ctx, i);
    }
    ScriptContext::WriteDebugLine(line);
    return 0;
}

} // namespace

void DocumentBindings::Install(duk_context* ctx)
{
    duk_push_global_object(ctx);

    duk_push_object(ctx);
    DefineMethod(ctx, -1, "getElementById", &GetElementById, 1);
    DefineMethod(ctx, -1, "querySelector", &QuerySelector, 1, 0);
    DefineMethod(ctx, -1, "querySelectorAll", &QuerySelector, 1, 1);
    DefineAccessor(ctx, -1, "documentElement", &GetDocumentElement, nullptr);
    DefineAccessor(ctx, -1, "body", &GetBody, nullptr);
    DefineAccessor(ctx, -1, "title", &GetTitle, &SetTitle);
    EventTargets::AddListenerMethods(ctx, -1);
    // Stack here is global, document, stash; the document is copied into the stash before the
    // stash is popped, leaving the document on top to become the global document.
    duk_push_global_stash(ctx);
    duk_dup(ctx, -2);
    duk_put_prop_string(ctx, -2, kDocumentKey);
    duk_pop(ctx);
    duk_put_prop_string(ctx, -2, "document");

    // The global object is again at -1, so these are members of the global object itself.
    DefineAccessor(ctx, -1, "scrollX", &GetWindowScroll, nullptr, 0);
    DefineAccessor(ctx, -1, "pageXOffset", &GetWindowScroll, nullptr, 0);
    DefineAccessor(ctx, -1, "scrollY", &GetWindowScroll, nullptr, 1);
    DefineAccessor(ctx, -1, "pageYOffset", &GetWindowScroll, nullptr, 1);
    DefineMethod(ctx, -1, "scrollTo", &ScrollWindow, 2, 0);
    DefineMethod(ctx, -1, "scroll", &ScrollWindow, 2, 0);
    DefineMethod(ctx, -1, "scrollBy", &ScrollWindow, 2, 1);

    duk_push_object(ctx);
    for (const char* name : {"log", "info", "warn", "error", "debug"})
        DefineMethod(ctx, -1, name, &ConsoleLog, DUK_VARARGS);
    duk_put_prop_string(ctx, -2, "console");

    // Pops the global object, leaving the value stack as it was on entry.
    duk_pop(ctx);
}

void DocumentBindings::PushDocument(duk_context* ctx)
{
    // If Install has not run, duk_get_prop_string pushes undefined; duk_remove drops the stash
    // beneath the result either way.
    duk_push_global_stash(ctx);
    duk_get_prop_string(ctx, -1, kDocumentKey);
    duk_remove(ctx, -2);
}

} // namespace wbk
