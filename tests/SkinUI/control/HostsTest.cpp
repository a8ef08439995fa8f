// The ActiveX, browser and Flash hosts where no object can be created: the
// attributes they keep, when they try to create (and that they create and
// paint nothing), and every status code they answer, as tables, with and
// without the application's handlers.
#include "SkinUI/control/ActiveXUI.h"
#include "SkinUI/control/ContainerUI.h"
#include "SkinUI/control/FlashUI.h"
#include "SkinUI/control/WebBrowserUI.h"
#include "support/SkinWindow.h"

#include <gtest/gtest.h>

#include <exdispid.h>

#include <string>
#include <vector>

using namespace kestrova::test;
using namespace SkinUI;

namespace {

// Runs the ActiveX, browser and Flash hosts through tables of cases in which the COM object is
// never created, so each host's own fallback answers are what get checked. CountingActiveX counts
// every DoCreateControl call, which shows whether the host tries to create at the first layout
// (delayed) or at once. The browser tests call the COM methods directly, first with no
// CWebBrowserEventHandler and then with RecordingHandler, whose distinct codes prove a call was
// forwarded. The Flash test follows CountingFlashHandler's reference count to see when the host
// takes and releases its handler.
constexpr CLSID kSomeClass = {0x12345678, 0x9ABC, 0xDEF0, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};

// Counts its creation attempts.
class CountingActiveX : public CActiveXUI {
public:
    // Counts the attempt first and then lets the base class try, returning its answer unchanged,
    // so the host sees exactly the failure it would without the counter.
    bool DoCreateControl() override
    {
        ++attempts;
        return CActiveXUI::DoCreateControl();
    }
    // Starts at 0, so a test can tell that setting attributes alone made no attempt.
    int attempts = 0;
};

// SkinMarkupTest supplies Build, Find and window, which the layout and painting tests below rely
// on.
class HostsTest : public SkinMarkupTest {};

TEST_F(HostsTest, AClassIdIsReadFromTextAndAnUnknownProgramIdCreatesNothing)
{
    // The accepted rows spell kSomeClass's fields in hex, in upper or lower case, so a true answer
    // also requires GetClisd to equal kSomeClass.
    struct Case {
        const char* name;
        LPCWSTR text;
        bool accepted;
    } cases[] = {
        {"class id", L"{12345678-9ABC-DEF0-0123-456789ABCDEF}", true},
        {"lower case", L"{12345678-9abc-def0-0123-456789abcdef}", true},
        {"program id", L"Shell.Explorer.2", false},
        {"no closing brace", L"{12345678-9ABC-DEF0-0123-456789ABCDEF", false},
        {"a digit short", L"{12345678-9ABC-DEF0-0123-456789ABCDE}", false},
        {"empty", L"", false},
        {"null", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh host for each row, so a class id kept from an accepted row cannot leak into a
        // rejected one.
        CActiveXUI host;
        EXPECT_EQ(host.CreateControl(c.text), c.accepted);
        EXPECT_EQ(host.GetClisd() == kSomeClass, c.accepted);
        // A rejected text leaves the class id at GUID_NULL, with no partly parsed value; for
        // example, the row one digit short stores nothing.
        if (!c.accepted) {
            EXPECT_TRUE(host.GetClisd() == GUID_NULL);
        }
    }
}

TEST_F(HostsTest, CreationIsTriedAtTheFirstLayoutOrAtOnceWithoutDelay)
{
    Build(L"<VerticalLayout><Control/></VerticalLayout>");
    // The root is the VerticalLayout; asking for "Container" gives the side of it that hosts can
    // be added to, and null would mean the markup built something else.
    auto* layout = static_cast<CContainerUI*>(window.pm.GetRoot()->GetInterface(L"Container"));
    ASSERT_NE(layout, nullptr);

    // Delayed (the default): the first layout tries, once.
    auto* delayed = new CountingActiveX;
    delayed->SetAttribute(L"clsid", L"{12345678-9ABC-DEF0-0123-456789ABCDEF}");
    delayed->SetAttribute(L"modulename", L"flash.ocx");
    // With delay on (the default), the clsid and modulename attributes only record their values
    // and make no attempt.
    EXPECT_EQ(delayed->attempts, 0);
    EXPECT_STREQ(delayed->GetModuleName(), L"flash.ocx");
    ASSERT_TRUE(layout->Add(delayed));
    // Repainting lays out the window, and that first layout is where the delayed host makes its
    // single attempt.
    window.Repaint();
    EXPECT_EQ(delayed->attempts, 1);
    delayed->SetPos(RECT{0, 0, 50, 50});
    EXPECT_EQ(delayed->attempts, 1) << "a failed creation is not retried";
    EXPECT_EQ(delayed->GetHostWindow(), nullptr);
    // A new class id tries again at the next layout.
    delayed->CreateControl(kSomeClass);
    delayed->SetPos(RECT{0, 0, 50, 50});
    // The count moves from 1 to 2 at this layout and not at the CreateControl call, because the
    // host is still delayed.
    EXPECT_EQ(delayed->attempts, 2);

    // "delaycreate" of "false" after "clsid": at once.
    CountingActiveX immediate;
    immediate.SetAttribute(L"clsid", L"{12345678-9ABC-DEF0-0123-456789ABCDEF}");
    immediate.SetAttribute(L"delaycreate", L"false");
    // A class id is already set, so turning delay off makes the attempt inside SetAttribute
    // itself, with no layout.
    EXPECT_EQ(immediate.attempts, 1);
    EXPECT_FALSE(immediate.IsDelayCreate());
    immediate.CreateControl(kSomeClass);
    EXPECT_EQ(immediate.attempts, 2) << "without delay, each class id creates at once";
    // GUID_NULL is refused without an attempt: CreateControl answers false and the count stays at
    // 2.
    EXPECT_FALSE(immediate.CreateControl(GUID_NULL));
    EXPECT_EQ(immediate.attempts, 2);
}

TEST_F(HostsTest, TheHostsAreBuiltFromTheirTagsAndPaintNothing)
{
    // The ActiveX host gets a red bkcolor so that any painting of it would show against the
    // layout's own colour.
    Build(L"<VerticalLayout bkcolor=\"#FF2060A0\"><ActiveX name=\"x\" height=\"40\" bkcolor=\"#FFFF0000\"/>"
          L"<WebBrowser name=\"web\" height=\"40\" homepage=\"http://127.0.0.1/\" autonavi=\"true\"/>"
          L"<Flash name=\"flash\" height=\"40\"/></VerticalLayout>");
    auto* x = Find<CActiveXUI>(L"x");
    auto* web = Find<CWebBrowserUI>(L"web");
    auto* flash = Find<CFlashUI>(L"flash");
    // Stops the test before any dereference if a tag built nothing or built a control of the wrong
    // type.
    ASSERT_TRUE(x && web && flash);
    EXPECT_STREQ(x->GetClass(), L"ActiveXUI");
    EXPECT_STREQ(web->GetClass(), L"WebBrowserUI");
    // The names are compared exactly; Flash's has no "UI" suffix, unlike the other two.
    EXPECT_STREQ(flash->GetClass(), L"Flash");
    EXPECT_EQ(web->GetInterface(L"WebBrowser"), static_cast<CWebBrowserUI*>(web));
    EXPECT_EQ(flash->GetInterface(L"Flash"), static_cast<CFlashUI*>(flash));
    EXPECT_NE(web->GetInterface(L"ActiveX"), nullptr);
    EXPECT_STREQ(web->GetHomePage(), L"http://127.0.0.1/");
    EXPECT_TRUE(web->IsAutoNavigation());
    // The browser host carries CLSID_WebBrowser even though the markup gives it no clsid.
    EXPECT_TRUE(web->GetClisd() == CLSID_WebBrowser);
    const CLSID flashClass = {0xD27CDB6E, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
    // The Flash host likewise carries a fixed class id that the markup never names.
    EXPECT_TRUE(flash->GetClisd() == flashClass);
    // With no browser object, both accessors give null.
    EXPECT_EQ(web->GetWebBrowser2(), nullptr);
    EXPECT_EQ(web->GetHtmlWindow(), nullptr);

    // Not even the background the skin gave the ActiveX host is painted:
    // the layout's colour shows through all three.
    int width = 0;
    // Pixels come back row by row, with width filled in, so the index below is row times width
    // plus column.
    const std::vector<uint32_t> pixels = window.Pixels(&width);
    for (CControlUI* host : {static_cast<CControlUI*>(x), static_cast<CControlUI*>(web), static_cast<CControlUI*>(flash)}) {
        const RECT rc = host->GetPos();
        // A zero-height host would have no centre row to sample, so the test stops there.
        ASSERT_GT(rc.bottom, rc.top);
        // Samples each host's centre and masks off the top byte before comparing; for example, a
        // host spanning rows 0 to 40 is sampled on row 20.
        EXPECT_EQ(pixels.at(static_cast<size_t>((rc.top + rc.bottom) / 2) * width + (rc.left + rc.right) / 2) &
                      0x00FFFFFF,
                  0x002060A0u);
    }
    // Nothing passes the message filter without an object in place.
    bool handled = false;
    // The handler answers 0 and leaves handled false.
    EXPECT_EQ(x->MessageHandler(WM_LBUTTONDOWN, 0, 0, handled), 0);
    EXPECT_FALSE(handled);
}

TEST_F(HostsTest, GetControlAnswersEPointerThenEPending)
{
    CActiveXUI host;
    // A null out address is checked first and answers E_POINTER.
    EXPECT_EQ(host.GetControl(IID_IUnknown, nullptr), E_POINTER);
    LPVOID object = &host;
    // With an out address but no object, the answer is E_PENDING and the out value is cleared,
    // which is why it starts non-null.
    EXPECT_EQ(host.GetControl(IID_IUnknown, &object), E_PENDING);
    EXPECT_EQ(object, nullptr);
    // A class id with delay turned off makes the attempt at once, and that attempt fails.
    host.CreateControl(kSomeClass);
    host.SetDelayCreate(false);
    EXPECT_EQ(host.GetControl(IID_IUnknown, &object), E_PENDING) << "creation failed: still no object";
}

// A handler that answers every call with a code of its own and records
// the events it was given.
class RecordingHandler : public CWebBrowserEventHandler {
public:
    // Sets the cancel flag so the test can read the handler's answer back from the VARIANT_BOOL it
    // passed in.
    void HandleBeforeNavigate(IDispatch*, VARIANT*& url, VARIANT*&, VARIANT*&, VARIANT*&, VARIANT*&,
                              VARIANT_BOOL*& cancel) override
    {
        // Expects the URL argument to hold a BSTR, as the test's VARIANT does.
        events.push_back(L"before " + std::wstring(url->bstrVal));
        *cancel = VARIANT_TRUE;
    }
    void HandleNavigateComplete(IDispatch*, VARIANT*& url) override
    {
        events.push_back(L"complete " + std::wstring(url->bstrVal));
    }
    void HandleCommandStateChange(long command, VARIANT_BOOL enabled) override
    {
        events.push_back(L"command " + std::to_wstring(command) + (enabled ? L" on" : L" off"));
    }
    void HandleNewWindow(IDispatch**&, VARIANT_BOOL*&, DWORD flags, BSTR, BSTR url) override
    {
        // Records the flags and the URL, which the test places in their reversed DISPPARAMS slots.
        events.push_back(L"new window " + std::to_wstring(flags) + L" " + url);
    }
    // Each return code is distinct and none of them is a default, so a matching answer proves the
    // call reached this handler.
    HRESULT HandleShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) override { return 0x106; }
    HRESULT HandleGetHostInfo(DOCHOSTUIINFO*) override { return 0x107; }
    HRESULT HandleTranslateUrl(DWORD, LPWSTR, LPWSTR*) override { return 0x119; }
    HRESULT HandleDownload(IMoniker*, IBindCtx*, DWORD, LONG, BINDINFO*, LPCOLESTR, LPCOLESTR, UINT) override
    {
        return 0x121;
    }
    // Kept in call order and compared as a whole vector, so an event that is missing or extra
    // fails the check.
    std::vector<std::wstring> events;
};

TEST_F(HostsTest, TheDocumentHostAnswersItsDefaultsWithoutAHandler)
{
    CWebBrowserUI web;
    // Both start as non-null dummy addresses so the test can see that TranslateUrl and
    // FilterDataObject set them to null.
    LPWSTR url = reinterpret_cast<LPWSTR>(&web);
    IDataObject* data = reinterpret_cast<IDataObject*>(&web);
    POINT at = {0, 0};
    struct Case {
        const char* name;
        HRESULT expected;
        // Each row is a captureless lambda that converts to this pointer type; the shared
        // reference parameters let two of the rows write to url and data.
        HRESULT (*call)(CWebBrowserUI&, LPWSTR&, IDataObject*&, POINT&);
    } cases[] = {
        {"ShowContextMenu", S_FALSE, [](CWebBrowserUI& w, LPWSTR&, IDataObject*&, POINT& p) { return w.ShowContextMenu(0, &p, nullptr, nullptr); }},
        {"GetHostInfo", E_NOTIMPL, [](CWebBrowserUI& w, LPWSTR&, IDataObject*&, POINT&) { return w.GetHostInfo(nullptr); }},
        {"ShowUI", S_OK, [](CWebBrowserUI& w, LPWSTR&, IDataObject*&, POINT&) { return w.ShowUI(0, nullptr, nullptr, nullptr, nullptr); }},
        {"HideUI", S_OK, [](CWebBrowserUI& w, LPWSTR&, IDataObject*&, POINT&) { return w.HideUI(); }},
        {"UpdateUI", S_OK, [](CWebBrowserUI& w, LPWSTR&, IDataObject*&, POINT&) { return w.UpdateUI(); }},
        {"EnableModeless", E_NOTIMPL, [](CWebBrowserUI& w, LPWSTR&, IDataObject*&, POINT&) { return w.EnableModeless(TRUE); }},
        {"OnDocWindowActivate", E_NOTIMPL, [](CWebBrowserUI& w, LPWSTR&, IDataObject*&, POINT&) { return w.OnDocWindowActivate(TRUE); }},
        {"OnFrameWindowActivate", E_NOTIMPL, [](CWebBrowserUI& w, LPWSTR&, IDataObject*&, POINT&) { return w.OnFrameWindowActivate(TRUE); }},
        {"ResizeBorder", E_NOTIMPL, [](CWebBrowserUI& w, LPWSTR&, IDataObject*&, POINT&) { return w.ResizeBorder(nullptr, nullptr, TRUE); }},
        {"TranslateAccelerator", S_FALSE, [](CWebBrowserUI& w, LPWSTR&, IDataObject*&, POINT&) { MSG m = {}; return w.TranslateAcceleratorW(&m, nullptr, 0); }},
        {"GetOptionKeyPath", E_NOTIMPL, [](CWebBrowserUI& w, LPWSTR&, IDataObject*&, POINT&) { return w.GetOptionKeyPath(nullptr, 0); }},
        {"GetDropTarget", S_FALSE, [](CWebBrowserUI& w, LPWSTR&, IDataObject*&, POINT&) { return w.GetDropTarget(nullptr, nullptr); }},
        {"GetExternal", S_FALSE, [](CWebBrowserUI& w, LPWSTR&, IDataObject*&, POINT&) { return w.GetExternal(nullptr); }},
        {"TranslateUrl", E_NOTIMPL, [](CWebBrowserUI& w, LPWSTR& u, IDataObject*&, POINT&) { return w.TranslateUrl(0, nullptr, &u); }},
        {"FilterDataObject", E_NOTIMPL, [](CWebBrowserUI& w, LPWSTR&, IDataObject*& d, POINT&) { return w.FilterDataObject(nullptr, &d); }},
        {"Download", S_OK, [](CWebBrowserUI& w, LPWSTR&, IDataObject*&, POINT&) { return w.Download(nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(web, url, data, at), c.expected);
    }
    EXPECT_EQ(url, nullptr) << "TranslateUrl clears its out address";
    EXPECT_EQ(data, nullptr) << "FilterDataObject clears its out object";

    // With a handler, its answers; detaching it with null brings the
    // defaults back (a freed handler is never called).
    RecordingHandler handler;
    web.SetWebBrowserEventHandler(&handler);
    EXPECT_EQ(web.ShowContextMenu(0, &at, nullptr, nullptr), 0x106);
    EXPECT_EQ(web.GetHostInfo(nullptr), 0x107);
    EXPECT_EQ(web.TranslateUrl(0, nullptr, &url), 0x119);
    IDownloadManager* manager = nullptr;
    // The download handler is reached only through QueryService; the object it returns forwards
    // Download to the event handler.
    ASSERT_EQ(web.QueryService(IID_IDownloadManager, IID_IDownloadManager, reinterpret_cast<void**>(&manager)), S_OK);
    EXPECT_EQ(manager->Download(nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr, 0), 0x121);
    // Gives back the reference that QueryService handed out.
    manager->Release();
    web.SetWebBrowserEventHandler(nullptr);
    // Passing null detaches the handler, and the getter then reports null.
    EXPECT_EQ(web.GetWebBrowserEventHandler(), nullptr);
    EXPECT_EQ(web.ShowContextMenu(0, &at, nullptr, nullptr), S_FALSE);
}

TEST_F(HostsTest, TheBrowsersEventsCommandsAndServicesAnswerTheirCodes)
{
    CWebBrowserUI web;
    RecordingHandler handler;
    web.SetWebBrowserEventHandler(&handler);

    // One BSTR serves all three events that take a URL; it is freed only after the dispatch rows
    // have run.
    BSTR address = ::SysAllocString(L"http://127.0.0.1/a");
    VARIANT url = {};
    url.vt = VT_BSTR;
    url.bstrVal = address;
    VARIANT_BOOL cancel = VARIANT_FALSE;
    // DISPPARAMS lists arguments in reverse, so for BeforeNavigate2's seven, the last argument
    // (cancel) is args[0] and the second (the URL) is args[5].
    VARIANT args[7] = {};
    args[0].pboolVal = &cancel;
    args[5].pvarVal = &url;
    DISPPARAMS before = {args, nullptr, 7, 0};
    // NavigateComplete2 takes two arguments, so its last one, the URL, sits in slot 0.
    VARIANT complete[2] = {};
    complete[0].pvarVal = &url;
    DISPPARAMS completed = {complete, nullptr, 2, 0};
    // CommandStateChange's first argument, the command, is slot 1, and its second, the enabled
    // flag, is slot 0.
    VARIANT command[2] = {};
    command[1].lVal = 2;
    command[0].boolVal = VARIANT_TRUE;
    DISPPARAMS state = {command, nullptr, 2, 0};
    // NewWindow3 takes five arguments: the flags, third, land in slot 2, and the URL, last, in
    // slot 0.
    VARIANT window[5] = {};
    window[2].lVal = 6;
    window[0].bstrVal = address;
    DISPPARAMS newWindow = {window, nullptr, 5, 0};
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    // Gives NavigateError a single argument, which is fewer than it takes.
    DISPPARAMS tooFew = {args, nullptr, 1, 0};

    // The table has each event RecordingHandler records, a status-text event it does not record
    // but that still answers S_OK, and three refusals.
    struct Case {
        const char* name;
        DISPID member;
        const IID* iid;
        DISPPARAMS* params;
        HRESULT expected;
    } cases[] = {
        {"before navigation", DISPID_BEFORENAVIGATE2, &IID_NULL, &before, S_OK},
        {"navigation complete", DISPID_NAVIGATECOMPLETE2, &IID_NULL, &completed, S_OK},
        {"command state", DISPID_COMMANDSTATECHANGE, &IID_NULL, &state, S_OK},
        {"new window", DISPID_NEWWINDOW3, &IID_NULL, &newWindow, S_OK},
        {"status text", DISPID_STATUSTEXTCHANGE, &IID_NULL, &none, S_OK},
        {"an interface id", DISPID_BEFORENAVIGATE2, &IID_IDispatch, &before, E_INVALIDARG},
        {"another member", 104, &IID_NULL, &none, DISP_E_MEMBERNOTFOUND},
        {"too few arguments", DISPID_NAVIGATEERROR, &IID_NULL, &tooFew, DISP_E_BADPARAMCOUNT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(web.Invoke(c.member, *c.iid, 0x800, DISPATCH_METHOD, c.params, nullptr, nullptr, nullptr),
                  c.expected);
    }
    // The events come in table order; the status-text row and the refused rows add nothing.
    EXPECT_EQ(handler.events, (std::vector<std::wstring>{L"before http://127.0.0.1/a", L"complete http://127.0.0.1/a",
                                                         L"command 2 on", L"new window 6 http://127.0.0.1/a"}));
    EXPECT_EQ(cancel, VARIANT_TRUE) << "the handler's answer reaches the browser";
    ::SysFreeString(address);

    // Starts at 7 to show that GetTypeInfoCount sets the count to 0 even though it answers
    // E_NOTIMPL.
    UINT count = 7;
    EXPECT_EQ(web.GetTypeInfoCount(&count), E_NOTIMPL);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(web.GetTypeInfo(0, 0, nullptr), E_NOTIMPL);
    EXPECT_EQ(web.GetIDsOfNames(IID_NULL, nullptr, 0, 0, nullptr), E_NOTIMPL);

    // Commands: script errors are answered "keep running", nothing else is
    // supported.
    const GUID otherGroup = IID_IDispatch;
    VARIANT out = {};
    // The group is checked before the command: a null group or a foreign group answers "unknown
    // group" even with the script-error command.
    struct Exec {
        const char* name;
        const GUID* group;
        DWORD command;
        HRESULT expected;
    } execs[] = {
        {"no group", nullptr, OLECMDID_SHOWSCRIPTERROR, OLECMDERR_E_UNKNOWNGROUP},
        {"another group", &otherGroup, OLECMDID_SHOWSCRIPTERROR, OLECMDERR_E_UNKNOWNGROUP},
        {"another command", &CGID_DocHostCommandHandler, 41, OLECMDERR_E_NOTSUPPORTED},
        {"script error", &CGID_DocHostCommandHandler, OLECMDID_SHOWSCRIPTERROR, S_OK},
    };
    for (const Exec& e : execs) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(web.Exec(e.group, e.command, 0, nullptr, &out), e.expected);
    }
    // Only the accepted script-error row writes out; it leaves a VT_BOOL set to true.
    EXPECT_EQ(out.vt, VT_BOOL);
    EXPECT_EQ(out.boolVal, VARIANT_TRUE);
    // The script-error command also accepts a null output.
    EXPECT_EQ(web.Exec(&CGID_DocHostCommandHandler, OLECMDID_SHOWSCRIPTERROR, 0, nullptr, nullptr), S_OK);
    OLECMD cmd = {};
    EXPECT_EQ(web.QueryStatus(&CGID_DocHostCommandHandler, 1, &cmd, nullptr), OLECMDERR_E_NOTSUPPORTED);

    // Services and interfaces.
    void* service = &web;
    // A service id other than the download manager is refused, and the out pointer is cleared.
    EXPECT_EQ(web.QueryService(IID_IDispatch, IID_IDownloadManager, &service), E_NOINTERFACE);
    EXPECT_EQ(service, nullptr);
    // IDownloadManager is refused here; it is reachable only through QueryService, as shown above.
    struct Interface {
        const IID* iid;
        HRESULT expected;
    } interfaces[] = {
        {&IID_IDocHostUIHandler, S_OK}, {&IID_IDispatch, S_OK},        {&IID_IServiceProvider, S_OK},
        {&IID_IOleCommandTarget, S_OK}, {&IID_IUnknown, E_NOINTERFACE}, {&IID_IDownloadManager, E_NOINTERFACE},
    };
    for (const Interface& i : interfaces) {
        // Starts non-null so that a refusal can be seen to clear it.
        void* object = &web;
        EXPECT_EQ(web.QueryInterface(*i.iid, &object), i.expected);
        EXPECT_EQ(object != nullptr, i.expected == S_OK);
    }

    // Keys: outside the keyboard range S_FALSE, without a browser E_NOTIMPL.
    MSG move = {};
    move.message = WM_MOUSEMOVE;
    MSG key = {};
    key.message = WM_KEYDOWN;
    EXPECT_EQ(web.TranslateAcceleratorW(&move), S_FALSE);
    EXPECT_EQ(web.TranslateAcceleratorW(&key), E_NOTIMPL);
    // With no browser object, registering for events answers E_PENDING.
    EXPECT_EQ(web.RegisterEventHandler(TRUE), E_PENDING);
    // The static helpers given null answer E_FAIL and -1.
    EXPECT_EQ(CWebBrowserUI::GetProperty(nullptr, nullptr, &out), E_FAIL);
    EXPECT_EQ(CWebBrowserUI::FindId(nullptr, nullptr), -1);
    // With no browser, none of these navigation calls returns anything to check, including the one
    // with a null URL; the test only requires that each completes.
    web.Navigate2(L"http://127.0.0.1/");
    web.NavigateUrl(nullptr);
    web.NavigateHomePage();
}

// TakeReference and DropReference return the new count, which mirrors the references the host
// holds.
class CountingFlashHandler : public CFlashEventHandler {
public:
    ULONG STDMETHODCALLTYPE DropReference() override { return static_cast<ULONG>(--references); }
    ULONG STDMETHODCALLTYPE TakeReference() override { return static_cast<ULONG>(++references); }
    int references = 0;
};

TEST_F(HostsTest, TheFlashHostTakesAndDropsItsHandlerAndTakesEveryEvent)
{
    CountingFlashHandler first, second;
    {
        // Scoped so that the host's destructor runs before the final check on first.references.
        CFlashUI flash;
        flash.SetFlashEventHandler(&first);
        EXPECT_EQ(first.references, 1);
        // Swapping handlers releases the old one and takes the new one, so each count ends up as
        // shown.
        flash.SetFlashEventHandler(&second);
        EXPECT_EQ(first.references, 0);
        EXPECT_EQ(second.references, 1);
        flash.SetFlashEventHandler(nullptr);
        EXPECT_EQ(second.references, 0) << "null drops the handler";
        EXPECT_EQ(flash.GetFlashEventHandler(), nullptr);
        // Reattaches first, so a reference is still held when the host goes out of scope.
        flash.SetFlashEventHandler(&first);

        EXPECT_EQ(flash.RegisterEventHandler(TRUE), S_FALSE);
        // Answers S_OK even with null DISPPARAMS and no result slot.
        EXPECT_EQ(flash.Invoke(0x96, IID_IDispatch, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr), S_OK);
        EXPECT_EQ(flash.GetTypeInfoCount(nullptr), E_NOTIMPL);
        // The Flash host answers IUnknown, IDispatch and the Flash events interface, each with a
        // non-null object.
        for (const IID* iid : {&IID_IUnknown, &IID_IDispatch, &DIID__IShockwaveFlashEvents}) {
            void* sink = nullptr;
            EXPECT_EQ(flash.QueryInterface(*iid, &sink), S_OK);
            EXPECT_NE(sink, nullptr);
        }
        void* other = &flash;
        EXPECT_EQ(flash.QueryInterface(IID_IDocHostUIHandler, &other), E_NOINTERFACE);
        EXPECT_EQ(other, nullptr);
        MSG key = {};
        key.message = WM_CHAR;
        // A keyboard message with no Flash object answers E_NOTIMPL.
        EXPECT_EQ(flash.TranslateAcceleratorW(&key), E_NOTIMPL);
    }
    EXPECT_EQ(first.references, 0) << "the host drops its handler when it goes";
}

} // namespace
