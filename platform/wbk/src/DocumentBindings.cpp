#include "DocumentBindings.h"

#include "BindingSupport.h"
#include "ElementBindings.h"
#include "ElementQueries.h"
#include "EventTargets.h"
#include "NodeWrappers.h"
#include "PageHost.h"
#include "ScriptContext.h"

#include <cstring>

namespace wbk {

namespace {

const char* kDocumentKey = DUK_HIDDEN_SYMBOL("document");

litehtml::element::ptr Root(duk_context* ctx)
{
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
    bool valid;
    {
        valid = ElementBindings::PushQuery(ctx, Root(ctx), ArgText(ctx, 0), true, duk_get_current_magic(ctx) == 1);
    }
    if (!valid)
        return duk_error(ctx, DUK_ERR_SYNTAX_ERROR, "SyntaxError: not a valid selector");
    return 1;
}

duk_ret_t GetDocumentElement(duk_context* ctx)
{
    HostOf(ctx).Wrappers().Push(Root(ctx));
    return 1;
}

duk_ret_t GetBody(duk_context* ctx)
{
    litehtml::element::ptr body;
    if (litehtml::element::ptr root = Root(ctx)) {
        for (size_t i = 0, count = root->get_children_count(); i < count && !body; ++i) {
            litehtml::element::ptr child = root->get_child(static_cast<int>(i));
            if (child->get_tagName() && !std::strcmp(child->get_tagName(), "body"))
                body = child;
        }
    }
    HostOf(ctx).Wrappers().Push(body);
    return 1;
}

duk_ret_t GetTitle(duk_context* ctx)
{
    std::string title;
    if (litehtml::element::ptr root = Root(ctx)) {
        std::vector<litehtml::element::ptr> found;
        if (ElementQueries::Select(root, "title", true, true, found) && !found.empty())
            found.front()->get_text(title);
    }
    PushText(ctx, title);
    return 1;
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
    DefineAccessor(ctx, -1, "title", &GetTitle, nullptr);
    EventTargets::AddListenerMethods(ctx, -1);
    duk_push_global_stash(ctx);
    duk_dup(ctx, -2);
    duk_put_prop_string(ctx, -2, kDocumentKey);
    duk_pop(ctx);
    duk_put_prop_string(ctx, -2, "document");

    duk_push_object(ctx);
    for (const char* name : {"log", "info", "warn", "error", "debug"})
        DefineMethod(ctx, -1, name, &ConsoleLog, DUK_VARARGS);
    duk_put_prop_string(ctx, -2, "console");

    duk_pop(ctx);
}

void DocumentBindings::PushDocument(duk_context* ctx)
{
    duk_push_global_stash(ctx);
    duk_get_prop_string(ctx, -1, kDocumentKey);
    duk_remove(ctx, -2);
}

} // namespace wbk
