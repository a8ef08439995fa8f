// The script objects that stand for a page's elements. An element in the
// document has one wrapper for as long as it stays there, so scripts can
// compare elements and keep properties and listeners on them; a wrapper
// keeps its element alive, even after the element has left the document.
#pragma once

#include <duktape.h>
#include <litehtml/litehtml.h>

#include <cstdint>
#include <unordered_map>

namespace wbk {

class NodeWrappers {
public:
    NodeWrappers() = default;
    NodeWrappers(const NodeWrappers&) = delete;
    NodeWrappers& operator=(const NodeWrappers&) = delete;

    // Starts on a page's environment: makes its (empty) element prototype,
    // which bindings fill.
    void StartPage(duk_context* ctx);
    // Lets the page's elements go. Wrappers the old environment still has
    // stay inert: their numbers are never given out again.
    void EndPage();

    // Pushes the prototype of element wrappers.
    void PushPrototype();

    // Pushes the wrapper of el, made on first use; null for no element and
    // for boxes that are not page elements.
    void Push(const litehtml::element::ptr& el);

    // The element of the wrapper at idx, or null when the value is none.
    // Valid while the wrapper stays on the stack.
    litehtml::html_tag* TagAt(duk_idx_t idx);
    litehtml::element::ptr ElementAt(duk_idx_t idx);

    // Drops the document's hold on the wrappers of root and everything
    // under it: they have left the document. Scripts that still hold them
    // keep them working on the detached elements.
    void Forget(const litehtml::element::ptr& root);

    size_t Count() const { return m_elements.size(); }

private:
    static duk_ret_t Finalize(duk_context* ctx);
    void Release(uint64_t id);

    duk_context* m_ctx = nullptr;
    // Numbers are unique for the engine's life, so a wrapper finalized
    // after its page has gone cannot release an element of a later page.
    static uint64_t s_nextId;
    std::unordered_map<uint64_t, litehtml::element::ptr> m_elements;
    std::unordered_map<const litehtml::element*, uint64_t> m_inDocument;
};

} // namespace wbk
