// The single-line edit control's text, selection, limit and undo record.
#include "user/EditBuffer.h"

#include "text/TextCodec.h"

#include <cassert>

namespace win32::user {

namespace {

// The largest limit a single-line control takes (EM_LIMITTEXT with 0).
constexpr size_t kLargestLimit = 0x7FFFFFFE;

bool IsSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == 0x3000 || c == 0xA0;
}

// Ideographs, kana and hangul: a line may break on either side of each, and
// so a word is one of them.
bool IsIdeographic(wchar_t c)
{
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x3001 && c <= 0x303F) || (c >= 0x20000 && c <= 0x3FFFF);
}

} // namespace

bool EditBuffer::SetSelection(INT_PTR anchor, INT_PTR caret)
{
    size_t newAnchor, newCaret;
    if (anchor == -1) {
        newAnchor = newCaret = m_caret;
    } else {
        // Other negative numbers are huge unsigned ones, as the message
        // carries them: they reach the end.
        newAnchor = std::min(static_cast<size_t>(anchor), m_text.size());
        newCaret = std::min(static_cast<size_t>(caret), m_text.size());
    }
    if (newAnchor == m_anchor && newCaret == m_caret)
        return false;
    m_anchor = newAnchor;
    m_caret = newCaret;
    return true;
}

EditBuffer::Replaced EditBuffer::ReplaceSelection(std::wstring text, bool canUndo, bool honorLimit,
                                                  const std::function<bool(const std::wstring&)>& fits)
{
    Replaced result;
    const size_t start = SelectionStart();
    const size_t end = SelectionEnd();
    for (wchar_t& c : text) {
        if (m_caseStyle & ES_LOWERCASE)
            c = FoldCase(c);
        else if (m_caseStyle & ES_UPPERCASE)
            c = UpperCase(c);
    }

    // Pass 1: the limit. What stays of the text after the deletion leaves
    // room for so much of the insertion.
    const size_t kept = m_text.size() - (end - start);
    if (honorLimit && kept + text.size() > m_limit) {
        result.truncated = true;
        text.resize(kept >= m_limit ? 0 : m_limit - kept);
    }

    // Pass 2: the deletion, and its part of the undo record. Deleting next
    // to the last deletion (Delete held, or Backspace held) grows it.
    if (end > start) {
        std::wstring deleted = m_text.substr(start, end - start);
        if (canUndo) {
            if (m_undoInserted == 0 && !m_undoDeleted.empty() && start == m_undoPosition) {
                m_undoDeleted += deleted;
            } else if (m_undoInserted == 0 && !m_undoDeleted.empty() && end == m_undoPosition) {
                m_undoDeleted.insert(0, deleted);
                m_undoPosition = start;
            } else {
                m_undoDeleted = std::move(deleted);
                m_undoPosition = start;
            }
            m_undoInserted = 0;
        } else {
            EmptyUndo();
        }
        m_text.erase(start, end - start);
        result.changed = true;
    }

    // Pass 3: the insertion, cut further while the text does not fit.
    size_t inserted = text.size();
    if (inserted > 0) {
        m_text.insert(start, text);
        if (fits) {
            while (inserted > 0 && !fits(m_text)) {
                m_text.erase(start + inserted - 1, 1);
                --inserted;
                result.truncated = true;
            }
        }
    }
    if (inserted > 0) {
        if (canUndo) {
            // Typing on at the end of the last insertion, or where the last
            // deletion was, grows the record; anything else starts a new one.
            if (start == m_undoPosition || (m_undoInserted > 0 && start == m_undoPosition + m_undoInserted)) {
                m_undoInserted += inserted;
            } else {
                m_undoPosition = start;
                m_undoInserted = inserted;
                m_undoDeleted.clear();
            }
        } else {
            EmptyUndo();
        }
        result.changed = true;
    }

    m_anchor = m_caret = start + inserted;
    if (result.changed)
        m_modified = true;
    assert(m_caret <= m_text.size());
    return result;
}

bool EditBuffer::Undo()
{
    if (!CanUndo())
        return false;
    const size_t position = std::min(m_undoPosition, m_text.size());
    const size_t inserted = std::min(m_undoInserted, m_text.size() - position);
    std::wstring restore = m_undoDeleted;
    m_anchor = position;
    m_caret = position + inserted;
    EmptyUndo();
    // The reverse goes into the record, so undoing again redoes. The case
    // style does not apply: the text comes back as it was.
    const DWORD caseStyle = m_caseStyle;
    m_caseStyle = 0;
    ReplaceSelection(std::move(restore), true, false);
    m_caseStyle = caseStyle;
    m_anchor = m_undoPosition;
    m_caret = std::min(m_undoPosition + m_undoInserted, m_text.size());
    return true;
}

void EditBuffer::EmptyUndo()
{
    m_undoPosition = 0;
    m_undoInserted = 0;
    m_undoDeleted.clear();
}

void EditBuffer::SetLimit(size_t limit)
{
    m_limit = limit == 0 ? kLargestLimit : std::min(limit, kLargestLimit);
}

bool EditBuffer::IsWordStart(size_t index) const
{
    if (index == 0 || index >= m_text.size())
        return false;
    wchar_t c = m_text[index];
    wchar_t before = m_text[index - 1];
    if (IsSpace(c))
        return false;
    return IsSpace(before) || IsIdeographic(c) || IsIdeographic(before);
}

size_t EditBuffer::WordLeft(size_t index) const
{
    index = std::min(index, m_text.size());
    if (index > 0)
        --index;
    while (index > 0 && !IsWordStart(index))
        --index;
    return index;
}

size_t EditBuffer::WordRight(size_t index) const
{
    while (index < m_text.size() && !IsWordStart(index))
        ++index;
    return std::min(index, m_text.size());
}

} // namespace win32::user
