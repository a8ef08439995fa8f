// For the framework's tests: a button, until the framework has its own. It
// has the button's class name, a normal and a hot colour, and sends "click"
// when the left button is released over it. Skins built by a test window's
// callback get one for the tag "Button". Header-only, because only the
// framework's test programs link the framework.
#pragma once

#include "SkinUI/control/ControlUI.h"
#include "SkinUI/core/AttributeTable.h"
#include "SkinUI/window/PaintManagerUI.h"

namespace kestrova::test {

class SkinTestButton : public SkinUI::CControlUI {
public:
    LPCWSTR GetClass() const override { return L"ButtonUI"; }
    UINT GetControlFlags() const override { return SkinUI::ControlFlagTabStop; }
    void DoEvent(SkinUI::TEventUI& event) override
    {
        switch (event.type) {
        case SkinUI::MouseEnter:
            m_bHot = true;
            Invalidate();
            return;
        case SkinUI::MouseLeave:
            m_bHot = false;
            Invalidate();
            return;
        case SkinUI::LeftButtonDown:
        case SkinUI::DoubleClick:
            return;
        case SkinUI::LeftButtonUp:
            if (::PtInRect(&m_rcItem, event.mousePos) && m_pManager)
                m_pManager->SendNotify(this, L"click");
            return;
        default:
            SkinUI::CControlUI::DoEvent(event);
        }
    }
    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override
    {
        static constexpr auto kAttributes = SkinUI::MakeAttributeTable<SkinTestButton>({
            {L"hotbkcolor", SkinUI::attribute::Color<&SkinTestButton::m_dwHotColor>},
        });
        if (!kAttributes.Apply(*this, pstrName, pstrValue))
            SkinUI::CControlUI::SetAttribute(pstrName, pstrValue);
    }
    void PaintBkColor(HDC hDC) override
    {
        if (m_bHot && m_dwHotColor) {
            const DWORD normal = m_dwBackColor;
            m_dwBackColor = m_dwHotColor;
            SkinUI::CControlUI::PaintBkColor(hDC);
            m_dwBackColor = normal;
            return;
        }
        SkinUI::CControlUI::PaintBkColor(hDC);
    }

private:
    bool m_bHot = false;
    DWORD m_dwHotColor = 0;
};

} // namespace kestrova::test
