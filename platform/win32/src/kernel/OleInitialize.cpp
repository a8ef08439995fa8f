// OleInitialize and OleUninitialize, and keeping an object running.
//
// Nothing in this layer needs an apartment, a clipboard or drag and drop, so
// starting OLE only keeps the per-thread count that decides between S_OK and
// S_FALSE, as Windows answers.
#include <ole2.h>

namespace {

thread_local unsigned t_oleInitCount = 0;

} // namespace

HRESULT WINAPI OleInitialize(LPVOID)
{
    return t_oleInitCount++ == 0 ? S_OK : S_FALSE;
}

void WINAPI OleUninitialize(void)
{
    if (t_oleInitCount > 0)
        --t_oleInitCount;
}

HRESULT WINAPI OleLockRunning(LPUNKNOWN pUnknown, BOOL fLock, BOOL fLastUnlockCloses)
{
    if (!pUnknown)
        return E_INVALIDARG;
    IRunnableObject* runnable = nullptr;
    if (FAILED(pUnknown->QueryInterface(IID_IRunnableObject, reinterpret_cast<void**>(&runnable))) || !runnable)
        return S_OK;
    HRESULT hr = runnable->LockRunning(fLock, fLastUnlockCloses);
    runnable->Release();
    return hr;
}
