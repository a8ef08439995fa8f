// IServiceProvider: how an object asks its site for a service by id.
#pragma once

#include <unknwn.h>

extern "C" const IID IID_IServiceProvider;

struct IServiceProvider : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE QueryService(REFGUID guidService, REFIID riid, void** ppvObject) = 0;

protected:
    ~IServiceProvider() = default;
};
