/*
 * Holds the helpers the DOM's native functions are built from: installing C functions as methods
 * or accessors that carry a magic number, finding the page host and the element a call was made
 * on, and moving text between the script stack and std::string.
 */
#include "BindingSupport.h"

#include "NodeWrappers.h"
#include "PageHost.h"
#include "ScriptContext.h"


namespace wbk {

void DefineMethod(duk_context* ctx, duk_idx_t objIdx, const char* name, duk_c_function function, duk_idx_t nargs,
                  int magic)
{
    // Makes a relative index absolute first; each push below would otherwise shift it, so -1 would
    // name the new function instead of the object.
    objIdx = duk_normalize_index(ctx, objIdx);
    duk_push_c_function(ctx, function, nargs);
    duk_set_magic(ctx, -1, magic);
    duk_put_prop_string(ctx, objIdx, name);
}

void DefineAccessor(duk_context* ctx, duk_idx_t objIdx, const char* name, duk_c_function getter,
                    duk_c_function setter, int magic)
{
    objIdx = duk_normalize_index(ctx, objIdx);
    // When no setter is given, no setter flag is set and the property has a getter only.
    duk_uint_t flags = DUK_DEFPROP_HAVE_GETTER | DUK_DEFPROP_SET_CONFIGURABLE | DUK_DEFPROP_SET_ENUMERABLE;
    duk_push_string(ctx, name);
    duk_push_c_function(ctx, getter, 0);
    duk_set_magic(ctx, -1, magic);
    if (setter) {
        duk_push_c_function(ctx, setter, 1);
        duk_set_magic(ctx, -1, magic);
        flags |= DUK_DEFPROP_HAVE_SETTER;
    }
    duk_def_prop(ctx, objIdx, flags);
}

PageHost& HostOf(duk_context* ctx)
{
    return ScriptContext::From(ctx).Host();
}

litehtml::html_tag* ThisTag(duk_context* ctx)
{
    duk_push_this(ctx);
    litehtml::html_tag* tag = HostOf(ctx).Wrappers().TagAt(-1);
    // The wrapper is popped before any throw, so the value stack is left as the function found it.
    duk_pop(ctx);
    if (!tag)
        (void)duk_type_error(ctx, "not an element");
    return tag;
}

std::string ArgText(duk_context* ctx, duk_idx_t idx, bool emptyForNothing)
{
    // An index past the arguments actually passed counts as a missing argument and gives
    // "undefined", as String(undefined) does, or empty text.
    if (!duk_is_valid_index(ctx, idx))
        return emptyForNothing ? std::string() : std::string("undefined");
    if (emptyForNothing && duk_is_null_or_undefined(ctx, idx))
        return {};
    if (duk_is_string(ctx, idx)) {
        duk_size_t length = 0;
        // The length is taken with the characters, so text holding NUL bytes comes through whole.
        const char* chars = duk_get_lstring(ctx, idx, &length);
        return std::string(chars, length);
    }
    // Any value that is not already a string is converted by the script context.
    return ScriptContext::From(ctx).SafeText(idx);
}

void PushText(duk_context* ctx, const std::string& text)
{
    duk_push_lstring(ctx, text.data(), text.size());
}

} // namespace wbk
