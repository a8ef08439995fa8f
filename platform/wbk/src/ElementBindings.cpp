/*
 * Implements the native functions behind element wrappers: each reads its element through ThisTag,
 * works on it through litehtml and ElementAccess, and reports to the page host through
 * ElementChanged what kind of change was made. Install puts them all on the wrapper prototype, and
 * several natives serve more than one name through their magic value. Script attribute writes go
 * through SetAttribute, which skips values that are already set and keeps on... handlers from
 * reporting changes. The style and classList objects are made once per wrapper and cached on it
 * under hidden keys, each pointing back at its wrapper through StyleBindings' owner key.
 */
#include "ElementBindings.h"

#include "BindingSupport.h"
#include "ElementAccess.h"
#include "ElementContent.h"
#include "ElementQueries.h"
#include "NodeWrappers.h"
#include "PageHost.h"
#include "StyleBindings.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace wbk {

namespace {

// Hidden keys on the wrapper under which its style and classList objects are cached.
const char* kStyleKey = DUK_HIDDEN_SYMBOL("style");
const char* kClassListKey = DUK_HIDDEN_SYMBOL("classList");

// Attribute names a script may set: no spaces, quotes, '=', '<', '>' or
// '/', as an HTML tag could hold them.
bool IsValidAttributeName(const std::string& name)
{
    if (name.empty())
        return false;
    for (char c : name) {
        auto u = static_cast<unsigned char>(c);
        // u <= ' ' rejects the space and all control bytes, and 0x7F is DEL. Bytes from 0x80 up
        // pass, so "data-x" and non-ASCII names are accepted, while "a b" and "x=y" are not.
        if (u <= ' ' || c == '"' || c == '\'' || c == '=' || c == '<' || c == '>' || c == '/' || u == 0x7F)
            return false;
    }
    return true;
}

ElementChange ChangeOfAttribute(const std::string& name)
{
    // A style attribute is reported as a style change, and every other attribute as an attribute
    // change.
    if (name == "style")
        return ElementChange::Style;
    return ElementChange::Attributes;
}

void Notify(duk_context* ctx, litehtml::html_tag& tag, ElementChange change)
{
    // shared_from_this requires the tag to be owned by a shared_ptr.
    HostOf(ctx).ElementChanged(tag.shared_from_this(), change);
}

duk_ret_t GetAttribute(duk_context* ctx)
{
    litehtml::html_tag* tag = ThisTag(ctx);
    // The name is lowercased first, so getAttribute("ID") reads "id". A missing attribute gives
    // null, not "".
    const char* value = tag->get_attr(LowerAscii(ArgText(ctx, 0)).c_str());
    if (value)
        duk_push_string(ctx, value);
    else
        duk_push_null(ctx);
    return 1;
}

duk_ret_t SetAttributeMethod(duk_context* ctx)
{
    // The block ends the life of the strings before duk_error, which does not return to this
    // frame.
    bool valid;
    {
        litehtml::html_tag* tag = ThisTag(ctx);
        std::string name = LowerAscii(ArgText(ctx, 0));
        valid = IsValidAttributeName(name);
        if (valid)
            ElementBindings::SetAttribute(ctx, *tag, name, ArgText(ctx, 1));
    }
    if (!valid)
        return duk_error(ctx, DUK_ERR_ERROR, "InvalidCharacterError: bad attribute name");
    return 0;
}

duk_ret_t RemoveAttribute(duk_context* ctx)
{
    litehtml::html_tag* tag = ThisTag(ctx);
    std::string name = LowerAscii(ArgText(ctx, 0));
    litehtml::string_map& attributes = ElementAccess::Attributes(*tag);
    // erase returns how many entries went; removing an absent attribute reports nothing.
    if (!attributes.erase(name))
        return 0;
    // Erasing from the map directly does not touch the tag's split class values, so they are
    // cleared here as well.
    if (name == "class")
        ElementAccess::ClassValues(*tag).clear();
    // rfind(…, 0) tests for the prefix "on"; handler attributes report no change.
    if (name.rfind("on", 0) != 0)
        Notify(ctx, *tag, ChangeOfAttribute(name));
    return 0;
}

duk_ret_t HasAttribute(duk_context* ctx)
{
    litehtml::html_tag* tag = ThisTag(ctx);
    duk_push_boolean(ctx, tag->get_attr(LowerAscii(ArgText(ctx, 0)).c_str()) != nullptr);
    return 1;
}

// id and className: magic 0 is "id", 1 is "class".
const char* AttributeOfMagic(duk_context* ctx)
{
    return duk_get_current_magic(ctx) == 0 ? "id" : "class";
}

duk_ret_t GetReflected(duk_context* ctx)
{
    litehtml::html_tag* tag = ThisTag(ctx);
    // With "" as the default, a missing id or class reads as an empty string, unlike getAttribute,
    // which gives null.
    duk_push_string(ctx, tag->get_attr(AttributeOfMagic(ctx), ""));
    return 1;
}

duk_ret_t SetReflected(duk_context* ctx)
{
    litehtml::html_tag* tag = ThisTag(ctx);
    ElementBindings::SetAttribute(ctx, *tag, AttributeOfMagic(ctx), ArgText(ctx, 0));
    return 0;
}

duk_ret_t GetTagName(duk_context* ctx)
{
    litehtml::html_tag* tag = ThisTag(ctx);
    std::string name = tag->get_tagName();
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    PushText(ctx, name);
    return 1;
}

duk_ret_t GetTextContent(duk_context* ctx)
{
    litehtml::html_tag* tag = ThisTag(ctx);
    PushText(ctx, ElementContent::Text(tag->shared_from_this()));
    return 1;
}

// The children of el are about to leave the document.
void ForgetChildren(PageHost& host, const litehtml::element::ptr& el)
{
    // Only the direct children are forgotten.
    for (size_t i = 0, count = el->get_children_count(); i < count; ++i)
        host.Wrappers().Forget(el->get_child(static_cast<int>(i)));
}

// textContent (magic 0) and innerHTML (magic 1): the children make way for
// the text or for the elements the markup describes.
duk_ret_t SetContent(duk_context* ctx)
{
    litehtml::html_tag* tag = ThisTag(ctx);
    std::string content = ArgText(ctx, 0, true);
    litehtml::element::ptr el = tag->shared_from_this();
    PageHost& host = HostOf(ctx);
    // The children are forgotten while they are still reachable from el; after the replacement
    // they are gone from it.
    ForgetChildren(host, el);
    if (duk_get_current_magic(ctx) == 1) {
        ElementContent::ReplaceWithMarkup(el, content);
        // Markup always reports a change of children; text reports one only when ReplaceWithText
        // returns true.
        host.ElementChanged(el, ElementChange::Children);
        return 0;
    }
    bool hadPseudo = ElementContent::ReplaceWithText(el, content);
    host.ElementChanged(el, hadPseudo ? ElementChange::Children : ElementChange::Text);
    return 0;
}

duk_ret_t GetInnerHtml(duk_context* ctx)
{
    litehtml::html_tag* tag = ThisTag(ctx);
    PushText(ctx, ElementContent::Markup(tag->shared_from_this()));
    return 1;
}

duk_ret_t GetParent(duk_context* ctx)
{
    litehtml::html_tag* tag = ThisTag(ctx);
    // Null at the top of the tree; parentNode and parentElement both use this getter.
    HostOf(ctx).Wrappers().Push(tag->parent());
    return 1;
}

duk_ret_t GetChildren(duk_context* ctx)
{
    litehtml::html_tag* tag = ThisTag(ctx);
    NodeWrappers& wrappers = HostOf(ctx).Wrappers();
    duk_idx_t array = duk_push_array(ctx);
    duk_uarridx_t index = 0;
    for (size_t i = 0, count = tag->get_children_count(); i < count; ++i) {
        litehtml::element::ptr child = tag->get_child(static_cast<int>(i));
        // Text nodes and elements that IsPageElement rejects are skipped, and index counts only
        // the kept ones, so the array stays dense: children text, div, text, p give [div, p].
        if (!dynamic_cast<litehtml::html_tag*>(child.get()) || !ElementContent::IsPageElement(child.get()))
            continue;
        wrappers.Push(child);
        duk_put_prop_index(ctx, array, index++);
    }
    return 1;
}

// The cached script object of a wrapper (style or class list), made on
// first use with the given prototype and the wrapper as its owner.
void PushOwnedObject(duk_context* ctx, const char* key, void (*pushPrototype)(duk_context*))
{
    duk_push_this(ctx);
    // A cached object is returned with this removed beneath it; any other value is popped and a
    // new object is made.
    if (duk_get_prop_string(ctx, -1, key) && duk_is_object(ctx, -1)) {
        duk_remove(ctx, -2);
        return;
    }
    duk_pop(ctx);
    duk_push_object(ctx);
    pushPrototype(ctx);
    duk_set_prototype(ctx, -2);
    // Stack here is this, object; the object gets this as its owner and is then stored on this
    // under key, and the final remove leaves only the object. Later reads therefore return that
    // same object.
    duk_dup(ctx, -2);
    duk_put_prop_string(ctx, -2, StyleBindings::kOwnerKey);
    duk_dup(ctx, -1);
    duk_put_prop_string(ctx, -3, key);
    duk_remove(ctx, -2);
}

duk_ret_t GetStyle(duk_context* ctx)
{
    // ThisTag runs on the receiver before the object is made; the tag it returns is not needed
    // here.
    ThisTag(ctx);
    PushOwnedObject(ctx, kStyleKey, &StyleBindings::PushStylePrototype);
    return 1;
}

duk_ret_t GetClassList(duk_context* ctx)
{
    ThisTag(ctx);
    PushOwnedObject(ctx, kClassListKey, &StyleBindings::PushClassListPrototype);
    return 1;
}

// querySelector (magic 0) and querySelectorAll (magic 1).
duk_ret_t QuerySelector(duk_context* ctx)
{
    bool valid;
    {
        litehtml::html_tag* tag = ThisTag(ctx);
        // includeScope is false, so the element itself never matches, only what lies below it.
        valid = ElementBindings::PushQuery(ctx, tag->shared_from_this(), ArgText(ctx, 0), false,
                                           duk_get_current_magic(ctx) == 1);
    }
    if (!valid)
        return duk_error(ctx, DUK_ERR_SYNTAX_ERROR, "SyntaxError: not a valid selector");
    return 1;
}

duk_ret_t GetBoundingClientRect(duk_context* ctx)
{
    litehtml::html_tag* tag = ThisTag(ctx);
    ViewRect box = HostOf(ctx).LaidOutBox(tag);
    duk_push_object(ctx);
    auto put = [ctx](const char* name, int value) {
        duk_push_int(ctx, value);
        duk_put_prop_string(ctx, -2, name);
    };
    put("x", box.x);
    put("y", box.y);
    put("left", box.x);
    put("top", box.y);
    put("width", box.w);
    put("height", box.h);
    put("right", box.Right());
    put("bottom", box.Bottom());
    return 1;
}

// scrollLeft (magic 0) and scrollTop (magic 1).
duk_ret_t GetScroll(duk_context* ctx)
{
    litehtml::html_tag* tag = ThisTag(ctx);
    ScrollMetrics metrics = HostOf(ctx).ScrollMetricsOf(tag);
    duk_push_int(ctx, duk_get_current_magic(ctx) == 0 ? metrics.x : metrics.y);
    return 1;
}

duk_ret_t SetScroll(duk_context* ctx)
{
    litehtml::html_tag* tag = ThisTag(ctx);
    double value = duk_to_number(ctx, 0);
    if (std::isnan(value))
        value = 0;
    // As for window coordinates, NaN becomes 0 and values are clamped to ±1e9 before the cast. The
    // other axis keeps its current offset: scrollTop = 40 with scrollLeft at 15 scrolls to (15,
    // 40).
    int offset = static_cast<int>(std::clamp(value, -1e9, 1e9));
    PageHost& host = HostOf(ctx);
    ScrollMetrics metrics = host.ScrollMetricsOf(tag);
    if (duk_get_current_magic(ctx) == 0)
        host.ScrollElementTo(tag, offset, metrics.y);
    else
        host.ScrollElementTo(tag, metrics.x, offset);
    return 0;
}

// scrollWidth (0), scrollHeight (1), clientWidth (2), clientHeight (3).
duk_ret_t GetScrollSize(duk_context* ctx)
{
    litehtml::html_tag* tag = ThisTag(ctx);
    ScrollMetrics metrics = HostOf(ctx).ScrollMetricsOf(tag);
    const int values[] = {metrics.scrollWidth, metrics.scrollHeight, metrics.clientWidth, metrics.clientHeight};
    // The magic is clamped to 0..3, so the index stays inside values.
    duk_push_int(ctx, values[std::clamp(duk_get_current_magic(ctx), 0, 3)]);
    return 1;
}

} // namespace

