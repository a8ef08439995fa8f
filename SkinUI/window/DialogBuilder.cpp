// Loading a skin document and building its layout: the control of each
// element, its children, its place in its parent, its default and own
// attributes, and the documents that Include elements bring in.
#include "SkinUI/window/DialogBuilder.h"

#include "SkinUI/control/ActiveXUI.h"
#include "SkinUI/control/ButtonUI.h"
#include "SkinUI/control/CheckBoxUI.h"
#include "SkinUI/control/ChildLayoutUI.h"
#include "SkinUI/control/ComboUI.h"
#include "SkinUI/control/ContainerUI.h"
#include "SkinUI/control/ControlUI.h"
#include "SkinUI/control/DateTimeUI.h"
#include "SkinUI/control/EditUI.h"
#include "SkinUI/control/FlashUI.h"
#include "SkinUI/control/GifAnimUI.h"
#include "SkinUI/control/HorizontalLayoutUI.h"
#include "SkinUI/control/LabelUI.h"
#include "SkinUI/control/ListContainerElementUI.h"
#include "SkinUI/control/ListHeaderItemUI.h"
#include "SkinUI/control/ListHeaderUI.h"
#include "SkinUI/control/ListTextElementUI.h"
#include "SkinUI/control/ListUI.h"
#include "SkinUI/control/MenuElementUI.h"
#include "SkinUI/control/MenuUI.h"
#include "SkinUI/control/OptionUI.h"
#include "SkinUI/control/ProgressUI.h"
#include "SkinUI/control/RichEditUI.h"
#include "SkinUI/control/ScrollBarUI.h"
#include "SkinUI/control/SliderUI.h"
#include "SkinUI/control/TabLayoutUI.h"
#include "SkinUI/control/TextUI.h"
#include "SkinUI/control/TileLayoutUI.h"
#include "SkinUI/control/TreeNodeUI.h"
#include "SkinUI/control/TreeViewUI.h"
#include "SkinUI/control/VerticalLayoutUI.h"
#include "SkinUI/control/WebBrowserUI.h"
#include "SkinUI/window/PaintManagerUI.h"

#include <cwchar>
#include <string_view>

