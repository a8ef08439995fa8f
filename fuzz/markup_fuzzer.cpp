// Feeds arbitrary bytes to the markup reader. The first byte picks the
// encoding (UTF-8, UTF-16, ANSI); the rest is the document. A loaded
// document is walked completely, attributes included, so that every view
// into the rewritten text is read.
//
// UTF-8 documents are parsed in their byte form. Each is also widened and
// parsed as wide text, and the two must give the same tree or the same
// error at the same location: any difference aborts.
#include "SkinUI/core/Markup.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// A description of everything a loaded document shows through its nodes.
// Siblings are walked in a loop and children by recursion; the depth bound
// keeps the walk itself from exhausting the stack.
void Describe(SkinUI::CMarkupNode node, int depth, std::wstring& out)
{
    for (; node.IsValid(); node = node.GetSibling()) {
        out += node.GetName();
        out += L'{';
        out += node.GetValue();
        out += L'}';
        int count = node.GetAttributeCount();
        for (int i = 0; i < count; ++i) {
            out += node.GetAttributeName(i);
            out += L'=';
            out += node.GetAttributeValue(i);
            out += L';';
            node.GetAttributeValue(node.GetAttributeName(i));
        }
        if (depth < 200) {
            out += L'(';
            Describe(node.GetChild(), depth + 1, out);
            out += L')';
        }
    }
}

std::wstring Outcome(SkinUI::CMarkup& markup, bool loaded)
{
    std::wstring out;
    if (loaded) {
        Describe(markup.GetRoot(), 0, out);
        return out;
    }
    WCHAR message[100];
    WCHAR location[50];
    markup.GetLastErrorMessage(message, 100);
    markup.GetLastErrorLocation(location, 50);
    message[99] = L'\0';
    location[49] = L'\0';
    return std::wstring(L"error: ") + message + L" @ " + location;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    int encoding = data[0] % 3;
    const BYTE* bytes = data + 1;
    DWORD count = static_cast<DWORD>(size - 1);
    SkinUI::CMarkup markup;
    std::wstring outcome = Outcome(markup, markup.LoadFromMem(bytes, count, encoding));

    if (encoding == SkinUI::CMarkup::XMLFILE_ENCODING_UTF8) {
        if (count > 2 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
            bytes += 3;
            count -= 3;
        }
        std::wstring wide;
        if (count > 0) {
            auto* text = reinterpret_cast<LPCSTR>(bytes);
            int cch = MultiByteToWideChar(CP_UTF8, 0, text, static_cast<int>(count), nullptr, 0);
            wide.resize(static_cast<size_t>(cch));
            MultiByteToWideChar(CP_UTF8, 0, text, static_cast<int>(count), wide.data(), cch);
        }
        SkinUI::CMarkup widened;
        if (Outcome(widened, widened.Load(wide.c_str())) != outcome)
            abort();
    }
    return 0;
}
