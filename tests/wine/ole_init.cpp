// What OleInitialize answers: S_OK for a thread's first call, S_FALSE for
// the calls after it, each balanced by OleUninitialize. The same source runs
// against our layer (a test compares it with the expected lines) and under
// Wine (scripts/check-under-wine.sh).
#include <windows.h>
#include <ole2.h>

#include <cstdio>

static DWORD WINAPI OtherThread(LPVOID)
{
    printf("another thread: %08lX\n", static_cast<unsigned long>(OleInitialize(nullptr)));
    OleUninitialize();
    return 0;
}

int main()
{
    printf("first: %08lX\n", static_cast<unsigned long>(OleInitialize(nullptr)));
    printf("second: %08lX\n", static_cast<unsigned long>(OleInitialize(nullptr)));
    HANDLE thread = CreateThread(nullptr, 0, OtherThread, nullptr, 0, nullptr);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    OleUninitialize();
    OleUninitialize();
    printf("after both are undone: %08lX\n", static_cast<unsigned long>(OleInitialize(nullptr)));
    OleUninitialize();
    OleUninitialize();
    printf("after an extra undo: %08lX\n", static_cast<unsigned long>(OleInitialize(nullptr)));
    OleUninitialize();
    int reserved = 0;
    printf("with a reserved pointer: %08lX\n", static_cast<unsigned long>(OleInitialize(&reserved)));
    OleUninitialize();
    return 0;
}
