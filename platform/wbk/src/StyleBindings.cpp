/*
 * Gives page scripts element.style and element.classList objects. Each prototype is built once and
 * kept under a hidden key in the global stash. Every function on it finds its element through the
 * hidden owner property of the object it is called on. On each call the style functions parse the
 * element's style attribute into an InlineStyle, read or change one property, and write the
 * attribute back through ElementBindings::SetAttribute. The class-list functions do the same with
 * the class attribute split into unique tokens. Nothing is cached between calls, so the attributes
 * are the only store and edits made to them by other means show at the next call.
 */
#include "StyleBindings.h"

#include "BindingSupport.h"
#include "ElementBindings.h"
#include "InlineStyle.h"
#include "NodeWrappers.h"
#include "PageHost.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace wbk {

// A hidden symbol, which page scripts cannot read or overwrite; style and class-list objects keep
// their owner under it, and OwnerTag reads it back.
const char* const StyleBindings::kOwnerKey = DUK_HIDDEN_SYMBOL("owner");

namespace {

// Keys in the global stash under which PushStashed keeps the single style prototype and the single
// class-list prototype once made.
const char* kStylePrototypeKey = DUK_HIDDEN_SYMBOL("StylePrototype");
const char* kClassListPrototypeKey = DUK_HIDDEN_SYMBOL("ClassListPrototype");

// The properties element.style offers by name; each is also reachable in
// its camel-case form (background-color as backgroundColor).
const char* const kStyleProperties[] = {
    "background", "background-attachment", "background-clip", "background-color", "background-image",
    "background-origin", "background-position", "background-repeat", "background-size", "border",
    "border-bottom", "border-bottom-color", "border-bottom-left-radius", "border-bottom-right-radius",
    "border-bottom-style", "border-bottom-width", "border-collapse", "border-color", "border-left",
    "border-left-color", "border-left-style", "border-left-width", "border-radius", "border-right",
    "border-right-color", "border-right-style", "border-right-width", "border-spacing", "border-style",
    "border-top", "border-top-color", "border-top-left-radius", "border-top-right-radius", "border-top-style",
    "border-top-width", "border-width", "bottom", "box-sizing", "caption-side", "clear", "color", "content",
    "cursor", "display", "float", "font", "font-family", "font-size", "font-style", "font-variant",
    "font-weight", "height", "left", "letter-spacing", "line-height", "list-style", "list-style-image",
    "list-style-position", "list-style-type", "margin", "margin-bottom", "margin-left", "margin-right",
    "margin-top", "max-height", "max-width", "min-height", "min-width", "opacity", "overflow", "padding",
    "padding-bottom", "padding-left", "padding-right", "padding-top", "position", "right", "table-layout",
    "text-align", "text-decoration", "text-indent", "text-transform", "top", "vertical-align", "visibility",
    "white-space", "width", "word-spacing", "z-index",
};

// Drops each hyphen and uppercases the letter after it, so border-top-left-radius becomes
// borderTopLeftRadius; a name without hyphens, such as float, comes out unchanged.
std::string CamelCase(const char* name)
{
    std::string out;
    bool upper = false;
    for (const char* p = name; *p; ++p) {
        if (*p == '-') {
            upper = true;
            continue;
        }
        out.push_back(upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*p))) : *p);
        upper = false;
    }
    return out;
}

// The element of the style or class-list object this function was called
// on; throws a TypeError when there is none.
litehtml::html_tag* OwnerTag(duk_context* ctx)
{
    // Leaves the value stack as it found it, since both this and the owner value are popped before
    // any throw; a this that is not an object, or an owner TagAt cannot resolve, gives a null tag.
    duk_push_this(ctx);
    litehtml::html_tag* tag = nullptr;
    if (duk_is_object(ctx, -1)) {
        duk_get_prop_string(ctx, -1, StyleBindings::kOwnerKey);
        tag = HostOf(ctx).Wrappers().TagAt(-1);
        duk_pop(ctx);
    }
    duk_pop(ctx);
    // duk_type_error does not return, so every caller may use the tag without a null check.
    if (!tag)
        (void)duk_type_error(ctx, "not a style of an element");
    return tag;
}