void ElementBindings::SetAttribute(duk_context* ctx, litehtml::html_tag& tag, const std::string& name,
                                   const std::string& value)
{
    const char* old = tag.get_attr(name.c_str());
    // Setting a value the attribute already has changes nothing and reports nothing; a missing
    // attribute is always set, even to "".
    if (old && value == old)
        return;
    tag.set_attr(name.c_str(), value.c_str());
    // Handlers in on... attributes change no picture.
    if (name.rfind("on", 0) != 0)
        Notify(ctx, tag, ChangeOfAttribute(name));
}

bool ElementBindings::PushQuery(duk_context* ctx, const litehtml::element::ptr& scope, const std::string& selectors,
                                bool includeScope, bool all)
{
    std::vector<litehtml::element::ptr> found;
    // The fourth argument asks for the first match only when all is false. When the selector
    // fails, nothing is pushed and the caller throws.
    if (!ElementQueries::Select(scope, selectors, includeScope, !all, found))
        return false;
    NodeWrappers& wrappers = HostOf(ctx).Wrappers();
    if (!all) {
        // With no match, the single result is the wrapper Push gives for a null element.
        wrappers.Push(found.empty() ? nullptr : found.front());
        return true;
    }
    duk_idx_t array = duk_push_array(ctx);
    // Array positions follow the order in which Select found the elements.
    for (size_t i = 0; i < found.size(); ++i) {
        wrappers.Push(found[i]);
        duk_put_prop_index(ctx, array, static_cast<duk_uarridx_t>(i));
    }
    return true;
}

