// The paint manager: one per window. It connects the window with its tree of
// controls: it turns the window's mouse, keyboard, focus, size and timer
// messages into events for controls, lays the tree out lazily and paints it
// through an off-screen bitmap (or into a layered window), and sends the
// controls' notifications to the window. Its services are the message loop,
// filters and notifiers, per-control timers, focus and tab order, control
// look-up, option groups, delayed cleanup and the caret.
//
// It owns the resources the tree shares (fonts, cached images, default
// attribute lists and default colours, with a fallback to a parent
// manager's) in a resource cache, and offers them, with the process-wide
// resource location, plug-ins and colour adjustment, under its own name:
// those operations forward to the classes that keep them.
#pragma once

#include "SkinUI/control/ShadowUI.h"
#include "SkinUI/core/SkinString.h"
#include "SkinUI/core/StdPtrArray.h"
#include "SkinUI/core/StdStringPtrMap.h"
#include "SkinUI/render/ControlPlugins.h"
#include "SkinUI/render/ResourceCache.h"
#include "SkinUI/render/ResourceLocation.h"
#include "SkinUI/render/src/MemoryBitmap.h"
#include "SkinUI/window/EventUI.h"
#include "SkinUI/window/NotifyUI.h"

#include <commctrl.h>
#include <windows.h>

namespace SkinUI {

class CControlUI;
class IMessageFilterUI;
class ITranslateAccelerator;

// One framework timer of a control, carried by a native timer of the window.
struct TTimerInfo {
    CControlUI* pSender;
    UINT nLocalID;
    HWND hWnd;
    UINT uWinTimer;
    bool bKilled;
};

class CPaintManagerUI {
public:
    // The zip name that marks an archive held in memory.
    static constexpr LPCWSTR kMemoryZipName = CResourceLocation::kMemoryZipName;

    CPaintManagerUI();
    ~CPaintManagerUI();
    CPaintManagerUI(const CPaintManagerUI&) = delete;
    CPaintManagerUI& operator=(const CPaintManagerUI&) = delete;

    // Binds the manager to its window: takes the window's DC and joins the
    // process-wide list of managers.
    void Init(HWND hWnd);
    HWND GetPaintWindow() const { return m_hWndPaint; }
    HDC GetPaintDC() const { return m_hDcPaint; }
    HWND GetTooltipWindow() const { return m_hwndTooltip; }
    CControlUI* GetRoot() const { return m_pRoot; }
    POINT GetMousePos() const { return m_ptLastMousePos; }
    SIZE GetClientSize() const;

    // The control tree.
    // Replaces the tree (the old one is deleted after the current message)
    // and schedules the first layout, which sends "windowinit".
    bool AttachDialog(CControlUI* pControl);
    // Gives the subtree this manager and a parent, initialises it and
    // registers its names.
    bool InitControls(CControlUI* pControl, CControlUI* pParent = nullptr);
    // Forgets the control wherever the manager refers to it.
    void ReapObjects(CControlUI* pControl);

    // Handles one message of the window; true when it is handled, with its
    // answer in lRes.
    bool MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes);
    // Repaints the area at the next paint.
    void Invalidate(const RECT& rcItem);
    // Schedules a layout pass for the next paint.
    void NeedUpdate() { m_bUpdateNeeded = true; }

    void SetCapture();
    void ReleaseCapture();
    bool IsCaptured() const { return m_bMouseCapture; }

    // Window settings from the skin.
    SIZE GetInitSize() const { return m_szInitWindowSize; }
    // Sizes the window at once while no tree is attached.
    void SetInitSize(int cx, int cy);
    RECT GetSizeBox() const { return m_rcSizeBox; }
    void SetSizeBox(RECT rcSizeBox) { m_rcSizeBox = rcSizeBox; }
    RECT GetCaptionRect() const { return m_rcCaption; }
    void SetCaptionRect(RECT rcCaption) { m_rcCaption = rcCaption; }
    SIZE GetRoundCorner() const { return m_szRoundCorner; }
    void SetRoundCorner(int cx, int cy) { m_szRoundCorner = SIZE{cx, cy}; }
    SIZE GetMinInfo() const { return m_szMinWindow; }
    void SetMinInfo(int cx, int cy) { m_szMinWindow = SIZE{cx, cy}; }
    SIZE GetMaxInfo() const { return m_szMaxWindow; }
    void SetMaxInfo(int cx, int cy) { m_szMaxWindow = SIZE{cx, cy}; }
    // Insets of the area a layered paint makes opaque, for a rich edit that
    // draws with plain GDI.
    RECT GetRichEditCorner() const { return m_rcRichEditCorner; }
    void SetRichEditCorner(RECT rcCorner) { m_rcRichEditCorner = rcCorner; }
    // The window's constant opacity; above 255 the window stops being
    // layered.
    void SetTransparent(int nOpacity);
    int GetTransparent() const { return m_nOpacity; }
    void SetUseLayeredWindow(bool bLayered) { m_bLayered = bLayered; }
    bool IsLayeredWindow() const { return m_bLayered; }
    void SetUseGdiplusText(bool bUse) { m_bUseGdiplusText = bUse; }
    bool IsUseGdiplusText() const { return m_bUseGdiplusText; }
    CShadowUI* GetShadow() { return &m_shadow; }

