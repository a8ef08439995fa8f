// An ordered list of handlers. Calling the source calls them in order until
// one returns false, which vetoes the default processing.
//
// Handlers may add or remove handlers of the same source, and may destroy the
// source, while it is calling them: a removed handler is only unhooked (its
// slot set to null) until the outermost call has finished, so the walk never
// skips or repeats a handler and never calls into a freed delegate.
#pragma once

#include "SkinUI/core/DelegateStatic.h"
#include "SkinUI/core/StdPtrArray.h"

namespace SkinUI {

class CEventSource {
    typedef bool (*FnType)(void*);

public:
    CEventSource() : m_pState(nullptr) {}
    ~CEventSource()
    {
        if (m_pState)
            Release();
    }
    CEventSource(const CEventSource&) = delete;
    CEventSource& operator=(const CEventSource&) = delete;

    // True when a handler is attached. Asked on every placement and
    // event, and a source without handlers has no state: that answer is
    // given here.
    operator bool() const { return m_pState && HasHandlers(); }
    // Appends a copy of d unless an equal delegate is already there.
    void operator+=(const CDelegateBase& d);
    void operator+=(FnType pFn);
    // Removes the first delegate equal to d.
    void operator-=(const CDelegateBase& d);
    void operator-=(FnType pFn);
    // True when every handler returned true (or there is none).
    bool operator()(void* param);

private:
    // The handler list and the bookkeeping of running calls. Most controls
    // never get a handler for most of their sources, so a source is one
    // pointer until its first handler comes.
    struct TState {
        CStdPtrArray aDelegates;
        // Delegates removed while a call was running, freed when it ends.
        CStdPtrArray aRemoved;
        // How many calls of this source are running (handlers may call it
        // again).
        int nDispatchDepth = 0;
        // Set by the destructor so a running call stops touching the source.
        bool* pDestroyed = nullptr;
    };

    bool HasHandlers() const;
    // Frees the delegates and the state, telling a running call.
    void Release();
    // Drops the slots of delegates removed during a call and frees them.
    void Compact();

    TState* m_pState;
};

} // namespace SkinUI
