// The text of a single-line edit control and what editing does to it: the
// selection (an anchor and the caret), the text limit, the modified flag and
// the one undo record. It knows nothing of windows or pixels, so every rule
// of editing can be checked on its own.
//
// Text is stored one wchar_t per character: this layer's wchar_t is 32 bits,
// so a character beyond U+FFFF is one element, never a surrogate pair.
#pragma once

#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>

namespace win32::user {

class EditBuffer {
public:
    // What a replacement did.
    struct Replaced {
        bool changed = false;   // the text is not what it was
        bool truncated = false; // the limit cut the inserted text
    };

    const std::wstring& Text() const { return m_text; }
    size_t Length() const { return m_text.size(); }

    // The selection as EM_GETSEL reports it (start <= end), and its two ends
    // as editing keeps them: the anchor stays where a shift-selection began,
    // the caret is where the keyboard moves from.
    size_t SelectionStart() const { return std::min(m_anchor, m_caret); }
    size_t SelectionEnd() const { return std::max(m_anchor, m_caret); }
    size_t Anchor() const { return m_anchor; }
    size_t Caret() const { return m_caret; }
    bool HasSelection() const { return m_anchor != m_caret; }

    // EM_SETSEL: both ends clamped to the text; a start of -1 drops the
    // selection and leaves the caret where it is. Returns whether anything
    // moved.
    bool SetSelection(INT_PTR anchor, INT_PTR caret);

    // Replaces the selection with `text`, which is put into the case the
    // style asks for first. With `honorLimit`, only as much as the limit
    // leaves room for goes in. With `canUndo`, the change joins or starts the
    // undo record; without, the record is emptied. The caret ends after the
    // inserted text.
    // `fits`, when given, is asked about the whole new text: while it says
    // no, the inserted text loses its last character (a control without
    // horizontal scrolling takes only what it can show).
    Replaced ReplaceSelection(std::wstring text, bool canUndo, bool honorLimit,
                              const std::function<bool(const std::wstring&)>& fits = {});

    // Takes back the last edit: the text it removed comes back selected, and
    // the record becomes the edit's reverse, so a second undo redoes it.
    bool Undo();
    bool CanUndo() const { return m_undoInserted > 0 || !m_undoDeleted.empty(); }
    void EmptyUndo();

    // The text limit in characters (EM_LIMITTEXT: 0 means the largest).
    size_t Limit() const { return m_limit; }
    void SetLimit(size_t limit);

    bool Modified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

    // ES_LOWERCASE / ES_UPPERCASE, applied to inserted text.
    void SetCaseStyle(DWORD style) { m_caseStyle = style & (ES_LOWERCASE | ES_UPPERCASE); }

    // Word boundaries, as the default word-break procedure finds them:
    // a word starts after white space, and every ideograph is a word of
    // its own. Left: the start of the word before `index`. Right: the first
    // word start at or after `index`, or the end.
    size_t WordLeft(size_t index) const;
    size_t WordRight(size_t index) const;

private:
    bool IsWordStart(size_t index) const;

    std::wstring m_text;
    size_t m_anchor = 0;
    size_t m_caret = 0;
    size_t m_limit = 30000;
    bool m_modified = false;
    DWORD m_caseStyle = 0;

    // The undo record: at m_undoPosition, m_undoInserted characters went in
    // where m_undoDeleted was.
    size_t m_undoPosition = 0;
    size_t m_undoInserted = 0;
    std::wstring m_undoDeleted;
};

} // namespace win32::user
