// A container whose content is built from a skin file of its own when it
// is initialised, so one file's layout can appear in many windows.
#pragma once

#include "SkinUI/control/ContainerUI.h"

namespace SkinUI {

class CChildLayoutUI : public CContainerUI {
public:
    CChildLayoutUI() = default;

    LPCWSTR GetClass() const override;
    // "ChildLayout" gives this object; every other name is answered as a
    // plain control answers it.
    LPVOID GetInterface(LPCWSTR pstrName) override;

    // Builds the file's content into this layout, in place of the control
    // base's initialisation; a file that builds nothing leaves it empty.
    void Init() override;

    const CSkinString& GetChildLayoutXML() const { return m_pstrXMLFile; }
    void SetChildLayoutXML(LPCWSTR pstrXML) { m_pstrXMLFile = pstrXML; }

    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override;

private:
    CSkinString m_pstrXMLFile;
};

} // namespace SkinUI
