// COM base services: streams over global memory.
#pragma once

#include <objidl.h>

// A stream over a global memory block. With a null block the stream owns a
// growable block of its own; over a given block it reads and writes within
// GlobalSize bytes. With fDeleteOnRelease the block is freed with the stream.
HRESULT WINAPI CreateStreamOnHGlobal(HGLOBAL hGlobal, BOOL fDeleteOnRelease, LPSTREAM* ppstm);

// A class id from its text form "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}";
// anything else gives CO_E_CLASSSTRING and GUID_NULL.
HRESULT WINAPI CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid);
// A class id from a program id. No program ids are registered in this
// subset: every one is unknown (CO_E_CLASSSTRING, GUID_NULL).
HRESULT WINAPI CLSIDFromProgID(LPCOLESTR lpszProgID, LPCLSID lpclsid);

extern "C" const GUID GUID_NULL;
