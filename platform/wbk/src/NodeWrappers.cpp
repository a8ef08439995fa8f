/*
 * Links duktape script objects to layout elements. Each wrapper is an object with a hidden numeric
 * id and a shared prototype whose finalizer releases that id, while m_elements maps the id to the
 * element and keeps it alive. Wrappers of elements in the document are also stored in a stash
 * object indexed by id, and m_inDocument maps element to id, so Push returns the same wrapper each
 * time. StartPage must run before Push. Forget deletes the stash entries of a removed subtree so
 * those wrappers become collectable.
 */
#include "NodeWrappers.h"

#include "ElementContent.h"
#include "PageHost.h"
#include "ScriptContext.h"

#include <vector>

namespace wbk {

namespace {

// Hidden symbols cannot be reached from script code, so page scripts cannot read or change these
// properties.
const char* kIdKey = DUK_HIDDEN_SYMBOL("id");
const char* kNodesKey = DUK_HIDDEN_SYMBOL("nodes");
const char* kPrototypeKey = DUK_HIDDEN_SYMBOL("ElementPrototype");

} // namespace

// Ids start at 1 and are never reused, even across pages, so 0 can mean no id in TagAt and
// Finalize.
uint64_t NodeWrappers::s_nextId = 1;

void NodeWrappers::StartPage(duk_context* ctx)
{
    EndPage();
    m_ctx = ctx;
    duk_push_global_stash(ctx);
    duk_push_bare_object(ctx);
    duk_put_prop_string(ctx, -2, kNodesKey);
    duk_push_object(ctx);
    // The finalizer sits on the shared prototype and is inherited by every wrapper. When the
    // prototype itself is collected it has no id, so Finalize does nothing.
    duk_push_c_function(ctx, &NodeWrappers::Finalize, 1);
    duk_set_finalizer(ctx, -2);
    duk_put_prop_string(ctx, -2, kPrototypeKey);
    duk_pop(ctx);
}

void NodeWrappers::EndPage()
{
    m_ctx = nullptr;
    m_elements.clear();
    m_inDocument.clear();
}

void NodeWrappers::PushPrototype()
{
    duk_push_global_stash(m_ctx);
    duk_get_prop_string(m_ctx, -1, kPrototypeKey);
    duk_remove(m_ctx, -2);
}

void NodeWrappers::Push(const litehtml::element::ptr& el)
{
    if (!el || !dynamic_cast<litehtml::html_tag*>(el.get()) || !ElementContent::IsPageElement(el.get())) {
        duk_push_null(m_ctx);
        return;
    }
    auto cached = m_inDocument.find(el.get());
    if (cached != m_inDocument.end()) {
        duk_push_global_stash(m_ctx);
        duk_get_prop_string(m_ctx, -1, kNodesKey);
        duk_get_prop_index(m_ctx, -1, static_cast<duk_uarridx_t>(cached->second));
        // The stack was stash, nodes, wrapper, and the two removes leave only the wrapper.
        // Undefined means Forget deleted it, so the stale mapping is dropped and a new wrapper is
        // made.
        duk_remove(m_ctx, -2);
        duk_remove(m_ctx, -2);
        if (!duk_is_undefined(m_ctx, -1))
            return;
        duk_pop(m_ctx);
        m_inDocument.erase(cached);
    }
    uint64_t id = s_nextId++;
    m_elements[id] = el;
    duk_push_object(m_ctx);
    PushPrototype();
    duk_set_prototype(m_ctx, -2);
    duk_push_number(m_ctx, static_cast<double>(id));
    duk_put_prop_string(m_ctx, -2, kIdKey);
    // Only elements in the document are kept: one wrapper per element
    // while it is there.
    if (ElementContent::IsInDocument(el) && id <= 0xFFFFFFFEu) {
        m_inDocument[el.get()] = id;
        duk_push_global_stash(m_ctx);
        duk_get_prop_string(m_ctx, -1, kNodesKey);
        // The stack here is wrapper, stash, nodes. The wrapper is copied and stored at its id, and
        // the pop leaves it on top for the caller.
        duk_dup(m_ctx, -3);
        duk_put_prop_index(m_ctx, -2, static_cast<duk_uarridx_t>(id));
        duk_pop_2(m_ctx);
    }
}

litehtml::html_tag* NodeWrappers::TagAt(duk_idx_t idx)
{
    if (!duk_is_object(m_ctx, idx))
        return nullptr;
    duk_get_prop_string(m_ctx, idx, kIdKey);
    double id = duk_get_number_default(m_ctx, -1, 0);
    duk_pop(m_ctx);
    if (id <= 0)
        return nullptr;
    auto found = m_elements.find(static_cast<uint64_t>(id));
    if (found == m_elements.end())
        return nullptr;
    // Push stores only html_tag elements, which this cast depends on.
    return static_cast<litehtml::html_tag*>(found->second.get());
}

litehtml::element::ptr NodeWrappers::ElementAt(duk_idx_t idx)
{
    litehtml::html_tag* tag = TagAt(idx);
    return tag ? tag->shared_from_this() : nullptr;
}

void NodeWrappers::Forget(const litehtml::element::ptr& root)
{
    if (!m_ctx || !root)
        return;
    std::vector<uint64_t> ids;
    std::vector<litehtml::element::ptr> pending{root};
    while (!pending.empty()) {
        litehtml::element::ptr el = std::move(pending.back());
        pending.pop_back();
        auto found = m_inDocument.find(el.get());
        if (found != m_inDocument.end()) {
            ids.push_back(found->second);
            m_inDocument.erase(found);
        }
        for (size_t i = 0, count = el->get_children_count(); i < count; ++i)
            pending.push_back(el->get_child(static_cast<int>(i)));
    }
    if (ids.empty())
        return;
    duk_push_global_stash(m_ctx);
    duk_get_prop_string(m_ctx, -1, kNodesKey);
    for (uint64_t id : ids)
        duk_del_prop_index(m_ctx, -1, static_cast<duk_uarridx_t>(id));
    duk_pop_2(m_ctx);
}

void NodeWrappers::Release(uint64_t id)
{
    auto found = m_elements.find(id);
    if (found == m_elements.end())
        return;
    auto cached = m_inDocument.find(found->second.get());
    // A newer wrapper may have taken this element's slot. Only a mapping to this id is removed, so
    // an old wrapper's finalizer leaves the new one cached.
    if (cached != m_inDocument.end() && cached->second == id)
        m_inDocument.erase(cached);
    m_elements.erase(found);
}

duk_ret_t NodeWrappers::Finalize(duk_context* ctx)
{
    ScriptContext& script = ScriptContext::From(ctx);
    if (!script.HasHost())
        return 0;
    NodeWrappers& self = script.Host().Wrappers();
    // Finalizers can run after EndPage, when there is nothing left to release.
    if (!self.m_ctx)
        return 0;
    duk_get_prop_string(ctx, 0, kIdKey);
    double id = duk_get_number_default(ctx, -1, 0);
    duk_pop(ctx);
    if (id > 0)
        self.Release(static_cast<uint64_t>(id));
    return 0;
}

} // namespace wbk