void WriteStyle(duk_context* ctx, litehtml::html_tag& tag, const std::string& name, const std::string& value)
{
    // The attribute is parsed afresh at every call and the name lowered, so setProperty("Color",
    // "red") sets color.
    InlineStyle style(tag.get_attr("style", ""));
    // The attribute is rewritten only when Set returns true.
    if (style.Set(LowerAscii(name), value))
        ElementBindings::SetAttribute(ctx, tag, "style", style.ToString());
}

duk_ret_t GetStyleProperty(duk_context* ctx)
{
    litehtml::html_tag* tag = OwnerTag(ctx);
    // The magic is the table index each accessor was given in MakeStylePrototype, so
    // backgroundColor (index 3) reads background-color.
    const char* name = kStyleProperties[duk_get_current_magic(ctx)];
    PushText(ctx, InlineStyle(tag->get_attr("style", "")).Get(name));
    return 1;
}

duk_ret_t SetStyleProperty(duk_context* ctx)
{
    litehtml::html_tag* tag = OwnerTag(ctx);
    WriteStyle(ctx, *tag, kStyleProperties[duk_get_current_magic(ctx)], ArgText(ctx, 0, true));
    return 0;
}

duk_ret_t GetCssText(duk_context* ctx)
{
    litehtml::html_tag* tag = OwnerTag(ctx);
    PushText(ctx, InlineStyle(tag->get_attr("style", "")).ToString());
    return 1;
}

duk_ret_t SetCssText(duk_context* ctx)
{
    litehtml::html_tag* tag = OwnerTag(ctx);
    // The given text is stored as InlineStyle serializes it, not as written, and the attribute is
    // written even when nothing changed.
    ElementBindings::SetAttribute(ctx, *tag, "style", InlineStyle(ArgText(ctx, 0, true)).ToString());
    return 0;
}

duk_ret_t GetPropertyValue(duk_context* ctx)
{
    litehtml::html_tag* tag = OwnerTag(ctx);
    PushText(ctx, InlineStyle(tag->get_attr("style", "")).Get(LowerAscii(ArgText(ctx, 0))));
    return 1;
}

duk_ret_t SetProperty(duk_context* ctx)
{
    litehtml::html_tag* tag = OwnerTag(ctx);
    WriteStyle(ctx, *tag, ArgText(ctx, 0), ArgText(ctx, 1, true));
    return 0;
}

duk_ret_t RemoveProperty(duk_context* ctx)
{
    litehtml::html_tag* tag = OwnerTag(ctx);
    // The old value is taken before the change and returned whether or not the property was set;
    // setting the empty string is how the property is cleared.
    std::string name = LowerAscii(ArgText(ctx, 0));
    InlineStyle style(tag->get_attr("style", ""));
    std::string old = style.Get(name);
    if (style.Set(name, ""))
        ElementBindings::SetAttribute(ctx, *tag, "style", style.ToString());
    PushText(ctx, old);
    return 1;
}

// The class list as tokens.
std::vector<std::string> ClassTokens(litehtml::html_tag& tag)
{
    // Splits at whitespace as isspace sees it and keeps the first copy of each token, so "a  b a"
    // gives [a, b]; an empty or all-space attribute gives no tokens.
    std::vector<std::string> tokens;
    std::string current;
    // The loop also visits the terminating NUL, which flushes the last token before the break.
    for (const char* p = tag.get_attr("class", ""); ; ++p) {
        if (*p == 0 || std::isspace(static_cast<unsigned char>(*p))) {
            if (!current.empty() && std::find(tokens.begin(), tokens.end(), current) == tokens.end())
                tokens.push_back(current);
            current.clear();
            if (*p == 0)
                break;
        } else {
            current.push_back(*p);
        }
    }
    return tokens;
}

