// Turns a skin document into a tree of controls. The document's shared
// resources (images, fonts, default attribute lists) go to the window's
// paint manager, the attributes of a Window root set up the window, and
// every other element becomes a control: a built-in class chosen by its tag,
// else one made by a plug-in or by the application's callback. Include
// elements build other documents into the same place.
#pragma once

#include "SkinUI/core/Markup.h"
#include "SkinUI/window/DialogBuilderCallback.h"

#include <windows.h>

namespace SkinUI {

class CControlUI;
class CPaintManagerUI;

// A skin source: markup text or a file name, or a resource id (a value
// below 0x10000, of which a number keeps only the low 16 bits).
class STRINGorID {
public:
    STRINGorID(LPCWSTR lpString) : m_lpstr(lpString) {}
    STRINGorID(UINT nID) : m_lpstr(MAKEINTRESOURCEW(nID)) {}
    LPCWSTR m_lpstr;
};

class CDialogBuilder {
public:
    // How deeply documents may build one another (includes and child
    // layouts), how many documents one build may take in all, and how
    // deeply elements may nest; beyond these a document or an element is
    // not built, so a skin that includes itself, or multiplies its
    // includes without end, still ends.
    static constexpr int kMaxDocumentNesting = 16;
    static constexpr int kMaxDocumentsPerBuild = 4096;
    static constexpr int kMaxElementNesting = 256;

    // Counts a document that is being built for as long as it lives. A
    // document is built only while the scope allows it.
    class CNestingScope {
    public:
        CNestingScope();
        ~CNestingScope();
        CNestingScope(const CNestingScope&) = delete;
        CNestingScope& operator=(const CNestingScope&) = delete;
        bool IsAllowed() const { return m_bAllowed; }

    private:
        bool m_bAllowed;
    };

    CDialogBuilder();

    // Loads the document (a resource of the given type, markup text that
    // begins with '<', or a file in the resource folder or zip), then
    // builds it. Null when the document does not load or makes no control.
    CControlUI* Create(STRINGorID xml, LPCWSTR type = nullptr, IDialogBuilderCallback* pCallback = nullptr,
                       CPaintManagerUI* pManager = nullptr, CControlUI* pParent = nullptr);
    // Builds the document already loaded; returns the first control of the
    // top level.
    CControlUI* Create(IDialogBuilderCallback* pCallback = nullptr, CPaintManagerUI* pManager = nullptr,
                       CControlUI* pParent = nullptr);

    CMarkup* GetMarkup() { return &m_xml; }
    void GetLastErrorMessage(LPWSTR pstrMessage, SIZE_T cchMax) const;
    void GetLastErrorLocation(LPWSTR pstrSource, SIZE_T cchMax) const;

private:
    bool LoadResourceDocument(LPCWSTR pstrId, LPCWSTR type);
    // Registers the images, fonts and default lists among the root's
    // children.
    void ParseResources(CMarkupNode& root, CPaintManagerUI* pManager);
    // Applies the root's attributes to the window.
    static void ApplyWindowAttributes(CMarkupNode& root, CPaintManagerUI* pManager);
    // Builds the children of pNode into pParent; returns the first control
    // made at this level.
    CControlUI* ParseLayout(CMarkupNode* pNode, CControlUI* pParent, CPaintManagerUI* pManager);
    // A TreeNode element: into its parent node, or with its sub-tree into
    // the tree view; false when the parent is neither, which ends the level.
    bool BuildTreeNode(CMarkupNode& node, CControlUI* pParent, CPaintManagerUI* pManager);
    void BuildInclude(CMarkupNode& node, CControlUI* pParent, CPaintManagerUI* pManager);
    // At the end of the outermost build, takes the lent manager back from
    // every control the build made.
    static void TakeManagerBack(CControlUI* pReturn, CControlUI* pParent);
    CControlUI* CreateControl(LPCWSTR pstrClass, CPaintManagerUI* pManager);

    CMarkup m_xml;
    IDialogBuilderCallback* m_pCallback;
    LPCWSTR m_pstrtype;
};

} // namespace SkinUI
