// How the open menu windows of a process close one another: every menu
// window is a receiver registered with one observer, and a request to close
// is broadcast through the observer to all of them. The observer also
// holds what a whole menu chain shares: the paint manager of the window
// that opened it and the application's map of check marks.
#pragma once

#include "SkinUI/core/SkinString.h"

#include <windows.h>

#include <algorithm>
#include <map>
#include <vector>

namespace SkinUI {

class CPaintManagerUI;

// The broadcast record.
struct ContextMenuParam {
    // Close every menu window.
    static constexpr WPARAM kCloseAll = 1;
    // Close every menu window that has `hWnd` among its ancestors.
    static constexpr WPARAM kCloseBelow = 2;

    WPARAM wParam;
    HWND hWnd;
};

// Checked states of check items, by item name; the application owns it.
using MenuCheckInfo = std::map<CSkinString, bool>;

template <typename ReturnT, typename ParamT>
class ReceiverImplBase;

template <typename ReturnT, typename ParamT>
class ObserverImplBase {
public:
    virtual void AddReceiver(ReceiverImplBase<ReturnT, ParamT>* receiver) = 0;
    virtual void RemoveReceiver(ReceiverImplBase<ReturnT, ParamT>* receiver) = 0;
    virtual ReturnT RBroadcast(ParamT param) = 0;

protected:
    ~ObserverImplBase() = default;
};

template <typename ReturnT, typename ParamT>
class ReceiverImplBase {
public:
    virtual void AddObserver(ObserverImplBase<ReturnT, ParamT>* observer) = 0;
    virtual void RemoveObserver() = 0;
    virtual ReturnT Receive(ParamT param) = 0;

protected:
    ~ReceiverImplBase() = default;
};

template <typename ReturnT, typename ParamT>
class ObserverImpl : public ObserverImplBase<ReturnT, ParamT> {
public:
    using Receiver = ReceiverImplBase<ReturnT, ParamT>;

    ObserverImpl() = default;
    ObserverImpl(const ObserverImpl&) = delete;
    ObserverImpl& operator=(const ObserverImpl&) = delete;
    virtual ~ObserverImpl() = default;

    void AddReceiver(Receiver* receiver) override
    {
        if (!receiver)
            return;
        m_receivers.push_back(receiver);
        receiver->AddObserver(this);
    }

    void RemoveReceiver(Receiver* receiver) override
    {
        if (!receiver)
            return;
        auto it = std::find(m_receivers.begin(), m_receivers.end(), receiver);
        if (it != m_receivers.end())
            m_receivers.erase(it);
    }

    // The last registered hears it first: sub-menus before their parents.
    // A receiver only posts its close, so the list does not change while
    // the broadcast runs; it is walked over a copy all the same.
    ReturnT RBroadcast(ParamT param) override
    {
        const std::vector<Receiver*> receivers = m_receivers;
        for (auto it = receivers.rbegin(); it != receivers.rend(); ++it)
            (*it)->Receive(param);
        return ReturnT();
    }

    // A null manager keeps the one stored.
    virtual void SetManger(CPaintManagerUI* pManager)
    {
        if (pManager)
            m_pMainWndPaintManager = pManager;
    }
    virtual CPaintManagerUI* GetManager() const { return m_pMainWndPaintManager; }
    virtual void SetMenuCheckInfo(MenuCheckInfo* pInfo) { m_pMenuCheckInfo = pInfo; }
    virtual MenuCheckInfo* GetMenuCheckInfo() const { return m_pMenuCheckInfo; }

    // The receivers in registration order.
    const std::vector<Receiver*>& Receivers() const { return m_receivers; }

private:
    std::vector<Receiver*> m_receivers;
    CPaintManagerUI* m_pMainWndPaintManager = nullptr;
    MenuCheckInfo* m_pMenuCheckInfo = nullptr;
};

template <typename ReturnT, typename ParamT>
class ReceiverImpl : public ReceiverImplBase<ReturnT, ParamT> {
public:
    using Observer = ObserverImplBase<ReturnT, ParamT>;

    ReceiverImpl() = default;
    ReceiverImpl(const ReceiverImpl&) = delete;
    ReceiverImpl& operator=(const ReceiverImpl&) = delete;
    virtual ~ReceiverImpl() = default;

    void AddObserver(Observer* observer) override { m_observers.push_back(observer); }

    // Leaves every observer; its own list is kept.
    void RemoveObserver() override
    {
        for (Observer* observer : m_observers)
            observer->RemoveReceiver(this);
    }

    ReturnT Receive(ParamT) override { return ReturnT(); }

private:
    std::vector<Observer*> m_observers;
};

using ContextMenuObserver = ObserverImpl<int, ContextMenuParam>;
using ContextMenuReceiver = ReceiverImpl<int, ContextMenuParam>;

} // namespace SkinUI
