// Helpers shared by the markup reader's tests: a compact dump of a loaded
// tree and loaders that report the error texts.
#pragma once

#include "SkinUI/core/Markup.h"

#include <string>

namespace markup_test {

// Name[attr=value,...]{text}(children...) with siblings separated by ";".
inline std::wstring Dump(SkinUI::CMarkupNode node)
{
    std::wstring out;
    for (bool first = true; node.IsValid(); node = node.GetSibling(), first = false) {
        if (!first)
            out += L";";
        out += node.GetName();
        if (node.HasAttributes()) {
            out += L"[";
            for (int i = 0; i < node.GetAttributeCount(); ++i) {
                if (i > 0)
                    out += L",";
                out += node.GetAttributeName(i);
                out += L"=";
                out += node.GetAttributeValue(i);
            }
            out += L"]";
        }
        if (node.GetValue()[0] != L'\0') {
            out += L"{";
            out += node.GetValue();
            out += L"}";
        }
        if (node.HasChildren())
            out += L"(" + Dump(node.GetChild()) + L")";
    }
    return out;
}

inline std::wstring ErrorMessage(const SkinUI::CMarkup& markup)
{
    WCHAR text[100] = {};
    markup.GetLastErrorMessage(text, 100);
    return text;
}

inline std::wstring ErrorLocation(const SkinUI::CMarkup& markup)
{
    WCHAR text[50] = {};
    markup.GetLastErrorLocation(text, 50);
    return text;
}

// What a load gave: the dump of the tree, or the error and its location.
inline std::wstring Outcome(const SkinUI::CMarkup& markup, bool loaded)
{
    if (!loaded)
        return L"error: " + ErrorMessage(markup) + L" @ " + ErrorLocation(markup);
    return Dump(const_cast<SkinUI::CMarkup&>(markup).GetRoot());
}

// Loads a text as given (the wide form) and as UTF-8 bytes, whose parse runs
// on the bytes; both must give the same outcome, which is returned.
inline std::wstring OutcomeBothWays(const std::wstring& text, bool preserveWhitespace = true)
{
    SkinUI::CMarkup wide;
    wide.SetPreserveWhitespace(preserveWhitespace);
    std::wstring expected = Outcome(wide, wide.Load(text.c_str()));

    int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                   nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    SkinUI::CMarkup utf8;
    utf8.SetPreserveWhitespace(preserveWhitespace);
    bool loaded = utf8.LoadFromMem(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()),
                                   SkinUI::CMarkup::XMLFILE_ENCODING_UTF8);
    std::wstring actual = Outcome(utf8, loaded);
    if (actual != expected)
        return L"UTF-8 gave " + actual + L", wide text gave " + expected;
    return expected;
}

} // namespace markup_test
