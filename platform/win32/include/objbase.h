// The COM umbrella header.
#pragma once

#include <combaseapi.h>
#include <objidl.h>