    // The message loop and pre-translation (process-wide).
    static void MessageLoop();
    // True when a queued message is consumed before dispatch.
    static bool TranslateMessage(const MSG* pMsg);
    bool TranslateAcceleratorW(MSG* pMsg);
    // Tab order, Alt shortcuts and system keys, before dispatch.
    bool PreMessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes);

    // Listeners. Add appends (no duplicate check); remove takes out the
    // first occurrence and answers false when there is none.
    bool AddNotifier(INotifyUI* pControl);
    bool RemoveNotifier(INotifyUI* pControl);
    bool AddPreMessageFilter(IMessageFilterUI* pFilter);
    bool RemovePreMessageFilter(IMessageFilterUI* pFilter);
    bool AddMessageFilter(IMessageFilterUI* pFilter);
    bool RemoveMessageFilter(IMessageFilterUI* pFilter);
    bool AddTranslateAccelerator(ITranslateAccelerator* pTranslateAccelerator);
    bool RemoveTranslateAccelerator(ITranslateAccelerator* pTranslateAccelerator);
    // Controls that paint above the whole tree, in list order.
    bool AddPostPaint(CControlUI* pControl);
    bool RemovePostPaint(CControlUI* pControl);
    bool SetPostPaintIndex(CControlUI* pControl, int iIndex);
    int GetPostPaintCount() const { return m_aPostPaintControls.GetSize(); }

    // Notifications: at once, or queued until the next message this
    // manager handles.
    void SendNotify(TNotifyUI& Msg, bool bAsync = false);
    void SendNotify(CControlUI* pControl, LPCWSTR pstrMessage, WPARAM wParam = 0, LPARAM lParam = 0,
                    bool bAsync = false);
    void UsedVirtualWnd(bool bUsed) { m_bUsedVirtualWnd = bUsed; }

    // Framework timers, each a control's own id carried by a native timer.
    bool SetTimer(CControlUI* pControl, UINT nTimerID, UINT uElapse);
    bool KillTimer(CControlUI* pControl, UINT nTimerID);
    void KillTimer(CControlUI* pControl);
    void RemoveAllTimers();

    // Focus and tab order.
    CControlUI* GetFocus() const { return m_pFocus; }
    void SetFocus(CControlUI* pControl);
    // Lets the next paint move the focus to the control along the tab order.
    void SetFocusNeeded(CControlUI* pControl);
    bool SetNextTabControl(bool bForward = true);

    // Look-up.
    CControlUI* FindControl(POINT pt) const;
    CControlUI* FindControl(LPCWSTR pstrName) const;
    CControlUI* FindSubControlByPoint(CControlUI* pParent, POINT pt) const;
    // The name compared ignoring case.
    CControlUI* FindSubControlByName(CControlUI* pParent, LPCWSTR pstrName) const;
    // The iIndex-th control of the class ("*": any) in search order.
    CControlUI* FindSubControlByClass(CControlUI* pParent, LPCWSTR pstrClass, int iIndex = 0);
    CStdPtrArray* FindSubControlsByClass(CControlUI* pParent, LPCWSTR pstrClass);
    CStdPtrArray* GetSubControlsByClass() { return &m_aFoundControls; }

    // Option groups: named lists of controls of which one is selected.
    bool AddOptionGroup(LPCWSTR pStrGroupName, CControlUI* pControl);
    CStdPtrArray* GetOptionGroup(LPCWSTR pStrGroupName);
    void RemoveOptionGroup(LPCWSTR pStrGroupName, CControlUI* pControl);
    void RemoveAllOptionGroups();

    // Detaches the control and deletes it after the current message, so a
    // control may be removed from inside its own handlers.
    void AddDelayedCleanup(CControlUI* pControl);

    // The caret of a rich edit (a control that implements ICaretOwnerUI),
    // drawn by the manager in layered windows.
    bool CreateCaret(HBITMAP hBmp, int nWidth, int nHeight);
    bool ShowCaret(bool bShow);
    bool SetCaretPos(CControlUI* obj, int x, int y);
    CControlUI* GetCurrentCaretRichEdit() const { return m_pCurrentCaretObject; }
    void DrawCaret(HDC hDC, const RECT& rcPaint);

    // Locations and module (process-wide, kept by CResourceLocation).
    // Stores the instance and starts GDI+.
    static void SetInstance(HINSTANCE hInst);
    static HINSTANCE GetInstance();
    // The folder of the instance's module file, with its trailing backslash.
    static CSkinString GetInstancePath();
    static CSkinString GetCurrentPath();
    static void SetCurrentPath(LPCWSTR pStrPath);
    static void SetResourceDll(HINSTANCE hInst);
    // The resource module, or the instance when none is set.
    static HINSTANCE GetResourceDll();
    // Stores the resource folder; a folder without a trailing separator
    // gets a backslash.
    static void SetResourcePath(LPCWSTR pStrPath);
    static const CSkinString& GetResourcePath();
    // Names the zip archive inside the resource folder. When cached, the
    // archive is opened now and stays open.
    static void SetResourceZip(LPCWSTR pstrZip, bool bCachedResourceZip = false);
    // Uses an archive held in memory, which the caller keeps alive.
    static void SetResourceZip(LPVOID pVoid, unsigned int len);
    static const CSkinString& GetResourceZip();
    static bool IsCachedResourceZip();
    // The open archive (a CZipArchive), or null.
    static HANDLE GetResourceZipHandle();
    // The face that replaces the system face in every new default font.
    static void SetDefaultFontName(LPCWSTR pStrFontName);
    // Shuts GDI+ down and closes an archive held open.
    static void Term();

    // Control plug-ins (process-wide, kept by CControlPlugins). Modules are
    // never unloaded.
    static bool LoadPlugin(LPCWSTR pstrModuleName);
    static CStdPtrArray* GetPlugins();

    // The colour adjustment every control applies (process-wide, kept by
    // CColorAdjustment); a change repaints every manager's tree.
    static void SetHSL(bool bUseHSL, short H, short S, short L);
    static void GetHSL(short* H, short* S, short* L);
    // Every manager loads all its images again.
    static void ReloadSkin();

    // The managers that are bound to a window, in the order they were bound.
    static CStdPtrArray* GetPaintManagers() { return &m_aPreMessages; }

    // The tree's fonts, images, default attribute lists and colours. The
    // operations below forward to it.
    CResourceCache& GetResourceCache() { return m_resources; }

    // Resources of a parent manager are used where this one has none.
    bool UseParentResource(CPaintManagerUI* pm);
    CPaintManagerUI* GetParentResource() const { return m_pParentResourcePM; }

    // Default colours, 0xAARRGGBB.
    DWORD GetDefaultDisabledColor() const;
    void SetDefaultDisabledColor(DWORD dwColor);
    DWORD GetDefaultFontColor() const;
    void SetDefaultFontColor(DWORD dwColor);
    DWORD GetDefaultLinkFontColor() const;
    void SetDefaultLinkFontColor(DWORD dwColor);
    DWORD GetDefaultLinkHoverFontColor() const;
    void SetDefaultLinkHoverFontColor(DWORD dwColor);
    DWORD GetDefaultSelectedBkColor() const;
    void SetDefaultSelectedBkColor(DWORD dwColor);

    // Fonts.
    TFontInfo* GetDefaultFontInfo();
    void SetDefaultFont(LPCWSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic);
    DWORD GetCustomFontCount() const;
    HFONT AddFont(LPCWSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic);
    HFONT AddFontAt(int index, LPCWSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic);
    HFONT GetFont(int index);
    HFONT GetFont(LPCWSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic);
    bool FindFont(HFONT hFont);
    bool FindFont(LPCWSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic);
    int GetFontIndex(HFONT hFont);
    int GetFontIndex(LPCWSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic);
    bool RemoveFont(HFONT hFont);
    bool RemoveFontAt(int index);
    void RemoveAllFonts();
    TFontInfo* GetFontInfo(int index);
    TFontInfo* GetFontInfo(HFONT hFont);

    // Images.
    // Loads an image by file name (type null) or by resource name or id and
    // type; the caller owns the record. Null on any failure.
    static TImageInfo* LoadImageW(LPCWSTR bitmap, LPCWSTR type = nullptr, DWORD mask = 0);
    static void FreeImage(const TImageInfo* bitmap);
    const TImageInfo* GetImage(LPCWSTR bitmap);
    const TImageInfo* GetImageEx(LPCWSTR bitmap, LPCWSTR type = nullptr, DWORD mask = 0);
    const TImageInfo* AddImage(LPCWSTR bitmap, LPCWSTR type = nullptr, DWORD mask = 0);
    const TImageInfo* AddImage(LPCWSTR bitmap, HBITMAP hBitmap, int iWidth, int iHeight, bool bAlpha);
    bool RemoveImage(LPCWSTR bitmap);
    void RemoveAllImages();
    // Loads every image again and repaints the tree when any changed.
    void ReloadAllImages();

    // Default attribute lists by control tag; the first list for a tag wins.
    void AddDefaultAttributeList(LPCWSTR pStrControlName, LPCWSTR pStrControlAttrList);
    LPCWSTR GetDefaultAttributeList(LPCWSTR pStrControlName) const;
    bool RemoveDefaultAttributeList(LPCWSTR pStrControlName);
    const CStdStringPtrMap& GetDefaultAttribultes() const { return m_resources.GetDefaultAttribultes(); }
    void RemoveAllDefaultAttributeList();

