// The system web browser object's identifiers. The object itself is not
// part of this subset: its interfaces are named, not declared.
#pragma once

#include <oaidl.h>

struct IWebBrowser2;
struct IHTMLWindow2;

extern "C" const CLSID CLSID_WebBrowser;
extern "C" const IID IID_IWebBrowser2;
extern "C" const IID DIID_DWebBrowserEvents2;
