// An index of skin attribute names: the name a skin wrote is looked up by
// its length first and then among the few names of that length, and the
// answer is the key stored with it. Names compare case-sensitively, as
// wcscmp does. A class's attribute table (AttributeTable.h) keeps its
// setters here.
//
//   constexpr CAttributeNames<Key, 3> kNames({{L"width", Key::Width}, ...});
//   Key key;
//   if (kNames.Find(pstrName, key)) ...
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace SkinUI {

// One name of an index and what it stands for.
template <class Key>
struct TAttributeName {
    std::wstring_view name;
    Key key;
};

template <class Key, size_t N>
class CAttributeNames {
public:
    using TEntry = TAttributeName<Key>;

    constexpr explicit CAttributeNames(const TEntry (&entries)[N])
    {
        std::copy(entries, entries + N, m_entries);
        std::sort(m_entries, m_entries + N, [](const TEntry& a, const TEntry& b) {
            return a.name.size() != b.name.size() ? a.name.size() < b.name.size() : a.name < b.name;
        });
        // A name written twice, or too long for the index, is a mistake in
        // the table; in a constant table it stops the build.
        for (size_t i = 0; i < N; ++i) {
            if (i > 0 && m_entries[i - 1].name == m_entries[i].name)
                throw "an attribute name is in the table twice";
            if (m_entries[i].name.empty() || m_entries[i].name.size() > kMaxLength)
                throw "an attribute name is empty or too long";
        }
        // m_first[n] .. m_first[n + 1] are the entries of length n.
        size_t next = 0;
        for (size_t length = 0; length <= kMaxLength + 1; ++length) {
            while (next < N && m_entries[next].name.size() < length)
                ++next;
            m_first[length] = static_cast<unsigned char>(next);
        }
    }

    // True with the name's key when the table has the name.
    bool Find(LPCWSTR pstrName, Key& key) const
    {
        // No name in the table is longer, so a longer one is not read to
        // its end.
        size_t length = 0;
        while (pstrName[length] != L'\0') {
            if (++length > kMaxLength)
                return false;
        }
        for (size_t i = m_first[length]; i < m_first[length + 1]; ++i) {
            const std::wstring_view name = m_entries[i].name;
            size_t same = 0;
            while (same < length && name[same] == pstrName[same])
                ++same;
            if (same == length) {
                key = m_entries[i].key;
                return true;
            }
        }
        return false;
    }

private:
    static constexpr size_t kMaxLength = 31;
    static_assert(N < 256, "the index holds positions in one byte");

    TEntry m_entries[N] = {};
    unsigned char m_first[kMaxLength + 2] = {};
};

} // namespace SkinUI
