// Automation strings. The block holds the byte length of the text, then the
// text and a terminating zero; the BSTR points at the text.
#include <oleauto.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>

BSTR WINAPI SysAllocStringLen(const OLECHAR* strIn, UINT ui)
{
    const size_t bytes = static_cast<size_t>(ui) * sizeof(OLECHAR);
    auto* block = static_cast<unsigned char*>(std::malloc(sizeof(DWORD) * 2 + bytes + sizeof(OLECHAR)));
    if (!block)
        return nullptr;
    // Two words of header keep the text aligned for OLECHAR.
    auto* text = reinterpret_cast<OLECHAR*>(block + sizeof(DWORD) * 2);
    reinterpret_cast<DWORD*>(text)[-1] = static_cast<DWORD>(bytes);
    if (strIn)
        std::memcpy(text, strIn, bytes);
    else
        std::memset(text, 0, bytes);
    text[ui] = 0;
    return text;
}

BSTR WINAPI SysAllocString(const OLECHAR* psz)
{
    return psz ? SysAllocStringLen(psz, static_cast<UINT>(std::wcslen(psz))) : nullptr;
}

void WINAPI SysFreeString(BSTR bstrString)
{
    if (bstrString)
        std::free(reinterpret_cast<unsigned char*>(bstrString) - sizeof(DWORD) * 2);
}

UINT WINAPI SysStringLen(BSTR pbstr)
{
    return pbstr ? reinterpret_cast<DWORD*>(pbstr)[-1] / sizeof(OLECHAR) : 0;
}