void WriteClassTokens(duk_context* ctx, litehtml::html_tag& tag, const std::vector<std::string>& tokens)
{
    std::string value;
    // Joins with single spaces, so any rewrite also normalizes spacing and drops duplicates; an
    // empty list writes an empty class attribute rather than removing it.
    for (const std::string& token : tokens)
        value += (value.empty() ? "" : " ") + token;
    ElementBindings::SetAttribute(ctx, tag, "class", value);
}

// 0 for a usable token, else the error a browser would throw.
int TokenError(const std::string& token)
{
    // Only these two codes reach ThrowTokenError: an empty token gives SyntaxError, and one
    // holding any whitespace gives the generic Error labelled InvalidCharacterError.
    if (token.empty())
        return DUK_ERR_SYNTAX_ERROR;
    for (char c : token) {
        if (std::isspace(static_cast<unsigned char>(c)))
            return DUK_ERR_ERROR;
    }
    return 0;
}

duk_ret_t ThrowTokenError(duk_context* ctx, int error)
{
    if (error == DUK_ERR_SYNTAX_ERROR)
        return duk_error(ctx, DUK_ERR_SYNTAX_ERROR, "SyntaxError: empty class name");
    return duk_error(ctx, DUK_ERR_ERROR, "InvalidCharacterError: class name with a space");
}

// add (magic 0) and remove (magic 1), each with any number of tokens.
duk_ret_t AddOrRemoveClasses(duk_context* ctx)
{
    // The vectors and strings live in an inner block that closes before ThrowTokenError, so they
    // are destroyed before the engine throws, whichever way it unwinds.
    int error = 0;
    {
        litehtml::html_tag* tag = OwnerTag(ctx);
        bool add = duk_get_current_magic(ctx) == 0;
        std::vector<std::string> given;
        // Arguments are checked in order and the loop stops at the first bad one, before the
        // attribute is read, so one invalid token leaves the class list unchanged.
        for (duk_idx_t i = 0, count = duk_get_top(ctx); i < count && !error; ++i) {
            given.push_back(ArgText(ctx, i));
            error = TokenError(given.back());
        }
        if (!error) {
            // Example: with class "a b", add("b", "c") gives [a, b, c], and remove("a", "x") on
            // that gives [b, c], the absent x being ignored; any valid call rewrites the
            // attribute.
            std::vector<std::string> tokens = ClassTokens(*tag);
            for (const std::string& token : given) {
                auto found = std::find(tokens.begin(), tokens.end(), token);
                if (add && found == tokens.end())
                    tokens.push_back(token);
                else if (!add && found != tokens.end())
                    tokens.erase(found);
            }
            WriteClassTokens(ctx, *tag, tokens);
        }
    }
    if (error)
        return ThrowTokenError(ctx, error);
    return 0;
}

duk_ret_t ToggleClass(duk_context* ctx)
{
    int error = 0;
    bool present = false;
    {
        litehtml::html_tag* tag = OwnerTag(ctx);
        std::string token = ArgText(ctx, 0);
        error = TokenError(token);
        if (!error) {
            std::vector<std::string> tokens = ClassTokens(*tag);
            auto found = std::find(tokens.begin(), tokens.end(), token);
            bool has = found != tokens.end();
            // Without a second argument the token flips; with one, its truth decides. Example:
            // with class "a b", toggle("b") erases b, writes "a" and returns false, while
            // toggle("c", true) appends c and returns true.
            present = duk_is_undefined(ctx, 1) ? !has : duk_to_boolean(ctx, 1);
            if (present && !has)
                tokens.push_back(token);
            else if (!present && has)
                tokens.erase(found);
            // The attribute is written only when presence changes, unlike add and remove.
            if (present != has)
                WriteClassTokens(ctx, *tag, tokens);
        }
    }
    if (error)
        return ThrowTokenError(ctx, error);
    duk_push_boolean(ctx, present);
    return 1;
}

