/*
 * Reads and replaces an element's children for scripts. Markup serialises the children recursively
 * through WriteChildren. It skips ::before and ::after boxes, escapes text and attribute values,
 * and writes the text inside script and style unchanged. ReplaceWithText and ReplaceWithMarkup
 * first clear the children with RemoveChildren, then append new nodes and call parse_styles on
 * each one. ReplaceWithMarkup parses the markup into a separate document, takes the elements out
 * of its head and body, and points every moved node at el's document before appending it.
 */
#include "ElementContent.h"

#include "ElementAccess.h"
#include "MasterStyleSheet.h"

#include <litehtml/el_before_after.h>
#include <litehtml/el_comment.h>
#include <litehtml/el_space.h>
#include <litehtml/el_text.h>

#include <cstring>
#include <vector>

namespace wbk {

namespace {

// Elements that have no end tag.
bool IsVoid(const char* tag)
{
    // Void tags get only an opening tag, with no children and no end tag. The comparison uses
    // strcmp, so it is exact and case sensitive: "BR" is not treated as void.
    static const char* const kVoid[] = {"area", "base", "br", "col", "embed", "hr", "img", "input",
                                        "link", "meta", "param", "source", "track", "wbr"};
    for (const char* name : kVoid) {
        if (!std::strcmp(tag, name))
            return true;
    }
    return false;
}

// An ampersand is always escaped. In attribute mode only the double quote is escaped as well,
// because values are written inside double quotes; in text mode only < and > are. For example,
// a<"b" becomes a&lt;"b" as text and a<&quot;b&quot; as an attribute.
void AppendEscaped(const std::string& text, bool attribute, std::string& out)
{
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += attribute ? "<" : "&lt;";
            break;
        case '>':
            out += attribute ? ">" : "&gt;";
            break;
        case '"':
            out += attribute ? "&quot;" : "\"";
            break;
        default:
            out.push_back(c);
        }
    }
}

// Writes the children of el. Text inside script and style is written as
// it is, the way an HTML parser reads it back.
void WriteChildren(const litehtml::element::ptr& el, std::string& out, int depth)
{
    // The tag name can be null, so it is checked before either strcmp.
    const char* parentTag = el->get_tagName();
    bool rawText = parentTag && (!std::strcmp(parentTag, "script") || !std::strcmp(parentTag, "style"));
    for (size_t i = 0, count = el->get_children_count(); i < count; ++i) {
        litehtml::element::ptr child = el->get_child(static_cast<int>(i));
        // A ::before or ::after box is skipped together with everything under it.
        if (!ElementContent::IsPageElement(child.get()))
            continue;
        // Comment text goes back between its delimiters without escaping.
        if (child->is_comment()) {
            std::string text;
            child->get_text(text);
            out += "<!--" + text + "-->";
            continue;
        }
        // Any child that is not an html_tag (word or space nodes) is written as text.
        auto* tag = dynamic_cast<litehtml::html_tag*>(child.get());
        if (!tag) {
            std::string text;
            child->get_text(text);
            if (rawText)
                out += text;
            else
                AppendEscaped(text, false, out);
            continue;
        }
        const char* name = tag->get_tagName();
        out += "<";
        out += name;
        // Attributes are written in the order ElementAccess::Attributes yields them, each value
        // escaped in attribute mode.
        for (const auto& [attribute, value] : ElementAccess::Attributes(*tag)) {
            out += " " + attribute + "=\"";
            AppendEscaped(value, true, out);
            out += "\"";
        }
        out += ">";
        if (IsVoid(name))
            continue;
        // Markup nested past this depth is cut rather than recursed into.
        if (depth < 512)
            WriteChildren(child, out, depth + 1);
        // The end tag is written even when the depth limit cut the children, so the output stays
        // balanced.
        out += "</";
        out += name;
        out += ">";
    }
}

} // namespace

bool ElementContent::IsPageElement(const litehtml::element* el)
{
    // False for null and for any el_before_after_base.
    return el && !dynamic_cast<const litehtml::el_before_after_base*>(el);
}

