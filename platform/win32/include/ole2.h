// OLE start-up and shutdown.
#pragma once

#include <objbase.h>
#include <oleidl.h>

// The verbs every embedded object knows (IOleObject::DoVerb).
#define OLEIVERB_PRIMARY (0L)
#define OLEIVERB_SHOW (-1L)
#define OLEIVERB_OPEN (-2L)
#define OLEIVERB_HIDE (-3L)
#define OLEIVERB_UIACTIVATE (-4L)
#define OLEIVERB_INPLACEACTIVATE (-5L)
#define OLEIVERB_DISCARDUNDOSTATE (-6L)

// Starts OLE on the calling thread. The first call on a thread answers S_OK,
// every further one S_FALSE; each call is balanced by one OleUninitialize.
// The reserved argument is ignored.
HRESULT WINAPI OleInitialize(LPVOID pvReserved);

// Undoes one OleInitialize of the calling thread; an extra call does nothing.
void WINAPI OleUninitialize(void);

// Keeps an object running (or lets it go) through its IRunnableObject; an
// object without one is always running, which answers S_OK. A null object
// gives E_INVALIDARG.
HRESULT WINAPI OleLockRunning(LPUNKNOWN pUnknown, BOOL fLock, BOOL fLastUnlockCloses);
