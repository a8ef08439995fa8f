// An OLE control object of the tests' own, standing where a real ActiveX
// object (a platform component this platform lacks) would: it logs the calls
// its host makes, in order, and acts on them as an object does: it holds
// the client site and the site it is given, activates itself in place
// through the site when told (windowless or not), reports hits where the
// test says, and answers window messages with what the test sets.
// Header-only, as only the framework's control tests use it.
#pragma once

#include <ocidl.h>
#include <ole2.h>
#include <windows.h>

#include <string>
#include <vector>

namespace kestrova::test {

// Five COM interfaces on one object, and QueryInterface hands each out as a static cast of this,
// so every interface pointer shares the single count m_refs and AddRef or Release through any of
// them changes the same number.
class TestOleObject final : public IOleObject,
                            public IOleInPlaceObjectWindowless,
                            public IViewObjectEx,
                            public IObjectWithSite,
                            public IPersistStreamInit {
public:
    // How the object behaves, set before it is hosted.
    bool windowless = true;
    // GetMiscStatus returns this unchanged, whatever aspect the host asks about.
    DWORD miscStatus = 0;
    // InitNew returns this, so a test can make initialisation fail.
    HRESULT initNewResult = S_OK;
    // Where QueryHitPoint reports a hit, in the paint window's coordinates.
    RECT hitArea = {0, 0, 0, 0};
    // What OnWindowMessage answers.
    HRESULT messageResult = S_OK;
    // Written to the host's result slot on every OnWindowMessage call, even when messageResult is
    // a failure code.
    LRESULT messageAnswer = 0;

    // What the host did.
    std::vector<std::string> calls;
    // Every message OnWindowMessage received, in arrival order, repeats included.
    std::vector<UINT> messages;
    // The position rectangle from the last SetObjectRects; the clip rectangle is not kept.
    RECT objectRect = {0, 0, 0, 0};
    SIZEL extent = {0, 0};
    // The bounds of the last Draw, copied from RECTL into RECT.
    RECT drawBounds = {0, 0, 0, 0};
    // Stays E_FAIL until DoVerb reaches an in-place site; then it holds what OnInPlaceActivateEx
    // returned.
    HRESULT activation = E_FAIL;
    // Holds one reference of its own, given back on replacement or in the destructor.
    IOleClientSite* clientSite = nullptr;
    IUnknown* site = nullptr;

    // Starts at 1 for the test's own reference, so a host that balances its AddRef and Release
    // calls leaves it at 1.
    ULONG References() const { return m_refs; }

    // Returns the references still held, so CountedUnknown counts in a test come back to their
    // starting values.
    ~TestOleObject()
    {
        if (clientSite)
            clientSite->Release();
        if (site)
            site->Release();
    }

    // IUnknown.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        // IUnknown and IOleObject give the same pointer, which keeps identity comparisons through
        // IUnknown consistent; the windowless interface is offered only while windowless is true,
        // which is how a host learns the object needs a window.
        if (riid == IID_IUnknown || riid == IID_IOleObject)
            *ppv = static_cast<IOleObject*>(this);
        else if (riid == IID_IOleInPlaceObject || riid == IID_IOleWindow)
            *ppv = static_cast<IOleInPlaceObject*>(this);
        else if (riid == IID_IOleInPlaceObjectWindowless && windowless)
            *ppv = static_cast<IOleInPlaceObjectWindowless*>(this);
        else if (riid == IID_IViewObject || riid == IID_IViewObject2 || riid == IID_IViewObjectEx)
            *ppv = static_cast<IViewObjectEx*>(this);
        else if (riid == IID_IObjectWithSite)
            *ppv = static_cast<IObjectWithSite*>(this);
        else if (riid == IID_IPersistStreamInit)
            *ppv = static_cast<IPersistStreamInit*>(this);
        // With no match the caller gets E_NOINTERFACE and a null pointer.
        if (!*ppv)
            return E_NOINTERFACE;
        // Each interface handed out carries a reference, as COM requires, on the shared count.
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    // The test owns the object: it is never deleted through its count.
    STDMETHODIMP_(ULONG) Release() override { return --m_refs; }

    // IOleObject.
    STDMETHODIMP SetClientSite(IOleClientSite* pClientSite) override
    {
        // Logging null separately lets a test see the host detach the client site.
        calls.push_back(pClientSite ? "SetClientSite" : "SetClientSite(null)");
        // AddRef before Release keeps the count above zero when the same site is set twice.
        if (pClientSite)
            pClientSite->AddRef();
        if (clientSite)
            clientSite->Release();
        clientSite = pClientSite;
        return S_OK;
    }
    STDMETHODIMP GetClientSite(IOleClientSite**) override { return E_NOTIMPL; }
    STDMETHODIMP SetHostNames(LPCOLESTR app, LPCOLESTR object) override
    {
        // The object name is appended only when given, so a call with both names logs three words,
        // for example "SetHostNames App Obj".
        calls.push_back("SetHostNames " + Narrow(app) + (object ? " " + Narrow(object) : ""));
        return S_OK;
    }
    STDMETHODIMP Close(DWORD dwSaveOption) override
    {
        // The save option is logged as its number.
        calls.push_back("Close " + std::to_string(dwSaveOption));
        return S_OK;
    }
    STDMETHODIMP SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
    STDMETHODIMP DoVerb(LONG iVerb, LPMSG, IOleClientSite* pActiveSite, LONG, HWND, LPCRECT) override
    {
        // The verb is logged as its number, so OLEIVERB_INPLACEACTIVATE appears as "DoVerb -5".
        calls.push_back("DoVerb " + std::to_string(iVerb));
        // Any other verb, or a call without an active site, succeeds and does nothing more.
        if (iVerb != OLEIVERB_INPLACEACTIVATE || !pActiveSite)
            return S_OK;
        // An object activates itself in place through its site, as the
        // windowless kind asks to be windowless.
        IOleInPlaceSiteWindowless* pSite = nullptr;
        // A site without the windowless site interface makes DoVerb fail and leaves activation as
        // it was.
        if (FAILED(pActiveSite->QueryInterface(IID_IOleInPlaceSiteWindowless, reinterpret_cast<void**>(&pSite))))
            return E_FAIL;
        // ACTIVATE_WINDOWLESS asks to be drawn by the host, and 0 asks for ordinary windowed
        // activation; the answer is kept for the test.
        activation = pSite->OnInPlaceActivateEx(nullptr, windowless ? ACTIVATE_WINDOWLESS : 0);
        // Gives back the reference QueryInterface took, so the site's count stays balanced.
        pSite->Release();
        return activation;
    }
    STDMETHODIMP EnumVerbs(IEnumOLEVERB**) override { return E_NOTIMPL; }
    STDMETHODIMP Update() override { return S_OK; }
    STDMETHODIMP IsUpToDate() override { return S_OK; }
    STDMETHODIMP GetUserClassID(CLSID*) override { return E_NOTIMPL; }
    STDMETHODIMP GetUserType(DWORD, LPOLESTR*) override { return E_NOTIMPL; }
    STDMETHODIMP SetExtent(DWORD, SIZEL* psizel) override
    {
        calls.push_back("SetExtent");
        // The size passed in is kept for the test to compare.
        extent = *psizel;
        return S_OK;
    }
    STDMETHODIMP GetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
    STDMETHODIMP Advise(IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP Unadvise(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    STDMETHODIMP GetMiscStatus(DWORD, DWORD* pdwStatus) override
    {
        calls.push_back("GetMiscStatus");
        *pdwStatus = miscStatus;
        return S_OK;
    }
    STDMETHODIMP SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // IOleWindow and IOleInPlaceObjectWindowless.
    STDMETHODIMP GetWindow(HWND*) override { return E_NOTIMPL; }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return S_OK; }
    STDMETHODIMP InPlaceDeactivate() override { return S_OK; }
    STDMETHODIMP UIDeactivate() override { return S_OK; }
    STDMETHODIMP SetObjectRects(LPCRECT lprcPosRect, LPCRECT) override
    {
        calls.push_back("SetObjectRects");
        // Only the position rectangle is recorded.
        objectRect = *lprcPosRect;
        return S_OK;
    }
    STDMETHODIMP ReactivateAndUndo() override { return E_NOTIMPL; }
    STDMETHODIMP OnWindowMessage(UINT msg, WPARAM, LPARAM, LRESULT* plResult) override
    {
        messages.push_back(msg);
        *plResult = messageAnswer;
        return messageResult;
    }
    STDMETHODIMP GetDropTarget(IDropTarget**) override { return E_NOTIMPL; }

    // IViewObjectEx.
    STDMETHODIMP Draw(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, HDC hdcDraw, LPCRECTL lprcBounds, LPCRECTL,
                      BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) override
    {
        // A call with no drawing DC is logged differently so a test can tell the two apart.
        calls.push_back(hdcDraw ? "Draw" : "Draw(no DC)");
        drawBounds = {lprcBounds->left, lprcBounds->top, lprcBounds->right, lprcBounds->bottom};
        return S_OK;
    }
    STDMETHODIMP GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE**) override { return E_NOTIMPL; }
    STDMETHODIMP Freeze(DWORD, LONG, void*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP Unfreeze(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP SetAdvise(DWORD, DWORD, IAdviseSink*) override { return E_NOTIMPL; }
    STDMETHODIMP GetAdvise(DWORD*, DWORD*, IAdviseSink**) override { return E_NOTIMPL; }
    STDMETHODIMP GetExtent(DWORD, LONG, DVTARGETDEVICE*, LPSIZEL) override { return E_NOTIMPL; }
    STDMETHODIMP GetRect(DWORD, LPRECTL) override { return E_NOTIMPL; }
    STDMETHODIMP GetViewStatus(DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP QueryHitPoint(DWORD, LPCRECT, POINT ptlLoc, LONG, DWORD* pHitResult) override
    {
        *pHitResult = ::PtInRect(&hitArea, ptlLoc) ? HITRESULT_HIT : HITRESULT_OUTSIDE;
        return S_OK;
    }
    STDMETHODIMP QueryHitRect(DWORD, LPCRECT, LPCRECT, LONG, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP GetNaturalExtent(DWORD, LONG, DVTARGETDEVICE*, HDC, DVEXTENTINFO*, LPSIZEL) override
    {
        return E_NOTIMPL;
    }

    // IObjectWithSite.
    STDMETHODIMP SetSite(IUnknown* pUnkSite) override
    {
        // Same pattern as SetClientSite: log, AddRef the new site, then release the old one.
        calls.push_back(pUnkSite ? "SetSite" : "SetSite(null)");
        if (pUnkSite)
            pUnkSite->AddRef();
        if (site)
            site->Release();
        site = pUnkSite;
        return S_OK;
    }
    STDMETHODIMP GetSite(REFIID, void**) override { return E_NOTIMPL; }

    // IPersistStreamInit.
    STDMETHODIMP GetClassID(CLSID*) override { return E_NOTIMPL; }
    // S_FALSE tells the host there is nothing to save.
    STDMETHODIMP IsDirty() override { return S_FALSE; }
    STDMETHODIMP Load(LPSTREAM) override { return E_NOTIMPL; }
    STDMETHODIMP Save(LPSTREAM, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP GetSizeMax(ULARGE_INTEGER*) override { return E_NOTIMPL; }
    STDMETHODIMP InitNew() override
    {
        calls.push_back("InitNew");
        return initNewResult;
    }

private:
    static std::string Narrow(LPCOLESTR text)
    {
        std::string narrow;
        // Each UTF-16 unit keeps only its low byte, which reproduces ASCII text; a null pointer
        // gives an empty string.
        for (; text && *text; ++text)
            narrow += static_cast<char>(*text);
        return narrow;
    }

    // Release never deletes, so the count may be read after the host is done.
    ULONG m_refs = 1;
};

// A plain COM object with a count, for the references a site takes and
// lets go; it may offer a container of its own.
class CountedUnknown final : public IUnknown {
public:
    // Offered through QueryInterface only while set.
    IOleContainer* container = nullptr;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        *ppv = nullptr;
        if (riid == IID_IUnknown)
            *ppv = static_cast<IUnknown*>(this);
        else if (riid == IID_IOleContainer && container)
            *ppv = container;
        if (!*ppv)
            return E_NOINTERFACE;
        // The reference goes on the pointer handed out, so a query for the container counts on the
        // container, not on this object.
        static_cast<IUnknown*>(*ppv)->AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    STDMETHODIMP_(ULONG) Release() override { return --refs; }

    // Starts at 1 for the test's own reference.
    ULONG refs = 1;
};

// An in-place active object that only counts its references, for the frame
// that holds one.
class CountedActiveObject final : public IOleInPlaceActiveObject {
public:
    // Refuses every interface, IUnknown included.
    STDMETHODIMP QueryInterface(REFIID, void** ppv) override
    {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    STDMETHODIMP_(ULONG) Release() override { return --refs; }
    STDMETHODIMP GetWindow(HWND*) override { return E_NOTIMPL; }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return S_OK; }
    // S_FALSE means the key was not handled, so the host goes on processing the message.
    STDMETHODIMP TranslateAccelerator(LPMSG) override { return S_FALSE; }
    STDMETHODIMP OnFrameWindowActivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnDocWindowActivate(BOOL) override { return S_OK; }
    STDMETHODIMP ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }

    ULONG refs = 1;
};

} // namespace kestrova::test
