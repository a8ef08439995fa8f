// Class ids from text, the automation variant's life, and the interface and
// class identifiers this subset names.
#include <combaseapi.h>
#include <docobj.h>
#include <downloadmgr.h>
#include <exdisp.h>
#include <mshtmhst.h>
#include <oaidl.h>
#include <servprov.h>

#include <cwctype>

// CLSIDFromString stores GUID_NULL in its output before parsing, so any failed parse leaves that
// value there.
extern "C" const GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
extern "C" const IID IID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
extern "C" const IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
extern "C" const IID IID_IServiceProvider = {0x6D5140C1, 0x7436, 0x11CE, {0x80, 0x34, 0x00, 0xAA, 0x00, 0x60, 0x09, 0xFA}};
extern "C" const IID IID_IOleCommandTarget = {0xB722BCCB, 0x4E68, 0x101B, {0xA2, 0xBC, 0x00, 0xAA, 0x00, 0x40, 0x47, 0x70}};
extern "C" const IID IID_IDocHostUIHandler = {0xBD3F23C0, 0xD43E, 0x11CF, {0x89, 0x3B, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x1A}};
extern "C" const GUID CGID_DocHostCommandHandler = {0xF38BC242, 0xB950, 0x11D1, {0x89, 0x18, 0x00, 0xC0, 0x4F, 0xC2, 0xC8, 0x36}};
extern "C" const IID IID_IDownloadManager = {0x988934A4, 0x064B, 0x11D3, {0xBB, 0x80, 0x00, 0x10, 0x4B, 0x35, 0xE7, 0xF9}};
extern "C" const CLSID CLSID_WebBrowser = {0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};
extern "C" const IID IID_IWebBrowser2 = {0xD30C1661, 0xCDAF, 0x11D0, {0x8A, 0x3E, 0x00, 0xC0, 0x4F, 0xC9, 0xE2, 0x6E}};
extern "C" const IID DIID_DWebBrowserEvents2 = {0x34A715A0, 0x6587, 0x11D0, {0x92, 0x4A, 0x00, 0x20, 0xAF, 0xC7, 0xAC, 0x4D}};

namespace {

// Reads count hexadecimal digits; false at anything else.
bool ReadHex(LPCOLESTR& text, int count, unsigned long long& value)
{
    // Each digit multiplies the value by 16 and adds the digit, so "1F" gives 31. At most eight
    // digits are read, which fits easily in 64 bits.
    value = 0;
    for (int i = 0; i < count; ++i, ++text) {
        wchar_t c = *text;
        // A non-hex character fails the read, and so does the terminating null of text that is too
        // short. The pointer is left past the digits already read.
        if (!std::iswxdigit(static_cast<wint_t>(c)))
            return false;
        value = value * 16 + static_cast<unsigned>(c <= L'9' ? c - L'0' : (std::towlower(c) - L'a' + 10));
    }
    return true;
}

bool Expect(LPCOLESTR& text, wchar_t c)
{
    if (*text != c)
        return false;
    ++text;
    return true;
}

} // namespace

HRESULT WINAPI CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid)
{
    if (!pclsid)
        return E_INVALIDARG;
    *pclsid = GUID_NULL;
    if (!lpsz)
        return S_OK; // a null text is the null class id
    GUID id = {};
    unsigned long long value = 0;
    LPCOLESTR p = lpsz;
    // The accepted form is a brace, 8 digits, then 4, 4 and 4 after dashes, then 12, then a
    // closing brace.
    if (!Expect(p, L'{') || !ReadHex(p, 8, value))
        return CO_E_CLASSSTRING;
    id.Data1 = static_cast<DWORD>(value);
    if (!Expect(p, L'-') || !ReadHex(p, 4, value))
        return CO_E_CLASSSTRING;
    id.Data2 = static_cast<WORD>(value);
    if (!Expect(p, L'-') || !ReadHex(p, 4, value))
        return CO_E_CLASSSTRING;
    id.Data3 = static_cast<WORD>(value);
    if (!Expect(p, L'-'))
        return CO_E_CLASSSTRING;
    for (int i = 0; i < 8; ++i) {
        // The dash between the second and third Data4 bytes splits the last 16 digits into 4 and
        // 12.
        if (i == 2 && !Expect(p, L'-'))
            return CO_E_CLASSSTRING;
        if (!ReadHex(p, 2, value))
            return CO_E_CLASSSTRING;
        id.Data4[i] = static_cast<BYTE>(value);
    }
    // Anything after the closing brace makes the text invalid.
    if (!Expect(p, L'}') || *p != 0)
        return CO_E_CLASSSTRING;
    *pclsid = id;
    return S_OK;
}

HRESULT WINAPI CLSIDFromProgID(LPCOLESTR lpszProgID, LPCLSID lpclsid)
{
    // Program ids are never looked up: every non-null call clears the output and fails with
    // CO_E_CLASSSTRING.
    if (!lpszProgID || !lpclsid)
        return E_INVALIDARG;
    *lpclsid = GUID_NULL;
    return CO_E_CLASSSTRING;
}

void WINAPI VariantInit(VARIANTARG* pvarg)
{
    // Only the type tag is set; the value fields are left as they were.
    if (pvarg)
        pvarg->vt = VT_EMPTY;
}

HRESULT WINAPI VariantClear(VARIANTARG* pvarg)
{
    if (!pvarg)
        return E_INVALIDARG;
    // Strings are freed and interface pointers released. Every other type has nothing to free
    // here, and the reset to VT_EMPTY makes a second clear do nothing.
    switch (pvarg->vt) {
    case VT_BSTR: SysFreeString(pvarg->bstrVal); break;
    case VT_DISPATCH:
    case VT_UNKNOWN:
        if (pvarg->punkVal)
            pvarg->punkVal->Release();
        break;
    default: break;
    }
    pvarg->vt = VT_EMPTY;
    return S_OK;
}
