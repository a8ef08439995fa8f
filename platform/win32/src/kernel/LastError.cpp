/*
 * GetLastError and SetLastError use the calling thread's own slot.
 */
#include "kernel/LastErrorSlot.h"

#include <errhandlingapi.h>

DWORD WINAPI GetLastError(void)
{
    return win32::t_lastError;
}

void WINAPI SetLastError(DWORD dwErrCode)
{
    win32::SetThreadLastError(dwErrCode);
}
