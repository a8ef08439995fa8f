// Automation: VARIANT, dispatch parameters and IDispatch, the late-bound
// interface through which scripts and event sources call objects.
#pragma once

#include <oleauto.h>
#include <unknwn.h>

// Holds one VARENUM value, possibly combined with the VT_BYREF flag.
typedef unsigned short VARTYPE;
typedef short VARIANT_BOOL;
typedef LONG DISPID;
typedef LONG SCODE;

// True is all bits set (-1), not 1, so a VARIANT_BOOL is best tested against VARIANT_FALSE rather
// than compared with 1.
#define VARIANT_TRUE ((VARIANT_BOOL)-1)
#define VARIANT_FALSE ((VARIANT_BOOL)0)

// VT_BYREF is a flag rather than a type: VT_BYREF | VT_I4 is 0x4003 and means plVal points at a
// LONG held elsewhere.
enum VARENUM {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_BYREF = 0x4000,
};

struct IDispatch;
struct ITypeInfo;

typedef struct tagVARIANT VARIANT;
// vt selects which union member is valid; the three reserved words pad the header to 8 bytes so
// the union sits where COM callers expect it.
struct tagVARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        LONGLONG llVal;
        LONG lVal;
        SHORT iVal;
        double dblVal;
        VARIANT_BOOL boolVal;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        LONG* plVal;
        VARIANT_BOOL* pboolVal;
        BSTR* pbstrVal;
        IDispatch** ppdispVal;
        VARIANT* pvarVal;
        PVOID byref;
        struct {
            PVOID pvRecord;
            PVOID pRecInfo;
        } brecVal;
    };
};
typedef VARIANT VARIANTARG;
typedef VARIANT* LPVARIANT;

// For a call f(a, b), cArgs is 2, rgvarg[0] holds b and rgvarg[1] holds a; the first cNamedArgs
// entries pair with rgdispidNamedArgs, as a property put passes DISPID_PROPERTYPUT there.
typedef struct tagDISPPARAMS {
    VARIANTARG* rgvarg; // the arguments, last first
    DISPID* rgdispidNamedArgs;
    UINT cArgs;
    UINT cNamedArgs;
} DISPPARAMS;

// Filled by an Invoke that reports an exception; the caller then owns the three BSTRs and frees
// them with SysFreeString.
typedef struct tagEXCEPINFO {
    WORD wCode;
    WORD wReserved;
    BSTR bstrSource;
    BSTR bstrDescription;
    BSTR bstrHelpFile;
    DWORD dwHelpContext;
    PVOID pvReserved;
    HRESULT(WINAPI* pfnDeferredFillIn)(struct tagEXCEPINFO*);
    SCODE scode;
} EXCEPINFO;

// These flags may be ORed, as a script caller that cannot tell a method from a property passes
// DISPATCH_METHOD | DISPATCH_PROPERTYGET.
#define DISPATCH_METHOD 0x1
#define DISPATCH_PROPERTYGET 0x2
#define DISPATCH_PROPERTYPUT 0x4
#define DISPID_UNKNOWN (-1)
#define DISPID_PROPERTYPUT (-3)

extern "C" const IID IID_NULL;
extern "C" const IID IID_IDispatch;

// A caller first maps names to DISPIDs with GetIDsOfNames, then passes a DISPID to Invoke; riid in
// both is IID_NULL.
struct IDispatch : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                                                    DISPID* rgDispId) = 0;
    virtual HRESULT STDMETHODCALLTYPE Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags,
                                             DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                                             UINT* puArgErr) = 0;

protected:
    ~IDispatch() = default;
};
typedef IDispatch* LPDISPATCH;

// Empties a variant; VariantClear frees what it holds (a string, or a
// reference to an object) first.
void WINAPI VariantInit(VARIANTARG* pvarg);
HRESULT WINAPI VariantClear(VARIANTARG* pvarg);