// Returns true for the root itself. A detached subtree ends at a null parent and returns false, as
// does an element with no document.
bool ElementContent::IsInDocument(const litehtml::element::ptr& el)
{
    if (!el)
        return false;
    auto doc = el->get_document();
    if (!doc)
        return false;
    litehtml::element::ptr root = doc->root();
    for (litehtml::element::ptr current = el; current; current = current->parent()) {
        if (current == root)
            return true;
    }
    return false;
}

std::string ElementContent::Text(const litehtml::element::ptr& el)
{
    std::string text;
    el->get_text(text);
    return text;
}

// Children are removed from the last one backwards. The loop stops if removeChild fails, so it
// cannot spin on a child that will not come off. hadPseudo accumulates over every child that was
// removed.
bool ElementContent::RemoveChildren(const litehtml::element::ptr& el)
{
    bool hadPseudo = false;
    while (el->get_children_count() > 0) {
        litehtml::element::ptr child = el->get_child(static_cast<int>(el->get_children_count() - 1));
        hadPseudo = hadPseudo || !IsPageElement(child.get());
        if (!el->removeChild(child))
            break;
    }
    return hadPseudo;
}

bool ElementContent::ReplaceWithText(const litehtml::element::ptr& el, const std::string& text)
{
    bool hadPseudo = RemoveChildren(el);
    auto doc = el->get_document();
    // With no document or with empty text, el is still left empty, and the pseudo flag is still
    // returned.
    if (!doc || text.empty())
        return hadPseudo;
    std::vector<litehtml::element::ptr> added;
    // The container decides the split: each word it reports becomes an el_text and each space an
    // el_space, in the order reported.
    doc->container()->split_text(
        text.c_str(), [&](const char* word) { added.push_back(std::make_shared<litehtml::el_text>(word, doc)); },
        [&](const char* space) { added.push_back(std::make_shared<litehtml::el_space>(space, doc)); });
    // Each node is styled only after appendChild has given it its parent.
    for (const litehtml::element::ptr& child : added) {
        el->appendChild(child);
        child->parse_styles();
    }
    return hadPseudo;
}

// Whether ::before or ::after boxes were removed is not reported to the caller here.
void ElementContent::ReplaceWithMarkup(const litehtml::element::ptr& el, const std::string& markup)
{
    RemoveChildren(el);
    auto doc = el->get_document();
    if (!doc || markup.empty())
        return;
    // The markup becomes a document of its own (the parser builds html,
    // head and body round it); its elements then move into el and into
    // this document. The layout engine's own way to add markup to a
    // document revisits every table element the document ever styled,
    // including ones scripts have removed since, and crashes on those.
    litehtml::document::ptr fragment =
        litehtml::document::createFromUTF8(markup.c_str(), doc->container(), &MasterContext());
    // If parsing fails, el is left with no children.
    if (!fragment || !fragment->root())
        return;
    // The nodes are collected before any of them is moved, because removing a child while
    // iterating would shift the indices. Children of head come before those of body.
    std::vector<litehtml::element::ptr> moved;
    litehtml::element::ptr html = fragment->root();
    for (size_t i = 0; i < html->get_children_count(); ++i) {
        litehtml::element::ptr part = html->get_child(static_cast<int>(i));
        for (size_t j = 0; j < part->get_children_count(); ++j)
            moved.push_back(part->get_child(static_cast<int>(j)));
    }
    for (const litehtml::element::ptr& child : moved) {
        // The node is detached from the fragment before it joins el.
        if (litehtml::element::ptr parent = child->parent())
            parent->removeChild(child);
        // An explicit stack sets the document on the node and on every descendant without
        // recursing.
        std::vector<litehtml::element::ptr> pending{child};
        while (!pending.empty()) {
            litehtml::element::ptr current = std::move(pending.back());
            pending.pop_back();
            // ElementAccess::Document gives a writable reference to the element's document
            // pointer.
            ElementAccess::Document(*current) = doc;
            for (size_t i = 0, count = current->get_children_count(); i < count; ++i)
                pending.push_back(current->get_child(static_cast<int>(i)));
        }
        el->appendChild(child);
        // Fonts come from the document: the fragment's go with it.
        child->parse_styles();
    }
}

// Only the children are written; el's own tag is not.
std::string ElementContent::Markup(const litehtml::element::ptr& el)
{
    std::string out;
    WriteChildren(el, out, 0);
    return out;
}

} // namespace wbk
