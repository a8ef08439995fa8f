/*
 * Gives the check box its class name, "CheckBoxUI".
 */
#include "SkinUI/control/CheckBoxUI.h"

namespace SkinUI {

LPCWSTR CCheckBoxUI::GetClass() const
{
    return L"CheckBoxUI";
}

} // namespace SkinUI
