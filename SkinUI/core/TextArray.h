// A short row of texts, as a list row keeps its column texts: all of them in
// one heap block sized to their characters, and no block at all while every
// text is empty. A row of a list of many thousand rows stays a few dozen
// bytes above its characters this way, where a string per text would cost
// its inline buffer for each.
//
// An empty or unset text reads as null. A pointer from GetAt stays valid
// until the next SetAt, which builds a new block.
#pragma once

#include <windows.h>

namespace SkinUI {

class CTextArray {
public:
    CTextArray() = default;
    ~CTextArray();
    CTextArray(const CTextArray&) = delete;
    CTextArray& operator=(const CTextArray&) = delete;

    // The number of slots: one past the last slot that holds a text, 0
    // when none does.
    int GetCount() const;
    // The text of a slot, or null when it is empty or outside the array.
    LPCWSTR GetAt(int iIndex) const;
    // Sets the text of a slot, growing the array up to it; a null text
    // counts as the empty text. False, with nothing changed, when the slot
    // already holds this text or the index is negative.
    bool SetAt(int iIndex, LPCWSTR pstrText);

private:
    // The block: the slot count, then one character offset per slot (-1 for
    // an empty slot), then the non-empty texts, each with its terminator.
    int* m_pBlock = nullptr;
};

} // namespace SkinUI
