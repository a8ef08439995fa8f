// For the rich edit's tests: a rich edit that records every message it
// sends its text services, built from markup into a real window of the
// layer, and a user's keys.
#pragma once

#include "SkinUI/control/RichEditUI.h"
#include "SkinUI/control/TxtWinHost.h"
#include "SkinUI/window/DialogBuilder.h"
#include "SkinUI/window/DialogBuilderCallback.h"
#include "support/SkinWindow.h"

#include <layer/InputInjection.h>

#include <gtest/gtest.h>

#include <cwctype>
#include <string>
#include <vector>

namespace kestrova::test {

class RecordingEdit : public SkinUI::CRichEditUI {
public:
    HRESULT TxSendMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT* plresult) const override
    {
        sent.push_back(msg);
        return SkinUI::CRichEditUI::TxSendMessage(msg, wparam, lparam, plresult);
    }
    // What the services answer a message, bypassing the record.
    LRESULT Ask(UINT msg, WPARAM wparam = 0, LPARAM lparam = 0) const
    {
        LRESULT result = 0;
        SkinUI::CRichEditUI::TxSendMessage(msg, wparam, lparam, &result);
        return result;
    }
    ITextServices* Services() const { return m_pTwh ? m_pTwh->GetTextServices() : nullptr; }
    RECT TextArea() const { return m_pTwh ? m_pTwh->GetClientRect() : RECT{0, 0, 0, 0}; }
    std::wstring Text() const { return GetText().GetData(); }
    bool IsHot() const { return (m_uButtonState & kStateHot) != 0; }

    mutable std::vector<UINT> sent;
};

// Makes the recording edit for the tag "RecordingEdit".
// Makes the recording edit for the tag "RecordingEdit", and a control that
// logs its events for "Logged".
class RecordingEditCallback : public SkinUI::IDialogBuilderCallback {
public:
    SkinUI::CControlUI* CreateControl(LPCWSTR pstrClass) override
    {
        if (std::wstring(pstrClass) == L"RecordingEdit")
            return new RecordingEdit;
        if (std::wstring(pstrClass) == L"Logged")
            return new LoggedControl(L"logged");
        return nullptr;
    }
};

// Markup in a real window: a vertical layout of the window's size holds it.
struct EditWindow {
    // Answers the control named "edit".
    RecordingEdit* Open(const std::wstring& body, int cx = 320, int cy = 240, bool layered = false)
    {
        if (!window.CreatePopup(0, 0, cx, cy))
            return nullptr;
        window.pm.SetUseLayeredWindow(layered);
        const std::wstring xml = L"<Window><VerticalLayout name=\"root\" bkcolor=\"#FFFFFFFF\">" + body +
                                 L"</VerticalLayout></Window>";
        SkinUI::CDialogBuilder builder;
        root = static_cast<SkinUI::CContainerUI*>(builder.Create(xml.c_str(), nullptr, &callback, &window.pm));
        if (!root)
            return nullptr;
        window.pm.AttachDialog(root);
        window.pm.AddNotifier(&notifications);
        ::SetFocus(window);
        ::UpdateWindow(window);
        return static_cast<RecordingEdit*>(window.pm.FindControl(L"edit"));
    }

    SkinTestWindow window;
    NotifyLog notifications;
    RecordingEditCallback callback;
    SkinUI::CContainerUI* root = nullptr;
};

class RichEditTest : public SkinWindowTest {
protected:
    void TearDown() override
    {
        // Keys held by a case are let go, so the next case starts clean.
        for (UINT key : {VK_CONTROL, VK_SHIFT, VK_MENU})
            if (::GetAsyncKeyState(key) < 0)
                win32::InjectKey(key, false);
        SkinWindowTest::TearDown();
    }

    RecordingEdit* Open(const std::wstring& body, int cx = 320, int cy = 240, bool layered = false)
    {
        return m_main.Open(body, cx, cy, layered);
    }

    // Presses and releases a key as the user would, and runs the messages.
    void Press(UINT key, wchar_t character = 0)
    {
        win32::InjectKey(key, true, character);
        win32::InjectKey(key, false);
        PumpPending(SkinDispatch);
    }
    void Hold(UINT key, bool down)
    {
        win32::InjectKey(key, down);
        PumpPending(SkinDispatch);
    }
    // Types the text one key at a time; characters without a key of a US
    // keyboard come as the packet key.
    void Type(const std::wstring& text)
    {
        for (wchar_t ch : text) {
            UINT key = VK_PACKET;
            if (ch >= L'a' && ch <= L'z')
                key = static_cast<UINT>(std::towupper(ch));
            else if ((ch >= L'A' && ch <= L'Z') || (ch >= L'0' && ch <= L'9'))
                key = static_cast<UINT>(ch);
            else if (ch == L' ')
                key = VK_SPACE;
            Press(key, ch);
        }
    }
    // Gives the edit the framework focus with a click at the end of its
    // text area, as a user does.
    void ClickInto(RecordingEdit* edit)
    {
        const RECT rc = edit->TextArea();
        win32::InjectClick(rc.right - 2, rc.bottom - 2);
        PumpPending(SkinDispatch);
    }

    EditWindow m_main;
    SkinTestWindow& window = m_main.window;
    NotifyLog& notifications = m_main.notifications;
    SkinUI::CContainerUI*& root = m_main.root;
};

} // namespace kestrova::test