void ElementBindings::Install(duk_context* ctx, duk_idx_t protoIdx)
{
    // The last argument of each definition is the magic value its native reads: 0 and 1 pick the
    // query kind, the id or class attribute, text or markup, and the scroll axis; 0 to 3 pick the
    // size.
    DefineMethod(ctx, protoIdx, "getAttribute", &GetAttribute, 1);
    DefineMethod(ctx, protoIdx, "setAttribute", &SetAttributeMethod, 2);
    DefineMethod(ctx, protoIdx, "removeAttribute", &RemoveAttribute, 1);
    DefineMethod(ctx, protoIdx, "hasAttribute", &HasAttribute, 1);
    DefineMethod(ctx, protoIdx, "querySelector", &QuerySelector, 1, 0);
    DefineMethod(ctx, protoIdx, "querySelectorAll", &QuerySelector, 1, 1);
    DefineMethod(ctx, protoIdx, "getBoundingClientRect", &GetBoundingClientRect, 0);
    DefineAccessor(ctx, protoIdx, "id", &GetReflected, &SetReflected, 0);
    DefineAccessor(ctx, protoIdx, "className", &GetReflected, &SetReflected, 1);
    DefineAccessor(ctx, protoIdx, "tagName", &GetTagName, nullptr);
    DefineAccessor(ctx, protoIdx, "textContent", &GetTextContent, &SetContent, 0);
    DefineAccessor(ctx, protoIdx, "innerHTML", &GetInnerHtml, &SetContent, 1);
    DefineAccessor(ctx, protoIdx, "parentNode", &GetParent, nullptr);
    DefineAccessor(ctx, protoIdx, "parentElement", &GetParent, nullptr);
    DefineAccessor(ctx, protoIdx, "children", &GetChildren, nullptr);
    DefineAccessor(ctx, protoIdx, "style", &GetStyle, nullptr);
    DefineAccessor(ctx, protoIdx, "classList", &GetClassList, nullptr);
    DefineAccessor(ctx, protoIdx, "scrollLeft", &GetScroll, &SetScroll, 0);
    DefineAccessor(ctx, protoIdx, "scrollTop", &GetScroll, &SetScroll, 1);
    DefineAccessor(ctx, protoIdx, "scrollWidth", &GetScrollSize, nullptr, 0);
    DefineAccessor(ctx, protoIdx, "scrollHeight", &GetScrollSize, nullptr, 1);
    DefineAccessor(ctx, protoIdx, "clientWidth", &GetScrollSize, nullptr, 2);
    DefineAccessor(ctx, protoIdx, "clientHeight", &GetScrollSize, nullptr, 3);
}

} // namespace wbk
