// The members of element wrappers: attributes, class and id, text and
// markup, style and class list, queries, the tree around an element, and
// its laid-out box. Listener methods come from EventTargets.
#pragma once

#include <duktape.h>
#include <litehtml/litehtml.h>

#include <string>

namespace wbk {

class ElementBindings {
public:
    // Fills the prototype of element wrappers at protoIdx.
    static void Install(duk_context* ctx, duk_idx_t protoIdx);

    // Pushes the result of a selector query under scope: an array of
    // wrappers (all) or the first one or null. Returns false, pushing
    // nothing, when the selector does not parse; the caller then throws.
    static bool PushQuery(duk_context* ctx, const litehtml::element::ptr& scope, const std::string& selectors,
                          bool includeScope, bool all);

    // Sets an attribute as a script does and tells the view what changed.
    static void SetAttribute(duk_context* ctx, litehtml::html_tag& tag, const std::string& name,
                             const std::string& value);
};

} // namespace wbk
