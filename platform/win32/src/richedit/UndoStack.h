// Undo and redo: each action is a replacement of text (which also covers a
// change of character formats: the same text in other formats) or a change
// of paragraph formats, with the selection it started from.
#pragma once

#include "richedit/TextDocument.h"

#include <deque>
#include <vector>

namespace win32::richedit {

struct UndoAction {
    enum class Kind { Text, Paragraphs };
    Kind kind = Kind::Text;
    // Text: [cp, cp + before.Length()) held `before`, and holds `after`.
    int cp = 0;
    Fragment before;
    Fragment after;
    // Paragraphs: the formats of paragraphs first.. before and after.
    int firstParagraph = 0;
    std::vector<int> formatsBefore;
    std::vector<int> formatsAfter;
    // Typing goes on in the same action while the caret stays at its end.
    bool typing = false;
    bool formatOnly = false;
};

class UndoStack {
public:
    // Records an action, dropping the redo actions and, past the limit, the
    // oldest undo action. A limit of 0 keeps nothing.
    void Push(UndoAction action);
    // The last action when it is typing that may go on at cp.
    UndoAction* TypingAt(int cp);
    void StopTyping() { m_typingOpen = false; }

    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }
    UndoAction TakeUndo();
    UndoAction TakeRedo();
    void PushRedo(UndoAction action) { m_redo.push_back(std::move(action)); }
    void PushUndoKeepingRedo(UndoAction action);

    void Clear();
    int Limit() const { return m_limit; }
    void SetLimit(int limit);

private:
    void Trim();

    std::deque<UndoAction> m_undo;
    std::deque<UndoAction> m_redo;
    int m_limit = 100;
    bool m_typingOpen = false;
};

} // namespace win32::richedit
