/*
 * Keeps undo and redo actions in deques, newest at the back; Trim drops the oldest undo actions
 * past m_limit. m_typingOpen lets TypingAt return the last action so typing can grow it, and
 * taking, clearing or trimming to empty ends it.
 */
#include "richedit/UndoStack.h"

#include <utility>

namespace win32::richedit {

void UndoStack::Push(UndoAction action)
{
    m_redo.clear();
    m_typingOpen = action.typing;
    m_undo.push_back(std::move(action));
    Trim();
}

UndoAction* UndoStack::TypingAt(int cp)
{
    if (!m_typingOpen || m_undo.empty())
        return nullptr;
    UndoAction& last = m_undo.back();
    // Typing goes on only when the caret is right after the text the last action inserted: cp 10
    // with an after of length 3 needs cp 13.
    if (last.kind != UndoAction::Kind::Text || !last.typing || last.cp + last.after.Length() != cp)
        return nullptr;
    m_redo.clear();
    return &last;
}

UndoAction UndoStack::TakeUndo()
{
    UndoAction action = std::move(m_undo.back());
    m_undo.pop_back();
    m_typingOpen = false;
    return action;
}

UndoAction UndoStack::TakeRedo()
{
    UndoAction action = std::move(m_redo.back());
    m_redo.pop_back();
    m_typingOpen = false;
    return action;
}

void UndoStack::PushUndoKeepingRedo(UndoAction action)
{
    m_undo.push_back(std::move(action));
    Trim();
}

void UndoStack::Clear()
{
    m_undo.clear();
    m_redo.clear();
    m_typingOpen = false;
}

void UndoStack::SetLimit(int limit)
{
    m_limit = limit < 0 ? 0 : limit;
    Trim();
    while (static_cast<int>(m_redo.size()) > m_limit)
        m_redo.pop_front();
}

void UndoStack::Trim()
{
    while (static_cast<int>(m_undo.size()) > m_limit)
        m_undo.pop_front();
    if (m_undo.empty())
        m_typingOpen = false;
}

} // namespace win32::richedit
