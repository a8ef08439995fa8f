// Notifications from controls to the window: sent at once, or queued and
// delivered, in order, when the manager handles its next message.
#include "SkinUI/window/PaintManagerUI.h"

#include "SkinUI/control/ControlUI.h"

namespace SkinUI {

void CPaintManagerUI::SendNotify(CControlUI* pControl, LPCWSTR pstrMessage, WPARAM wParam, LPARAM lParam,
                                 bool bAsync)
{
    TNotifyUI Msg;
    Msg.sender = pControl;
    Msg.type = pstrMessage;
    Msg.wParam = wParam;
    Msg.lParam = lParam;
    SendNotify(Msg, bAsync);
}

void CPaintManagerUI::SendNotify(TNotifyUI& Msg, bool bAsync)
{
    Msg.mousePos = m_ptLastMousePos;
    Msg.timestamp = ::GetTickCount();
    if (m_bUsedVirtualWnd && Msg.sender)
        Msg.virtualWindow = Msg.sender->GetVirtualWnd();
    if (!bAsync) {
        DeliverNotify(Msg);
        return;
    }
    auto* pMsg = new TNotifyUI;
    pMsg->sender = Msg.sender;
    pMsg->type = Msg.type;
    pMsg->virtualWindow = Msg.virtualWindow;
    pMsg->wParam = Msg.wParam;
    pMsg->lParam = Msg.lParam;
    pMsg->mousePos = Msg.mousePos;
    pMsg->timestamp = Msg.timestamp;
    m_aAsyncNotify.Add(pMsg);
}

void CPaintManagerUI::DeliverNotify(TNotifyUI& Msg)
{
    // A queued notification whose sender was reaped has no sender left.
    if (Msg.sender && Msg.sender->NotifyHandlers)
        Msg.sender->NotifyHandlers(&Msg);
    // A notifier may add or remove notifiers; the list is re-measured.
    for (int i = 0; i < m_aNotifiers.GetSize(); ++i)
        static_cast<INotifyUI*>(m_aNotifiers[i])->Notify(Msg);
}

void CPaintManagerUI::DrainAsyncNotifications()
{
    // Handlers may queue further notifications; they are delivered too.
    while (m_aAsyncNotify.GetSize() > 0) {
        auto* pMsg = static_cast<TNotifyUI*>(m_aAsyncNotify[0]);
        m_aAsyncNotify.Remove(0);
        DeliverNotify(*pMsg);
        delete pMsg;
    }
}

} // namespace SkinUI
