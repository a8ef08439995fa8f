// The application's hook object of a Flash host. The host takes and drops
// its reference; the event slots are for the player's events, which the
// host's event sink does not route.
#pragma once

#include <oaidl.h>

namespace SkinUI {

class CFlashEventHandler {
public:
    virtual ~CFlashEventHandler() = default;

    virtual ULONG STDMETHODCALLTYPE DropReference() = 0;
    virtual ULONG STDMETHODCALLTYPE TakeReference() = 0;
    virtual HRESULT HandleReadyStateChange(long) { return S_OK; }
    virtual HRESULT HandleProgress(long) { return S_OK; }
    virtual HRESULT HandleFSCommand(BSTR, BSTR) { return S_OK; }
    virtual HRESULT HandleFlashCall(BSTR) { return S_OK; }
};

} // namespace SkinUI
