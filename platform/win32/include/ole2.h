// OLE start-up and shutdown.
#pragma once

#include <objbase.h>

// Starts OLE on the calling thread. The first call on a thread answers S_OK,
// every further one S_FALSE; each call is balanced by one OleUninitialize.
// The reserved argument is ignored.
HRESULT WINAPI OleInitialize(LPVOID pvReserved);

// Undoes one OleInitialize of the calling thread; an extra call does nothing.
void WINAPI OleUninitialize(void);
