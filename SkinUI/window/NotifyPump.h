// Notifications to handler methods through message maps. A class declares
// its map with SKIN_DECLARE_MESSAGE_MAP() and defines it between
// SKIN_BEGIN_MESSAGE_MAP and SKIN_END_MESSAGE_MAP; each entry names a
// notification type, optionally a control, and a handler of the class. A
// map also reaches the maps of its base classes. Other objects may receive
// the notifications of a named virtual window of the same window.
//
//     class CMyWindow : public WindowImplBase {
//         SKIN_DECLARE_MESSAGE_MAP()
//         void OnOk(TNotifyUI& msg);
//     };
//     SKIN_BEGIN_MESSAGE_MAP(CMyWindow, WindowImplBase)
//         SKIN_ON_MSGTYPE_CTRNAME(L"click", L"ok", &CMyWindow::OnOk)
//     SKIN_END_MESSAGE_MAP()
#pragma once

#include "SkinUI/core/SkinString.h"
#include "SkinUI/core/StdStringPtrMap.h"
#include "SkinUI/window/NotifyUI.h"

#include <windows.h>

namespace SkinUI {

class CNotifyPump;

// Handlers, called on the pumping object: of the whole notification, or of
// its two parameters. An entry holds a small function that turns the
// pumping object back into the class that declared the handler and calls
// the handler on it.
typedef void (*SKIN_PMSG)(CNotifyPump* pPump, TNotifyUI& msg);
typedef void (*SKIN_PMSG_WPARAM_LPARAM)(CNotifyPump* pPump, WPARAM wParam, LPARAM lParam);

// The class of a member function.
template <class>
struct SkinMemberClass;
template <class C, class R, class... A>
struct SkinMemberClass<R (C::*)(A...)> {
    using type = C;
};

template <auto Handler>
void SkinCallNotifyHandler(CNotifyPump* pPump, TNotifyUI& msg)
{
    using Class = typename SkinMemberClass<decltype(Handler)>::type;
    (static_cast<Class*>(pPump)->*Handler)(msg);
}

template <auto Handler>
void SkinCallParamHandler(CNotifyPump* pPump, WPARAM wParam, LPARAM lParam)
{
    using Class = typename SkinMemberClass<decltype(Handler)>::type;
    (static_cast<Class*>(pPump)->*Handler)(wParam, lParam);
}

// What an entry's handler takes; 0 ends a table.
enum SkinSig : UINT {
    SkinSig_end = 0,
    SkinSig_lwl = 1,
    SkinSig_vn = 2,
};

struct SKIN_MSGMAP_ENTRY {
    // The notification type, compared exactly.
    LPCWSTR sMsgType;
    // The sender's name, compared exactly; empty for any control.
    LPCWSTR sCtrlName;
    UINT nSig;
    SKIN_PMSG pfn;
    SKIN_PMSG_WPARAM_LPARAM pfnWl;
};

struct SKIN_MSGMAP {
    // The base class's map, or null.
    const SKIN_MSGMAP* (*pfnGetBaseMap)();
    const SKIN_MSGMAP_ENTRY* lpEntries;
};

class CNotifyPump {
public:
    CNotifyPump();
    virtual ~CNotifyPump() = default;
    CNotifyPump(const CNotifyPump&) = delete;
    CNotifyPump& operator=(const CNotifyPump&) = delete;

    // False when the name is taken.
    bool AddVirtualWnd(CSkinString strName, CNotifyPump* pObject);
    bool RemoveVirtualWnd(CSkinString strName);
    // A notification of a virtual window goes to the first object of that
    // name (any case) that handles it; anything else to this object's maps.
    void NotifyPump(TNotifyUI& msg);
    // This object's own maps only; true when a handler ran.
    bool LoopDispatch(TNotifyUI& msg);

protected:
    virtual const SKIN_MSGMAP* GetMessageMap() const;
    static const SKIN_MSGMAP messageMap;
    static const SKIN_MSGMAP* _GetBaseMessageMap();

private:
    static const SKIN_MSGMAP_ENTRY _messageEntries[];
    CStdStringPtrMap m_VirtualWndMap;
};

} // namespace SkinUI

#define SKIN_DECLARE_MESSAGE_MAP()                                                                                     \
private:                                                                                                               \
    static const ::SkinUI::SKIN_MSGMAP_ENTRY _messageEntries[];                                                        \
                                                                                                                       \
protected:                                                                                                             \
    static const ::SkinUI::SKIN_MSGMAP messageMap;                                                                     \
    static const ::SkinUI::SKIN_MSGMAP* _GetBaseMessageMap();                                                          \
    const ::SkinUI::SKIN_MSGMAP* GetMessageMap() const override;                                                       \
                                                                                                                       \
private:

#define SKIN_BEGIN_MESSAGE_MAP(theClass, baseClass)                                                                    \
    const ::SkinUI::SKIN_MSGMAP* theClass::_GetBaseMessageMap()                                                        \
    {                                                                                                                  \
        return &baseClass::messageMap;                                                                                 \
    }                                                                                                                  \
    const ::SkinUI::SKIN_MSGMAP* theClass::GetMessageMap() const                                                       \
    {                                                                                                                  \
        return &theClass::messageMap;                                                                                  \
    }                                                                                                                  \
    const ::SkinUI::SKIN_MSGMAP theClass::messageMap = {&theClass::_GetBaseMessageMap, &theClass::_messageEntries[0]}; \
    const ::SkinUI::SKIN_MSGMAP_ENTRY theClass::_messageEntries[] = {

// A handler of the whole notification, for any control or for one control.
#define SKIN_ON_MSGTYPE(msgType, memberFxn)                                                                            \
    {msgType, L"", ::SkinUI::SkinSig_vn, &::SkinUI::SkinCallNotifyHandler<memberFxn>, nullptr},
#define SKIN_ON_MSGTYPE_CTRNAME(msgType, ctrName, memberFxn)                                                           \
    {msgType, ctrName, ::SkinUI::SkinSig_vn, &::SkinUI::SkinCallNotifyHandler<memberFxn>, nullptr},
#define SKIN_ON_CLICK_CTRNAME(ctrName, memberFxn) SKIN_ON_MSGTYPE_CTRNAME(L"click", ctrName, memberFxn)
// A handler of the notification's two parameters.
#define SKIN_ON_WPARAM_LPARAM(msgType, ctrName, memberFxn)                                                             \
    {msgType, ctrName, ::SkinUI::SkinSig_lwl, nullptr, &::SkinUI::SkinCallParamHandler<memberFxn>},

#define SKIN_END_MESSAGE_MAP()                                                                                         \
    {nullptr, nullptr, ::SkinUI::SkinSig_end, nullptr, nullptr}                                                        \
    }                                                                                                                  \
    ;
