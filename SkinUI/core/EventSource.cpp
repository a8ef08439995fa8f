#include "SkinUI/core/EventSource.h"

#include <cassert>

namespace SkinUI {

void CEventSource::Release()
{
    if (m_pState->pDestroyed)
        *m_pState->pDestroyed = true;
    for (int i = 0; i < m_pState->aDelegates.GetSize(); ++i)
        delete static_cast<CDelegateBase*>(m_pState->aDelegates[i]);
    for (int i = 0; i < m_pState->aRemoved.GetSize(); ++i)
        delete static_cast<CDelegateBase*>(m_pState->aRemoved[i]);
    delete m_pState;
    m_pState = nullptr;
}

bool CEventSource::HasHandlers() const
{
    for (int i = 0; i < m_pState->aDelegates.GetSize(); ++i) {
        if (m_pState->aDelegates[i])
            return true;
    }
    return false;
}

void CEventSource::operator+=(const CDelegateBase& d)
{
    if (!m_pState)
        m_pState = new TState;
    CStdPtrArray& delegates = m_pState->aDelegates;
    for (int i = 0; i < delegates.GetSize(); ++i) {
        auto* existing = static_cast<CDelegateBase*>(delegates[i]);
        if (existing && existing->Equals(d))
            return;
    }
    delegates.Add(d.Clone());
}

void CEventSource::operator+=(FnType pFn)
{
    (*this) += CDelegateStatic(pFn);
}

void CEventSource::operator-=(const CDelegateBase& d)
{
    if (!m_pState)
        return;
    CStdPtrArray& delegates = m_pState->aDelegates;
    for (int i = 0; i < delegates.GetSize(); ++i) {
        auto* existing = static_cast<CDelegateBase*>(delegates[i]);
        if (existing && existing->Equals(d)) {
            if (m_pState->nDispatchDepth > 0) {
                // A call is walking the list: keep the positions as they are
                // and free the delegate once the walk is over.
                delegates.SetAt(i, nullptr);
                m_pState->aRemoved.Add(existing);
            } else {
                delete existing;
                delegates.Remove(i);
            }
            return;
        }
    }
}

void CEventSource::operator-=(FnType pFn)
{
    (*this) -= CDelegateStatic(pFn);
}

bool CEventSource::operator()(void* param)
{
    if (!m_pState)
        return true;
    // The state stays while the call runs: only the destructor frees it,
    // and a destroyed source is never touched again below.
    TState* state = m_pState;
    bool destroyed = false;
    bool* outerDestroyed = state->pDestroyed;
    state->pDestroyed = &destroyed;
    ++state->nDispatchDepth;

    bool result = true;
    // The size is read again on every step: handlers added during the call
    // are reached when they land after the current position.
    for (int i = 0; i < state->aDelegates.GetSize(); ++i) {
        auto* delegate = static_cast<CDelegateBase*>(state->aDelegates[i]);
        if (!delegate)
            continue;
        bool handled = (*delegate)(param);
        if (destroyed)
            break;
        if (!handled) {
            result = false;
            break;
        }
    }

    if (destroyed) {
        // The source is gone; tell any call further out before leaving.
        if (outerDestroyed)
            *outerDestroyed = true;
        return false;
    }
    state->pDestroyed = outerDestroyed;
    if (--state->nDispatchDepth == 0)
        Compact();
    return result;
}

void CEventSource::Compact()
{
    assert(m_pState && m_pState->nDispatchDepth == 0);
    CStdPtrArray& removed = m_pState->aRemoved;
    if (removed.IsEmpty())
        return;
    CStdPtrArray& delegates = m_pState->aDelegates;
    for (int i = delegates.GetSize() - 1; i >= 0; --i) {
        if (!delegates[i])
            delegates.Remove(i);
    }
    for (int i = 0; i < removed.GetSize(); ++i)
        delete static_cast<CDelegateBase*>(removed[i]);
    removed.Empty();
}

} // namespace SkinUI
