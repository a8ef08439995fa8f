// A host for an OLE control object (an ActiveX object), made for the
// element ActiveX; the browser and Flash hosts derive from it. Objects are
// not created on this platform: the host keeps its class id, module name and
// creation settings, DoCreateControl returns false, and it paints nothing.
// Its site (CActiveXCtrl), the child window of a windowed object
// (CActiveXWnd), the in-place frame (CActiveXFrameWnd) and the container's
// list (CActiveXEnum) are whole, and take an object a derived host attaches
// with HostObject.
#pragma once

#include "SkinUI/control/ControlUI.h"
#include "SkinUI/window/MessageFilterUI.h"

#include <objbase.h>
#include <ocidl.h>
#include <ole2.h>
#include <oleidl.h>

namespace SkinUI {

class CActiveXCtrl;

class CActiveXUI : public CControlUI, public IMessageFilterUI {
    friend class CActiveXCtrl;
    friend class CActiveXWnd;

public:
    CActiveXUI();
    ~CActiveXUI() override;

    LPCWSTR GetClass() const override;
    LPVOID GetInterface(LPCWSTR pstrName) override;

    // A class id in its text form ("{...}") or a program id. The text is
    // read up to 99 characters; one that names no class gives the null id,
    // which the other form refuses.
    bool CreateControl(LPCWSTR pstrCLSID);
    // Stores the class id and creates at once unless creation is delayed
    // (to the first layout); false, and nothing changed, for the null id.
    bool CreateControl(const CLSID clsid);
    CLSID GetClisd() const { return m_clsid; }

    LPCWSTR GetModuleName() const { return m_sModuleName; }
    void SetModuleName(LPCWSTR pstrText);
    bool IsDelayCreate() const { return m_bDelayCreate; }
    // Switching delay off with a class id set and nothing created creates.
    void SetDelayCreate(bool bDelayCreate = true);

    HWND GetHostWindow() const { return m_hwndHost; }
    // The paint manager's window, where the object is activated and its
    // frame is; null while the host is in no window.
    HWND GetPaintWindow() const;
    // E_POINTER without an out pointer, E_PENDING while no object exists;
    // otherwise the object's answer, with a reference for the caller.
    HRESULT GetControl(const IID iid, LPVOID* ppRet);

    virtual void ReleaseControl();
    // Whether the object is up. Creation counts as tried even when it
    // fails, so layouts do not retry it until a new class id is set.
    virtual bool DoCreateControl();

    void SetPos(RECT rc) override;
    void DoPaint(HDC hDC, const RECT& rcPaint) override;
    void SetVisible(bool bVisible = true) override;
    void SetInternVisible(bool bVisible = true) override;
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;

    // Passes a windowless object the paint window's messages; with no
    // object in place it passes nothing.
    LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;

protected:
    // Hosts an object that was just created (the creation reference is
    // taken over and let go): it gets a site, is initialised, learns its
    // host's names, is activated in place in the paint manager's window
    // unless it is invisible at run time, and is given its site. Sends
    // "showactivex" first. Whether the object is up; on failure it stays
    // with the host until ReleaseControl.
    bool HostObject(IUnknown* pCreated);
    // A windowed object's window shows while the host does.
    void ShowHostWindow();

    CLSID m_clsid;
    CSkinString m_sModuleName;
    bool m_bCreated;
    bool m_bDelayCreate;
    IOleObject* m_pUnk;
    CActiveXCtrl* m_pControl;
    HWND m_hwndHost;
};

} // namespace SkinUI
