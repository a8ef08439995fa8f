// The parts of a skin document that are not controls: the images, fonts
// and default attribute lists registered with the paint manager, and the
// window settings of a Window root.
#include "SkinUI/window/DialogBuilder.h"

#include "SkinUI/core/AttributeTable.h"
#include "SkinUI/window/PaintManagerUI.h"

#include <cwchar>

namespace SkinUI {

namespace {

using namespace attribute;

bool Is(LPCWSTR pstrName, LPCWSTR pstrExpected)
{
    return wcscmp(pstrName, pstrExpected) == 0;
}

// Reads every attribute of an element, in document order, into its record;
// a later attribute of the same name wins, and other names are ignored.
template <class TRecord, class TTable>
TRecord ReadElement(CMarkupNode& node, const TTable& table)
{
    TRecord record;
    const int nAttributes = node.GetAttributeCount();
    for (int i = 0; i < nAttributes; ++i)
        table.Apply(record, node.GetAttributeName(i), node.GetAttributeValue(i));
    return record;
}

// What an Image element says. Its texts point into the document.
struct TImageElement {
    LPCWSTR name = nullptr;
    LPCWSTR resType = nullptr;
    DWORD mask = 0;
};

constexpr auto kImageAttributes = MakeAttributeTable<TImageElement>({
    {L"name", Text<&TImageElement::name>},
    {L"restype", Text<&TImageElement::resType>},
    {L"mask", Color<&TImageElement::mask>},
});

// What a Font element says; its size is 12 unless it gives one.
struct TFontElement {
    LPCWSTR name = nullptr;
    int size = 12;
    bool bold = false;
    bool underline = false;
    bool italic = false;
    bool isDefault = false;
};

constexpr auto kFontAttributes = MakeAttributeTable<TFontElement>({
    {L"name", Text<&TFontElement::name>},
    {L"size", Int<&TFontElement::size>},
    {L"bold", Bool<&TFontElement::bold>},
    {L"underline", Bool<&TFontElement::underline>},
    {L"italic", Bool<&TFontElement::italic>},
    {L"default", Bool<&TFontElement::isDefault>},
});

// What a Default element says: a tag name and its attribute list.
struct TDefaultElement {
    LPCWSTR name = nullptr;
    LPCWSTR value = nullptr;
};

constexpr auto kDefaultAttributes = MakeAttributeTable<TDefaultElement>({
    {L"name", Text<&TDefaultElement::name>},
    {L"value", Text<&TDefaultElement::value>},
});

void AddImage(CMarkupNode& node, CPaintManagerUI* pManager)
{
    const auto image = ReadElement<TImageElement>(node, kImageAttributes);
    if (image.name)
        pManager->AddImage(image.name, image.resType, image.mask);
}

void AddFont(CMarkupNode& node, CPaintManagerUI* pManager)
{
    const auto font = ReadElement<TFontElement>(node, kFontAttributes);
    if (!font.name)
        return;
    pManager->AddFont(font.name, font.size, font.bold, font.underline, font.italic);
    if (font.isDefault)
        pManager->SetDefaultFont(font.name, font.size, font.bold, font.underline, font.italic);
}

void AddDefault(CMarkupNode& node, CPaintManagerUI* pManager)
{
    const auto list = ReadElement<TDefaultElement>(node, kDefaultAttributes);
    if (list.name)
        pManager->AddDefaultAttributeList(list.name, list.value);
}

// The window settings of a Window root; the shadow's come after them.
constexpr auto kWindowAttributes = MakeAttributeTable<CPaintManagerUI>({
    {L"size", Pair<&CPaintManagerUI::SetInitSize>},
    {L"sizebox", Rect<&CPaintManagerUI::SetSizeBox>},
    {L"caption", Rect<&CPaintManagerUI::SetCaptionRect>},
    {L"roundcorner", Pair<&CPaintManagerUI::SetRoundCorner>},
    {L"mininfo", Pair<&CPaintManagerUI::SetMinInfo>},
    {L"maxinfo", Pair<&CPaintManagerUI::SetMaxInfo>},
    {L"alpha", Int<&CPaintManagerUI::SetTransparent>},
    {L"bktrans", Bool<&CPaintManagerUI::SetUseLayeredWindow>},
    {L"gdiplustext", Bool<&CPaintManagerUI::SetUseGdiplusText>},
    {L"richeditcorner", Rect<&CPaintManagerUI::SetRichEditCorner>},
    {L"disabledfontcolor", Color<&CPaintManagerUI::SetDefaultDisabledColor>},
    {L"defaultfontcolor", Color<&CPaintManagerUI::SetDefaultFontColor>},
    {L"linkfontcolor", Color<&CPaintManagerUI::SetDefaultLinkFontColor>},
    {L"linkhoverfontcolor", Color<&CPaintManagerUI::SetDefaultLinkHoverFontColor>},
    {L"selectedcolor", Color<&CPaintManagerUI::SetDefaultSelectedBkColor>},
});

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
    for (int i = 0; i < nAttributes; ++i) {
        LPCWSTR pstrName = root.GetAttributeName(i);
        LPCWSTR pstrValue = root.GetAttributeValue(i);
        if (!kWindowAttributes.Apply(*pManager, pstrName, pstrValue))
            pManager->GetShadow()->SetAttribute(pstrName, pstrValue);
    }
}

} // namespace SkinUI