namespace SkinUI {

namespace {

// How deeply documents are being built now, how many the outermost build
// has taken so far, and how deeply the elements being built are nested.
// The framework runs on one thread.
int g_nDocumentDepth = 0;
int g_nDocumentsTaken = 0;
int g_nElementDepth = 0;

// The buffer an Include's attributes are read into.
constexpr SIZE_T kIncludeValueLength = 500;

template <class T>
CControlUI* Make()
{
    return new T;
}

// The built-in classes, by exact tag name. A view compares the lengths
// first, so most tags are told apart without comparing text.
struct TBuiltinTag {
    std::wstring_view name;
    CControlUI* (*make)();
};

constexpr TBuiltinTag kBuiltinTags[] = {
    {L"Control", &Make<CControlUI>},
    {L"RichEdit", &Make<CRichEditUI>},
    {L"Container", &Make<CContainerUI>},
    {L"ScrollBar", &Make<CScrollBarUI>},
    {L"TabLayout", &Make<CTabLayoutUI>},
    {L"TileLayout", &Make<CTileLayoutUI>},
    {L"ChildLayout", &Make<CChildLayoutUI>},
    {L"VerticalLayout", &Make<CVerticalLayoutUI>},
    {L"HorizontalLayout", &Make<CHorizontalLayoutUI>},
    {L"Label", &Make<CLabelUI>},
    {L"Text", &Make<CTextUI>},
    {L"Button", &Make<CButtonUI>},
    {L"Option", &Make<COptionUI>},
    {L"CheckBox", &Make<CCheckBoxUI>},
    {L"Progress", &Make<CProgressUI>},
    {L"Slider", &Make<CSliderUI>},
    {L"Edit", &Make<CEditUI>},
    {L"GifAnim", &Make<CGifAnimUI>},
    {L"Combo", &Make<CComboUI>},
    {L"List", &Make<CListUI>},
    {L"ListHeader", &Make<CListHeaderUI>},
    {L"ListHeaderItem", &Make<CListHeaderItemUI>},
    {L"ListTextElement", &Make<CListTextElementUI>},
    {L"ListLabelElement", &Make<CListLabelElementUI>},
    {L"ListContainerElement", &Make<CListContainerElementUI>},
    {L"TreeView", &Make<CTreeViewUI>},
    {L"Menu", &Make<CMenuUI>},
    {L"MenuElement", &Make<CMenuElementUI>},
    {L"DateTime", &Make<CDateTimeUI>},
    {L"ActiveX", &Make<CActiveXUI>},
    {L"WebBrowser", &Make<CWebBrowserUI>},
    {L"Flash", &Make<CFlashUI>},
};

CControlUI* MakeBuiltin(LPCWSTR pstrClass)
{
    const std::wstring_view name(pstrClass);
    for (const TBuiltinTag& tag : kBuiltinTags)
        if (tag.name == name)
            return tag.make();
    return nullptr;
}

enum class Placement { Placed, Refused, NoContainer };

// A built control's place in its parent: a control inside a tree node goes
// into the node's row. A parent that cannot hold children ends the level.
// A control that finds no place is destroyed.
Placement Place(CControlUI* pControl, CControlUI* pParent, IContainerUI*& pContainer)
{
    if (!pParent)
        return Placement::Placed;
    bool bPlaced = false;
    if (auto* pParentNode = static_cast<CTreeNodeUI*>(pParent->GetInterface(L"TreeNode"))) {
        bPlaced = pParentNode->GetTreeNodeHoriznotal()->Add(pControl);
    } else {
        if (!pContainer)
            pContainer = static_cast<IContainerUI*>(pParent->GetInterface(L"IContainer"));
        if (!pContainer) {
            delete pControl;
            return Placement::NoContainer;
        }
        bPlaced = pContainer->Add(pControl);
    }
    if (bPlaced)
        return Placement::Placed;
    delete pControl;
    return Placement::Refused;
}

bool IsTag(LPCWSTR pstrClass, LPCWSTR pstrTag)
{
    // Most elements are controls: the first letter tells them apart from
    // the resource tags without a call.
    return pstrClass[0] == pstrTag[0] && wcscmp(pstrClass, pstrTag) == 0;
}

} // namespace

CDialogBuilder::CNestingScope::CNestingScope()
{
    if (g_nDocumentDepth == 0)
        g_nDocumentsTaken = 0;
    ++g_nDocumentDepth;
    ++g_nDocumentsTaken;
    m_bAllowed = g_nDocumentDepth <= kMaxDocumentNesting && g_nDocumentsTaken <= kMaxDocumentsPerBuild;
}

CDialogBuilder::CNestingScope::~CNestingScope()
{
    --g_nDocumentDepth;
}

CDialogBuilder::CDialogBuilder() : m_pCallback(nullptr), m_pstrtype(nullptr) {}

void CDialogBuilder::GetLastErrorMessage(LPWSTR pstrMessage, SIZE_T cchMax) const
{
    m_xml.GetLastErrorMessage(pstrMessage, cchMax);
}

void CDialogBuilder::GetLastErrorLocation(LPWSTR pstrSource, SIZE_T cchMax) const
{
    m_xml.GetLastErrorLocation(pstrSource, cchMax);
}

bool CDialogBuilder::LoadResourceDocument(LPCWSTR pstrId, LPCWSTR type)
{
    HINSTANCE hModule = CPaintManagerUI::GetResourceDll();
    HRSRC hResource = ::FindResourceW(hModule, pstrId, type);
    if (!hResource)
        return false;
    HGLOBAL hGlobal = ::LoadResource(hModule, hResource);
    if (!hGlobal)
        return false;
    const DWORD dwSize = ::SizeofResource(hModule, hResource);
    const auto* pBytes = static_cast<const BYTE*>(::LockResource(hGlobal));
    const bool bLoaded = pBytes && m_xml.LoadFromMem(pBytes, dwSize, CMarkup::XMLFILE_ENCODING_UTF8);
    ::FreeResource(hGlobal);
    if (bLoaded)
        m_pstrtype = type;
    return bLoaded;
}

CControlUI* CDialogBuilder::Create(STRINGorID xml, LPCWSTR type, IDialogBuilderCallback* pCallback,
                                   CPaintManagerUI* pManager, CControlUI* pParent)
{
    // A document nested too deeply, or one too many for this build, is
    // not built: it counts as a document that failed to load.
    CNestingScope scope;
    if (!scope.IsAllowed())
        return nullptr;

    if (IS_INTRESOURCE(xml.m_lpstr)) {
        if (!LoadResourceDocument(xml.m_lpstr, type))
            return nullptr;
    } else if (*xml.m_lpstr == L'<') {
        if (!m_xml.Load(xml.m_lpstr))
            return nullptr;
    } else if (!m_xml.LoadFromFile(xml.m_lpstr, CMarkup::XMLFILE_ENCODING_UTF8)) {
        return nullptr;
    }
    return Create(pCallback, pManager, pParent);
}

CControlUI* CDialogBuilder::Create(IDialogBuilderCallback* pCallback, CPaintManagerUI* pManager,
                                   CControlUI* pParent)
{
    m_pCallback = pCallback;
    CMarkupNode root = m_xml.GetRoot();
    if (!root.IsValid())
        return nullptr;
    if (pManager) {
        ParseResources(root, pManager);
        if (wcscmp(root.GetName(), L"Window") == 0 && pManager->GetPaintWindow())
            ApplyWindowAttributes(root, pManager);
    }
    // An included document is built inside the build that includes it,
    // which takes the manager back from the whole tree at its end.
    const bool bOutermost = g_nElementDepth == 0;
    CControlUI* pReturn = ParseLayout(&root, pParent, pManager);
    if (pManager && bOutermost)
        TakeManagerBack(pReturn, pParent);
    return pReturn;
}

void CDialogBuilder::TakeManagerBack(CControlUI* pReturn, CControlUI* pParent)
{
    // Controls added to a parent that has a manager of its own joined it
    // when they were added: they are that window's now. Under a parent
    // without one, every control of this build is taken back in one walk
    // from the parent; without a parent, from the one control handed back.
    if (pParent) {
        if (!pParent->GetManager())
            pParent->SetManager(nullptr, pParent->GetParent(), false);
    } else if (pReturn) {
        pReturn->SetManager(nullptr, nullptr, false);
    }
}

CControlUI* CDialogBuilder::CreateControl(LPCWSTR pstrClass, CPaintManagerUI*)
{
    // The built-in table, then each plug-in in turn, then the application.
    if (CControlUI* pControl = MakeBuiltin(pstrClass))
        return pControl;
    CStdPtrArray* pPlugins = CPaintManagerUI::GetPlugins();
    for (int i = 0; i < pPlugins->GetSize(); ++i) {
        auto lpCreateControl = reinterpret_cast<LPCREATECONTROL>(pPlugins->GetAt(i));
        if (CControlUI* pControl = lpCreateControl(pstrClass))
            return pControl;
    }
    return m_pCallback ? m_pCallback->CreateControl(pstrClass) : nullptr;
}

void CDialogBuilder::BuildInclude(CMarkupNode& node, CControlUI* pParent, CPaintManagerUI* pManager)
{
    if (!node.HasAttributes())
        return;
    WCHAR szValue[kIncludeValueLength] = {0};
    int count = 1;
    if (node.GetAttributeValue(L"count", szValue, kIncludeValueLength - 1))
        count = static_cast<int>(wcstol(szValue, nullptr, 10));
    szValue[0] = L'\0';
    if (!node.GetAttributeValue(L"source", szValue, kIncludeValueLength - 1))
        return;
    szValue[kIncludeValueLength - 1] = L'\0';
    for (int i = 0; i < count; ++i) {
        CDialogBuilder builder;
        CControlUI* pControl = nullptr;
        if (m_pstrtype) {
            const auto id = static_cast<UINT>(wcstol(szValue, nullptr, 10));
            pControl = builder.Create(STRINGorID(id), m_pstrtype, m_pCallback, pManager, pParent);
        } else {
            pControl = builder.Create(STRINGorID(static_cast<LPCWSTR>(szValue)), nullptr, m_pCallback, pManager,
                                      pParent);
        }
        // Without a parent the included controls have nowhere to go.
        if (!pParent)
            delete pControl;
        // A build that has used up its documents takes no more.
        if (g_nDocumentsTaken >= kMaxDocumentsPerBuild)
            break;
    }
}

CControlUI* CDialogBuilder::ParseLayout(CMarkupNode* pNode, CControlUI* pParent, CPaintManagerUI* pManager)
{
    // Elements nested beyond the limit are not built.
    if (g_nElementDepth >= kMaxElementNesting)
        return nullptr;
    struct DepthScope {
        DepthScope() { ++g_nElementDepth; }
        ~DepthScope() { --g_nElementDepth; }
    } depth;

    IContainerUI* pContainer = nullptr;
    CControlUI* pReturn = nullptr;
    for (CMarkupNode node = pNode->GetChild(); node.IsValid(); node = node.GetSibling()) {
        LPCWSTR pstrClass = node.GetName();
        if (IsTag(pstrClass, L"Image") || IsTag(pstrClass, L"Font") || IsTag(pstrClass, L"Default"))
            continue;
        if (IsTag(pstrClass, L"Include")) {
            BuildInclude(node, pParent, pManager);
            continue;
        }

        if (IsTag(pstrClass, L"TreeNode")) {
            if (!pParent)
                continue;
            if (!BuildTreeNode(node, pParent, pManager))
                return nullptr;
            continue;
        }

        // The control, with its children built into it before it
        // is attached, initialised or given attributes.
        CControlUI* pControl = CreateControl(pstrClass, pManager);
        if (!pControl)
            continue;
        if (node.HasChildren())
            ParseLayout(&node, pControl, pManager);

        // A parent in a window takes the control once it is whole, so
        // that joining the window registers its name and initialises it
        // after its attributes, as attaching a built tree does. Any other
        // parent takes it first.
        const bool bParentInWindow = pParent && pParent->GetManager();
        if (!bParentInWindow) {
            const Placement placement = Place(pControl, pParent, pContainer);
            if (placement == Placement::NoContainer)
                return nullptr;
            if (placement == Placement::Refused)
                continue;
        }

        // The tag's default attributes, then the element's own,
        // which override them. The manager is lent to the control for
        // the rest of the build, as it was to its children before it (so
        // lending it here walks only the children), and the whole tree
        // gives it back at the build's end: an attribute may select a
        // page that takes the focus, or an option that deselects the
        // others of its group.
        if (pManager) {
            pControl->SetManager(pManager, nullptr, false);
            if (LPCWSTR pDefaultAttributes = pManager->GetDefaultAttributeList(pstrClass))
                pControl->ApplyAttributeList(pDefaultAttributes);
        }
        const int nAttributes = node.GetAttributeCount();
        for (int i = 0; i < nAttributes; ++i)
            pControl->SetAttribute(node.GetAttributeName(i), node.GetAttributeValue(i));

        if (bParentInWindow) {
            const Placement placement = Place(pControl, pParent, pContainer);
            if (placement == Placement::NoContainer)
                return nullptr;
            if (placement == Placement::Refused)
                continue;
        }

        // Without a parent only the first control of the level is handed
        // back; the others would be lost.
        if (!pReturn)
            pReturn = pControl;
        else if (!pParent)
            delete pControl;
    }
    return pReturn;
}

namespace {

// A node that never joined a view, with the nodes below it, which only a
// view would own.
void DeleteSubtree(CTreeNodeUI* pNode)
{
    while (pNode->IsHasChild()) {
        CTreeNodeUI* pChild = pNode->GetChildNode(0);
        pNode->RemoveAt(pChild);
        DeleteSubtree(pChild);
    }
    delete pNode;
}

} // namespace

bool CDialogBuilder::BuildTreeNode(CMarkupNode& node, CControlUI* pParent, CPaintManagerUI* pManager)
{
    // A nested node joins its parent node at once; a top-level node joins
    // the view after its own children, which the view then adds after it.
    auto* pParentNode = static_cast<CTreeNodeUI*>(pParent->GetInterface(L"TreeNode"));
    auto* pNode = new CTreeNodeUI;
    if (pParentNode && !pParentNode->Add(pNode)) {
        delete pNode;
        return true;
    }
    if (pManager) {
        if (!pNode->GetManager())
            pNode->SetManager(pManager, nullptr, false);
        if (LPCWSTR pDefaultAttributes = pManager->GetDefaultAttributeList(L"TreeNode"))
            pNode->ApplyAttributeList(pDefaultAttributes);
    }
    const int nAttributes = node.GetAttributeCount();
    for (int i = 0; i < nAttributes; ++i)
        pNode->SetAttribute(node.GetAttributeName(i), node.GetAttributeValue(i));
    if (node.HasChildren())
        ParseLayout(&node, pNode, pManager);
    if (pParentNode)
        return true;
    auto* pView = static_cast<CTreeViewUI*>(pParent->GetInterface(L"TreeView"));
    if (!pView) {
        DeleteSubtree(pNode);
        return false;
    }
    if (!pView->Add(pNode))
        DeleteSubtree(pNode);
    return true;
}

} // namespace SkinUI