duk_ret_t ContainsClass(duk_context* ctx)
{
    litehtml::html_tag* tag = OwnerTag(ctx);
    std::string token = ArgText(ctx, 0);
    // No token check here: an empty name or one with a space is never among the tokens, so the
    // answer is false.
    std::vector<std::string> tokens = ClassTokens(*tag);
    duk_push_boolean(ctx, std::find(tokens.begin(), tokens.end(), token) != tokens.end());
    return 1;
}

duk_ret_t ClassListLength(duk_context* ctx)
{
    litehtml::html_tag* tag = OwnerTag(ctx);
    // Counts unique tokens, so class "a a" has length 1.
    duk_push_uint(ctx, static_cast<duk_uint_t>(ClassTokens(*tag).size()));
    return 1;
}

duk_ret_t ClassListText(duk_context* ctx)
{
    litehtml::html_tag* tag = OwnerTag(ctx);
    // Gives the attribute as written, spaces and duplicates included, not the normalized list.
    duk_push_string(ctx, tag->get_attr("class", ""));
    return 1;
}

// The prototypes are made when a page first asks for element.style or
// element.classList: most pages never do, and the style prototype alone
// holds some two hundred functions.
void MakeStylePrototype(duk_context* ctx)
{
    // Leaves the new prototype on the stack for PushStashed; float also answers to cssFloat with
    // the same magic.
    duk_push_object(ctx);
    int count = static_cast<int>(sizeof kStyleProperties / sizeof kStyleProperties[0]);
    for (int i = 0; i < count; ++i) {
        std::string camel = CamelCase(kStyleProperties[i]);
        DefineAccessor(ctx, -1, camel.c_str(), &GetStyleProperty, &SetStyleProperty, i);
        if (camel == "float")
            DefineAccessor(ctx, -1, "cssFloat", &GetStyleProperty, &SetStyleProperty, i);
    }
    DefineAccessor(ctx, -1, "cssText", &GetCssText, &SetCssText);
    DefineMethod(ctx, -1, "getPropertyValue", &GetPropertyValue, 1);
    DefineMethod(ctx, -1, "setProperty", &SetProperty, 2);
    DefineMethod(ctx, -1, "removeProperty", &RemoveProperty, 1);
}

void MakeClassListPrototype(duk_context* ctx)
{
    duk_push_object(ctx);
    // add and remove share one function, told apart by magic 0 and 1; length and value have no
    // setter.
    DefineMethod(ctx, -1, "add", &AddOrRemoveClasses, DUK_VARARGS, 0);
    DefineMethod(ctx, -1, "remove", &AddOrRemoveClasses, DUK_VARARGS, 1);
    DefineMethod(ctx, -1, "toggle", &ToggleClass, 2);
    DefineMethod(ctx, -1, "contains", &ContainsClass, 1);
    DefineMethod(ctx, -1, "toString", &ClassListText, 0);
    DefineAccessor(ctx, -1, "length", &ClassListLength, nullptr);
    DefineAccessor(ctx, -1, "value", &ClassListText, nullptr);
}

// Pushes the prototype kept under key, making it on first use.
void PushStashed(duk_context* ctx, const char* key, void (*make)(duk_context*))
{
    // First use: [stash, undefined] → [stash] → [stash, proto] → [stash, proto, proto] → stored,
    // [stash, proto]. A later use finds [stash, proto] at once. Either way, removing the stash
    // leaves one new value, the prototype.
    duk_push_global_stash(ctx);
    if (!duk_get_prop_string(ctx, -1, key)) {
        duk_pop(ctx);
        make(ctx);
        duk_dup(ctx, -1);
        duk_put_prop_string(ctx, -3, key);
    }
    duk_remove(ctx, -2);
}

} // namespace

void StyleBindings::PushStylePrototype(duk_context* ctx)
{
    PushStashed(ctx, kStylePrototypeKey, &MakeStylePrototype);
}

void StyleBindings::PushClassListPrototype(duk_context* ctx)
{
    PushStashed(ctx, kClassListPrototypeKey, &MakeClassListPrototype);
}

} // namespace wbk
