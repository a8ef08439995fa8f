// Finding a notification's handler in the message maps, and forwarding to
// virtual windows.
#include "SkinUI/window/NotifyPump.h"

#include "SkinUI/control/ControlUI.h"

#include <cwchar>

namespace SkinUI {

const SKIN_MSGMAP_ENTRY CNotifyPump::_messageEntries[] = {
    {nullptr, nullptr, SkinSig_end, nullptr, nullptr},
};

const SKIN_MSGMAP CNotifyPump::messageMap = {&CNotifyPump::_GetBaseMessageMap, &CNotifyPump::_messageEntries[0]};

const SKIN_MSGMAP* CNotifyPump::_GetBaseMessageMap()
{
    return nullptr;
}

const SKIN_MSGMAP* CNotifyPump::GetMessageMap() const
{
    return &CNotifyPump::messageMap;
}

CNotifyPump::CNotifyPump() : m_VirtualWndMap(CStdStringPtrMap::kDefaultBuckets) {}

bool CNotifyPump::AddVirtualWnd(CSkinString strName, CNotifyPump* pObject)
{
    if (m_VirtualWndMap.Find(strName) != nullptr)
        return false;
    return m_VirtualWndMap.Insert(strName, pObject);
}

bool CNotifyPump::RemoveVirtualWnd(CSkinString strName)
{
    if (m_VirtualWndMap.Find(strName) == nullptr)
        return false;
    return m_VirtualWndMap.Remove(strName);
}

void CNotifyPump::NotifyPump(TNotifyUI& msg)
{
    if (!msg.virtualWindow.IsEmpty()) {
        for (int i = 0; i < m_VirtualWndMap.GetSize(); ++i) {
            LPCWSTR key = m_VirtualWndMap.GetAt(i);
            if (!key || msg.virtualWindow.CompareNoCase(key) != 0)
                continue;
            auto* pObject = static_cast<CNotifyPump*>(m_VirtualWndMap.Find(key, false));
            if (pObject && pObject->LoopDispatch(msg))
                return;
        }
    }
    LoopDispatch(msg);
}

bool CNotifyPump::LoopDispatch(TNotifyUI& msg)
{
    // A queued notification whose sender was destroyed has no sender: its
    // name is empty and only entries for any control match it.
    const CSkinString sSenderName = msg.sender ? msg.sender->GetName() : CSkinString();
    for (const SKIN_MSGMAP* pMap = GetMessageMap(); pMap;
         pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
        // Within one table an entry for the sender wins at once; failing
        // that, the last entry for any control.
        const SKIN_MSGMAP_ENTRY* pFound = nullptr;
        for (const SKIN_MSGMAP_ENTRY* pEntry = pMap->lpEntries; pEntry->nSig != SkinSig_end; ++pEntry) {
            if (msg.type != pEntry->sMsgType)
                continue;
            if (pEntry->sCtrlName && *pEntry->sCtrlName) {
                if (!sSenderName.IsEmpty() && sSenderName == pEntry->sCtrlName) {
                    pFound = pEntry;
                    break;
                }
            } else {
                pFound = pEntry;
            }
        }
        if (!pFound)
            continue;
        switch (pFound->nSig) {
        case SkinSig_lwl:
            pFound->pfnWl(this, msg.wParam, msg.lParam);
            return true;
        case SkinSig_vn:
            pFound->pfn(this, msg);
            return true;
        default:
            return false;
        }
    }
    return false;
}

} // namespace SkinUI
