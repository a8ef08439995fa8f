// The parts of a skin document that are not controls: the images, fonts
// and default attribute lists registered with the paint manager, and the
// window settings of a Window root.
#include "SkinUI/window/DialogBuilder.h"

#include "SkinUI/core/AttributeValue.h"
#include "SkinUI/window/PaintManagerUI.h"

#include <cwchar>

namespace SkinUI {

namespace {

// The size of a Font element without one.
constexpr int kDefaultFontSize = 12;

bool Is(LPCWSTR pstrName, LPCWSTR pstrExpected)
{
    return wcscmp(pstrName, pstrExpected) == 0;
}

// Each resource element reads its attributes in document order; a later
// attribute of the same name wins.
void AddImage(CMarkupNode& node, CPaintManagerUI* pManager)
{
    LPCWSTR pImageName = nullptr;
    LPCWSTR pImageResType = nullptr;
    DWORD mask = 0;
    const int nAttributes = node.GetAttributeCount();
    for (int i = 0; i < nAttributes; ++i) {
        LPCWSTR pstrName = node.GetAttributeName(i);
        LPCWSTR pstrValue = node.GetAttributeValue(i);
        if (Is(pstrName, L"name"))
            pImageName = pstrValue;
        else if (Is(pstrName, L"restype"))
            pImageResType = pstrValue;
        else if (Is(pstrName, L"mask"))
            mask = ParseAttributeColor(pstrValue);
    }
    if (pImageName)
        pManager->AddImage(pImageName, pImageResType, mask);
}

void AddFont(CMarkupNode& node, CPaintManagerUI* pManager)
{
    LPCWSTR pFontName = nullptr;
    int size = kDefaultFontSize;
    bool bBold = false;
    bool bUnderline = false;
    bool bItalic = false;
    bool bDefault = false;
    const int nAttributes = node.GetAttributeCount();
    for (int i = 0; i < nAttributes; ++i) {
        LPCWSTR pstrName = node.GetAttributeName(i);
        LPCWSTR pstrValue = node.GetAttributeValue(i);
        if (Is(pstrName, L"name"))
            pFontName = pstrValue;
        else if (Is(pstrName, L"size"))
            size = ParseAttributeInt(pstrValue);
        else if (Is(pstrName, L"bold"))
            bBold = ParseAttributeBool(pstrValue);
        else if (Is(pstrName, L"underline"))
            bUnderline = ParseAttributeBool(pstrValue);
        else if (Is(pstrName, L"italic"))
            bItalic = ParseAttributeBool(pstrValue);
        else if (Is(pstrName, L"default"))
            bDefault = ParseAttributeBool(pstrValue);
    }
    if (!pFontName)
        return;
    pManager->AddFont(pFontName, size, bBold, bUnderline, bItalic);
    if (bDefault)
        pManager->SetDefaultFont(pFontName, size, bBold, bUnderline, bItalic);
}

void AddDefault(CMarkupNode& node, CPaintManagerUI* pManager)
{
    LPCWSTR pControlName = nullptr;
    LPCWSTR pControlValue = nullptr;
    const int nAttributes = node.GetAttributeCount();
    for (int i = 0; i < nAttributes; ++i) {
        LPCWSTR pstrName = node.GetAttributeName(i);
        LPCWSTR pstrValue = node.GetAttributeValue(i);
        if (Is(pstrName, L"name"))
            pControlName = pstrValue;
        else if (Is(pstrName, L"value"))
            pControlValue = pstrValue;
    }
    if (pControlName)
        pManager->AddDefaultAttributeList(pControlName, pControlValue);
}

void ApplyWindowAttribute(CPaintManagerUI* pManager, LPCWSTR pstrName, LPCWSTR pstrValue)
{
    if (Is(pstrName, L"size")) {
        const SIZE sz = ParseAttributeSize(pstrValue);
        pManager->SetInitSize(sz.cx, sz.cy);
    } else if (Is(pstrName, L"sizebox")) {
        pManager->SetSizeBox(ParseAttributeRect(pstrValue));
    } else if (Is(pstrName, L"caption")) {
        pManager->SetCaptionRect(ParseAttributeRect(pstrValue));
    } else if (Is(pstrName, L"roundcorner")) {
        const SIZE sz = ParseAttributeSize(pstrValue);
        pManager->SetRoundCorner(sz.cx, sz.cy);
    } else if (Is(pstrName, L"mininfo")) {
        const SIZE sz = ParseAttributeSize(pstrValue);
        pManager->SetMinInfo(sz.cx, sz.cy);
    } else if (Is(pstrName, L"maxinfo")) {
        const SIZE sz = ParseAttributeSize(pstrValue);
        pManager->SetMaxInfo(sz.cx, sz.cy);
    } else if (Is(pstrName, L"alpha")) {
        pManager->SetTransparent(ParseAttributeInt(pstrValue));
    } else if (Is(pstrName, L"bktrans")) {
        pManager->SetUseLayeredWindow(ParseAttributeBool(pstrValue));
    } else if (Is(pstrName, L"gdiplustext")) {
        pManager->SetUseGdiplusText(ParseAttributeBool(pstrValue));
    } else if (Is(pstrName, L"richeditcorner")) {
        pManager->SetRichEditCorner(ParseAttributeRect(pstrValue));
    } else if (Is(pstrName, L"disabledfontcolor")) {
        pManager->SetDefaultDisabledColor(ParseAttributeColor(pstrValue));
    } else if (Is(pstrName, L"defaultfontcolor")) {
        pManager->SetDefaultFontColor(ParseAttributeColor(pstrValue));
    } else if (Is(pstrName, L"linkfontcolor")) {
        pManager->SetDefaultLinkFontColor(ParseAttributeColor(pstrValue));
    } else if (Is(pstrName, L"linkhoverfontcolor")) {
        pManager->SetDefaultLinkHoverFontColor(ParseAttributeColor(pstrValue));
    } else if (Is(pstrName, L"selectedcolor")) {
        pManager->SetDefaultSelectedBkColor(ParseAttributeColor(pstrValue));
    } else if (Is(pstrName, L"shadowsize")) {
        pManager->GetShadow()->SetSize(ParseAttributeInt(pstrValue));
    } else if (Is(pstrName, L"shadowsharpness")) {
        pManager->GetShadow()->SetSharpness(static_cast<unsigned int>(ParseAttributeInt(pstrValue)));
    } else if (Is(pstrName, L"shadowdarkness")) {
        pManager->GetShadow()->SetDarkness(static_cast<unsigned int>(ParseAttributeInt(pstrValue)));
    } else if (Is(pstrName, L"shadowposition")) {
        const SIZE sz = ParseAttributeSize(pstrValue);
        pManager->GetShadow()->SetPosition(sz.cx, sz.cy);
    } else if (Is(pstrName, L"shadowcolor")) {
        pManager->GetShadow()->SetColor(ParseAttributeColor(pstrValue));
    } else if (Is(pstrName, L"shadowcorner")) {
        pManager->GetShadow()->SetShadowCorner(ParseAttributeRect(pstrValue));
    } else if (Is(pstrName, L"shadowimage")) {
        pManager->GetShadow()->SetImage(pstrValue);
    } else if (Is(pstrName, L"showshadow")) {
        pManager->GetShadow()->ShowShadow(ParseAttributeBool(pstrValue));
    }
}

} // namespace

void CDialogBuilder::ParseResources(CMarkupNode& root, CPaintManagerUI* pManager)
{
    for (CMarkupNode node = root.GetChild(); node.IsValid(); node = node.GetSibling()) {
        LPCWSTR pstrClass = node.GetName();
        if (Is(pstrClass, L"Image"))
            AddImage(node, pManager);
        else if (Is(pstrClass, L"Font"))
            AddFont(node, pManager);
        else if (Is(pstrClass, L"Default"))
            AddDefault(node, pManager);
    }
}

void CDialogBuilder::ApplyWindowAttributes(CMarkupNode& root, CPaintManagerUI* pManager)
{
    const int nAttributes = root.GetAttributeCount();
    for (int i = 0; i < nAttributes; ++i)
        ApplyWindowAttribute(pManager, root.GetAttributeName(i), root.GetAttributeValue(i));
}

} // namespace SkinUI