private:
    // The native id of the caret's blink timer; framework timers never get it.
    static constexpr UINT kCaretTimerId = 0xF1;
    // Native ids of framework timers cycle through 0 .. kTimerIdCount - 1.
    static constexpr UINT kTimerIdCount = 240;
    // Posted to delete the controls waiting for delayed cleanup.
    static constexpr UINT kDelayedCleanupMessage = WM_APP + 1;

    // Tree-search visitors.
    static CControlUI* CALLBACK FindControlFromNameHash(CControlUI* pThis, LPVOID pData);
    static CControlUI* CALLBACK FindControlFromPoint(CControlUI* pThis, LPVOID pData);
    static CControlUI* CALLBACK FindControlFromTab(CControlUI* pThis, LPVOID pData);
    static CControlUI* CALLBACK FindControlFromShortcut(CControlUI* pThis, LPVOID pData);
    static CControlUI* CALLBACK FindControlFromUpdate(CControlUI* pThis, LPVOID pData);
    static CControlUI* CALLBACK FindControlFromName(CControlUI* pThis, LPVOID pData);
    static CControlUI* CALLBACK FindControlFromClass(CControlUI* pThis, LPVOID pData);
    static CControlUI* CALLBACK FindControlsFromClass(CControlUI* pThis, LPVOID pData);
    static CControlUI* CALLBACK FindEveryControl(CControlUI* pThis, LPVOID pData);

    // Delivers the queued notifications, in order.
    void DrainAsyncNotifications();
    // Gives a notification to its sender's handlers, then to the notifiers.
    void DeliverNotify(TNotifyUI& Msg);
    // Sends an event to a control, filling in the common fields.
    void SendEvent(CControlUI* pControl, int type, POINT pt, WORD keyState, WPARAM wParam, LPARAM lParam,
                   WCHAR key = 0, CControlUI* pSender = nullptr);
    // A keyboard event of a key message: its key, the last mouse position
    // and the current key states.
    void SendKeyEvent(CControlUI* pControl, int type, WPARAM wParam, LPARAM lParam);
    // The tick count for an event made now: the events of one message are
    // made within the same moment, so its handling reads the clock once.
    DWORD EventTime() const { return m_nHandlerDepth > 0 ? m_dwMessageTime : ::GetTickCount(); }
    // Takes the framework focus from the focused control, telling it and
    // the window; pNewFocus is the control that will take it.
    void KillFocus(CControlUI* pNewFocus);
    // The modifier and button bits from the current key states.
    static WORD MapKeyState();
    // The control at the point, if it belongs to this manager.
    CControlUI* OwnControlAt(POINT pt) const;
    // A button goes down at the point: the window takes the native focus
    // and the point is remembered. The control pressed, if this manager's.
    CControlUI* PressAt(POINT pt);
    // A button goes up at the point: the point is remembered, and the
    // pressed control, if there is one, is forgotten and the capture
    // released. The control that was pressed.
    CControlUI* ReleaseAt(POINT pt);

    // Hands the message to its handler. Each handler answers whether the
    // message is handled; one that is not goes on to the window's default
    // procedure.
    bool RouteMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes);
    bool OnDelayedCleanup();
    bool OnClose();
    bool OnPaint();
    bool OnSize(WPARAM wParam, LPARAM lParam);
    bool OnTimer(WPARAM wParam);
    bool OnMouseHover(LPARAM lParam);
    bool OnMouseLeave();
    bool OnMouseMove(LPARAM lParam);
    // WM_LBUTTONDOWN and WM_RBUTTONDOWN, as the event type says.
    bool OnButtonDown(int type, WPARAM wParam, LPARAM lParam);
    bool OnLButtonDblClk(WPARAM wParam, LPARAM lParam);
    bool OnLButtonUp(WPARAM wParam, LPARAM lParam);
    bool OnContextMenu(WPARAM wParam, LPARAM lParam);
    bool OnMouseWheel(WPARAM wParam, LPARAM lParam);
    bool OnSetCursor(WPARAM wParam, LPARAM lParam);
    bool OnKeyDown(WPARAM wParam, LPARAM lParam);
    bool OnKeyUp(WPARAM wParam, LPARAM lParam);
    bool OnChar(WPARAM wParam, LPARAM lParam);
    bool OnGetMinMaxInfo(LPARAM lParam);
    bool OnSysCommand(WPARAM wParam);
    // WM_COMMAND and the colour messages of a child control's window.
    bool OnReflect(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes);
    bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT& lRes);

    // Painting.
    void PaintLayered(const PAINTSTRUCT& ps, const RECT& rcUpdate);
    void PaintOffscreen(const PAINTSTRUCT& ps);
    void LayOutTree();
    void DeleteOffscreen();
    // The off-screen bitmap at the client area's size when there is none
    // (the spare one of that size if there is one); false when the area is
    // empty or no bitmap could be made.
    bool PrepareOffscreen();
    // Sets each pixel of the layered bitmap in rc to (pixel & dwKeep) | dwSet.
    void FillPixels(const RECT& rc, DWORD dwKeep, DWORD dwSet);

    // Repaints the whole tree, after a change every control's drawing
    // depends on.
    void InvalidateRoot();

    HWND m_hWndPaint;
    int m_nOpacity;
    HDC m_hDcPaint;
    // The tree is painted here first: 32-bit, top-down, its pixels
    // reachable for layered painting.
    CMemoryBitmap m_offscreen;
    bool m_bLayered;
    RECT m_rcLayeredUpdate;
    RECT m_rcRichEditCorner;
    bool m_bLayeredChanged;
    bool m_bUseGdiplusText;
    CShadowUI m_shadow;

    RECT m_rcCaret;
    bool m_bCaretShowing;
    bool m_bCaretActive;
    CControlUI* m_pCurrentCaretObject;

    HWND m_hwndTooltip;
    TOOLINFOW m_ToolTip;
    // The text m_ToolTip points to.
    CSkinString m_sToolTipText;

    CControlUI* m_pRoot;
    CControlUI* m_pFocus;
    CControlUI* m_pEventHover;
    CControlUI* m_pEventClick;
    CControlUI* m_pEventKey;
    POINT m_ptLastMousePos;
    SIZE m_szMinWindow;
    SIZE m_szMaxWindow;
    SIZE m_szInitWindowSize;
    RECT m_rcSizeBox;
    SIZE m_szRoundCorner;
    RECT m_rcCaption;
    UINT m_uTimerID;
    bool m_bFirstLayout;
    bool m_bUpdateNeeded;
    bool m_bFocusNeeded;
    bool m_bMouseTracking;
    bool m_bMouseCapture;
    bool m_bUsedVirtualWnd;
    // The tick count when the message being handled arrived, and how many
    // MessageHandler calls are running.
    DWORD m_dwMessageTime;
    int m_nHandlerDepth;

    CStdPtrArray m_aNotifiers;
    CStdPtrArray m_aTimers;
    CStdPtrArray m_aPreMessageFilters;
    CStdPtrArray m_aMessageFilters;
    CStdPtrArray m_aPostPaintControls;
    CStdPtrArray m_aDelayedCleanup;
    CStdPtrArray m_aAsyncNotify;
    CStdPtrArray m_aFoundControls;
    CStdStringPtrMap m_mNameHash;
    CStdStringPtrMap m_mOptionGroup;

    CPaintManagerUI* m_pParentResourcePM;
    CResourceCache m_resources;
    CStdPtrArray m_aTranslateAccelerator;

    static CStdPtrArray m_aPreMessages;
};

} // namespace SkinUI
