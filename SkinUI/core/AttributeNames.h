// A class's table of skin attribute names, for SetAttribute: the name a skin
// wrote is looked up once, by length and then by text, and the answer is a
// key to switch on. Names compare case-sensitively, as wcscmp does.
//
//   constexpr CAttributeNames<Key, 3> kNames({{L"width", Key::Width}, ...});
//   Key key;
//   if (kNames.Find(pstrName, key)) switch (key) { ... }
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cwchar>
#include <string_view>

namespace SkinUI {

template <class Key, size_t N>
class CAttributeNames {
public:
    struct TEntry {
        std::wstring_view name;
        Key key;
    };

    constexpr explicit CAttributeNames(const TEntry (&entries)[N])
    {
        std::copy(entries, entries + N, m_entries);
        std::sort(m_entries, m_entries + N,
                  [](const TEntry& a, const TEntry& b) { return Less(a.name, b.name); });
        // A name written twice is a mistake in the table; in a constant
        // table it stops the build.
        for (size_t i = 1; i < N; ++i) {
            if (m_entries[i - 1].name == m_entries[i].name)
                throw "an attribute name is in the table twice";
        }
    }

    // True with the name's key when the table has the name.
    bool Find(LPCWSTR pstrName, Key& key) const
    {
        const std::wstring_view name(pstrName);
        const TEntry* end = m_entries + N;
        const TEntry* found = std::lower_bound(m_entries, end, name,
                                               [](const TEntry& entry, std::wstring_view text) {
                                                   return Less(entry.name, text);
                                               });
        if (found == end || found->name != name)
            return false;
        key = found->key;
        return true;
    }

private:
    // Shorter names first: most probes are settled by the length alone.
    static constexpr bool Less(std::wstring_view a, std::wstring_view b)
    {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    }

    TEntry m_entries[N] = {};
};

} // namespace SkinUI
