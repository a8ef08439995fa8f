// COM base services: streams over global memory.
#pragma once

#include <objidl.h>

// A stream over a global memory block. With a null block the stream owns a
// growable block of its own; over a given block it reads and writes within
// GlobalSize bytes. With fDeleteOnRelease the block is freed with the stream.
HRESULT WINAPI CreateStreamOnHGlobal(HGLOBAL hGlobal, BOOL fDeleteOnRelease, LPSTREAM* ppstm);
