// The images of a control's face in its states: normal, hot, pushed and
// focused, and disabled where the control has a disabled face. The button,
// the combo box and the header item share this role over their own bases;
// each draws the slots in its own order. A setter stores the image
// description and repaints the control; the attributes "normalimage",
// "hotimage", "pushedimage", "focusedimage" (and "disabledimage") map to
// the setters, and every other name goes on to the base.
#pragma once

#include "SkinUI/core/AttributeTable.h"
#include "SkinUI/render/ImageAttribute.h"

#include <windows.h>

#include <type_traits>

namespace SkinUI {

template <class TBase, bool bDisabledImage = true>
class CFaceImageRole : public TBase {
public:
    LPCWSTR GetNormalImage() const { return m_diNormal; }
    void SetNormalImage(LPCWSTR pStrImage) { SetFaceImage(m_diNormal, pStrImage); }
    LPCWSTR GetHotImage() const { return m_diHot; }
    void SetHotImage(LPCWSTR pStrImage) { SetFaceImage(m_diHot, pStrImage); }
    LPCWSTR GetPushedImage() const { return m_diPushed; }
    void SetPushedImage(LPCWSTR pStrImage) { SetFaceImage(m_diPushed, pStrImage); }
    LPCWSTR GetFocusedImage() const { return m_diFocused; }
    void SetFocusedImage(LPCWSTR pStrImage) { SetFaceImage(m_diFocused, pStrImage); }
    LPCWSTR GetDisabledImage() const
        requires bDisabledImage
    {
        return m_diDisabled;
    }
    void SetDisabledImage(LPCWSTR pStrImage)
        requires bDisabledImage
    {
        SetFaceImage(m_diDisabled, pStrImage);
    }

    void SetAttribute(LPCWSTR pstrName, LPCWSTR pstrValue) override
    {
        using namespace attribute;
        static constexpr auto kAttributes = MakeAttributeTable<CFaceImageRole>({
            {L"normalimage", Text<&CFaceImageRole::SetNormalImage>},
            {L"hotimage", Text<&CFaceImageRole::SetHotImage>},
            {L"pushedimage", Text<&CFaceImageRole::SetPushedImage>},
            {L"focusedimage", Text<&CFaceImageRole::SetFocusedImage>},
        });
        if (kAttributes.Apply(*this, pstrName, pstrValue))
            return;
        if constexpr (bDisabledImage) {
            static constexpr auto kDisabled = MakeAttributeTable<CFaceImageRole>({
                {L"disabledimage", Text<&CFaceImageRole::SetDisabledImage>},
            });
            if (kDisabled.Apply(*this, pstrName, pstrValue))
                return;
        }
        TBase::SetAttribute(pstrName, pstrValue);
    }

protected:
    // Stores an image description in a slot and repaints the control.
    void SetFaceImage(CImageAttribute& image, LPCWSTR pStrImage)
    {
        image.SetAttributeString(pStrImage);
        this->Invalidate();
    }

    CImageAttribute m_diNormal;
    CImageAttribute m_diHot;
    CImageAttribute m_diPushed;
    CImageAttribute m_diFocused;
    // A control without a disabled face keeps no slot for it.
    struct TNoImage {};
    [[no_unique_address]] std::conditional_t<bDisabledImage, CImageAttribute, TNoImage> m_diDisabled;
};

} // namespace SkinUI
