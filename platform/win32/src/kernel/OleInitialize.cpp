// OleInitialize and OleUninitialize.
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
