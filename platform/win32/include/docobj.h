// IOleCommandTarget: commands by group and number, asked about and run.
#pragma once

#include <oaidl.h>

// The HRESULTs that QueryStatus or Exec return for a command that is not supported or a group that
// is not known.
#define OLECMDERR_E_NOTSUPPORTED ((HRESULT)0x80040100L)
#define OLECMDERR_E_UNKNOWNGROUP ((HRESULT)0x80040104L)

#define OLECMDID_SHOWSCRIPTERROR 40

typedef struct _tagOLECMD {
    ULONG cmdID;
    DWORD cmdf;
} OLECMD;

typedef struct _tagOLECMDTEXT {
    DWORD cmdtextf;
    ULONG cwActual;
    ULONG cwBuf;
    // Text of variable length: declared with one element, the buffer holds cwBuf characters.
    wchar_t rgwz[1];
} OLECMDTEXT;

extern "C" const IID IID_IOleCommandTarget;

struct IOleCommandTarget : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE QueryStatus(const GUID* pguidCmdGroup, ULONG cCmds, OLECMD prgCmds[],
                                                  OLECMDTEXT* pCmdText) = 0;
    virtual HRESULT STDMETHODCALLTYPE Exec(const GUID* pguidCmdGroup, DWORD nCmdID, DWORD nCmdexecopt,
                                           VARIANT* pvaIn, VARIANT* pvaOut) = 0;

protected:
    // Protected and non-virtual, so the interface cannot be deleted through a pointer of this
    // type.
    ~IOleCommandTarget() = default;
};
