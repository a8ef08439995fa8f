// Automation strings: a BSTR is wide text that carries its length before its
// first character and is freed with SysFreeString.
#pragma once

#include <objidl.h>

typedef WCHAR* BSTR;

BSTR WINAPI SysAllocString(const OLECHAR* psz);
BSTR WINAPI SysAllocStringLen(const OLECHAR* strIn, UINT ui);
void WINAPI SysFreeString(BSTR bstrString);
UINT WINAPI SysStringLen(BSTR pbstr);
