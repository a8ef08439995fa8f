// IDownloadManager: the service a browser's host offers to take over the
// downloads the browser would start.
#pragma once

#include <oleidl.h>

extern "C" const IID IID_IDownloadManager;

struct IDownloadManager : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Download(IMoniker* pmk, IBindCtx* pbc, DWORD dwBindVerb, LONG grfBINDF,
                                               BINDINFO* pBindInfo, LPCOLESTR pszHeaders, LPCOLESTR pszRedir,
                                               UINT uiCP) = 0;

protected:
    ~IDownloadManager() = default;
};
