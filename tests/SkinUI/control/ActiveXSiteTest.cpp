// The ActiveX host's site, in-place frame, child window and container list,
// driven by an object of the tests' own (TestOleObject.h) where this
// platform has no ActiveX objects: the answer of every site operation with
// and without its host, reference counts, the calls hosting, activating and
// releasing an object make and their order, and what the host's message
// filter lets through to a windowless object.
#include "SkinUI/control/ActiveXCtrl.h"
#include "SkinUI/control/ActiveXEnum.h"
#include "SkinUI/control/ActiveXFrameWnd.h"
#include "SkinUI/control/ActiveXUI.h"
#include "SkinUI/control/ContainerUI.h"
#include "support/SkinWindow.h"
#include "TestOleObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace kestrova::test;
using namespace SkinUI;

namespace {

// A host that hosts the test's object where the platform would create one.
class TestHost : public CActiveXUI {
public:
    // Keeps only the pointer it is given and takes no reference here; the host's one reference is
    // the AddRef in DoCreateControl. SetDelayCreate(true) is called before the host joins any
    // layout.
    explicit TestHost(TestOleObject* pObject) : object(pObject) { SetDelayCreate(true); }

    // Creates the host's control from the test's object rather than through the platform. The last
    // case checks that the object's count returns to 1 after every creation path, the failed ones
    // included. That shows the host lets this reference go even when HostObject answers false.
    bool DoCreateControl() override
    {
        // Releases whatever an earlier creation left, so that calling this again does not stack a
        // second object on the site.
        ReleaseControl();
        // Set before the null check, so a host without an object still counts as having tried to
        // create one.
        m_bCreated = true;
        // With no object there is nothing to host, and the case sees false.
        if (!object)
            return false;
        // This is the reference HostObject takes over. The test keeps its own, which is why the
        // cases expect References() to return to 1 once the host and its site have let go.
        object->AddRef();
        // Kept so that the fixtures can ASSERT_TRUE on it before they touch the site.
        created = HostObject(static_cast<IOleObject*>(object));
        return created;
    }
    // Exposes the protected site pointer so the cases can call site methods directly. The cases
    // assert it is not null before using it.
    CActiveXCtrl* Site() const { return m_pControl; }

    // Borrowed from the case, which owns the object and keeps it alive for longer than the host
    // holds it.
    TestOleObject* object;
    bool created = false;
};

// A held interface of a site, released at the end of a case.
template <class Interface>
struct Held {
    // Filled through Out() or by passing &p to a call that hands out one reference.
    Interface* p = nullptr;
    // Releases the one reference handed out into p. A case that releases by hand sets p back to
    // nullptr so that the reference is not released twice.
    ~Held()
    {
        if (p)
            p->Release();
    }
    // Gives the void** that QueryInterface, GetSite and GetControl write into, for any interface
    // type.
    void** Out() { return reinterpret_cast<void**>(&p); }
};

// Builds on SkinMarkupTest, which supplies Build, Find, Count, Click and the window with its paint
// manager.
class ActiveXSiteTest : public SkinMarkupTest {
protected:
    // The window's last paints come in TearDown, and the window and its
    // host outlive the case's object: the host lets the object go first.
    void TearDown() override
    {
        // The fixture never deletes host itself; it only has the host release its control.
        SkinMarkupTest::TearDown();
        // Null in cases that never called HostObject.
        if (host)
            host->ReleaseControl();
    }

    // A layout with the host of the case's object in it, laid out at
    // (10, 20, 110, 70) in the window.
    TestHost* HostObject()
    {
        // Worked place: the layout's inset puts its first child at (10, 20). With a fixed width of
        // 100 and a fixed height of 50 that gives (10, 20, 110, 70), the rectangle the cases
        // compare against.
        Build(L"<VerticalLayout name=\"root\" inset=\"10,20,190,130\"/>");
        auto* layout = Find<CContainerUI>(L"root");
        // Hands the host the fixture's object, which is declared before host and so outlives every
        // use the host makes of it.
        host = new TestHost(&object);
        host->SetName(L"host");
        host->SetFixedHeight(50);
        host->SetFixedWidth(100);
        layout->Add(host);
        // The cases read created, the call log and the placed rectangles only after this repaint.
        window.Repaint();
        return host;
    }

    // Owned by the fixture. Each case configures it, for example hitArea or windowless, before
    // calling HostObject.
    TestOleObject object;
    TestHost* host = nullptr;
};

// Every site operation's answer with its host, and after the host let it
// go.
TEST(ActiveXSite, EachOperationAnswersWithAndWithoutItsHost)
{
    // This host has no window, so the operations that need one answer E_FAIL here, while a site
    // with no host answers E_UNEXPECTED.
    CActiveXUI host;
    // One site operation, with the answer expected from a site that has a host and from one that
    // has none.
    struct Case {
        const char* name;
        std::function<HRESULT(CActiveXCtrl&)> call;
        HRESULT withHost;
        HRESULT withoutHost;
    };
    // Several entries preset an out pointer to a non-null value and return E_ABORT if it survives.
    // This checks that the call cleared it as well as answering.
    const Case cases[] = {
        {"SaveObject", [](CActiveXCtrl& s) { return s.SaveObject(); }, E_NOTIMPL, E_NOTIMPL},
        {"OnShowWindow", [](CActiveXCtrl& s) { return s.OnShowWindow(TRUE); }, E_NOTIMPL, E_NOTIMPL},
        {"RequestNewObjectLayout", [](CActiveXCtrl& s) { return s.RequestNewObjectLayout(); }, E_NOTIMPL,
         E_NOTIMPL},
        {"GetContainer(null)", [](CActiveXCtrl& s) { return s.GetContainer(nullptr); }, E_POINTER, E_POINTER},
        {"ShowObject (no host window)", [](CActiveXCtrl& s) { return s.ShowObject(); }, E_FAIL, E_UNEXPECTED},
        {"ContextSensitiveHelp", [](CActiveXCtrl& s) { return s.ContextSensitiveHelp(TRUE); }, S_OK, S_OK},
        {"CanInPlaceActivate", [](CActiveXCtrl& s) { return s.CanInPlaceActivate(); }, S_OK, S_OK},
        {"RequestUIActivate", [](CActiveXCtrl& s) { return s.RequestUIActivate(); }, S_OK, S_OK},
        {"CanWindowlessActivate", [](CActiveXCtrl& s) { return s.CanWindowlessActivate(); }, S_OK, S_OK},
        {"ScrollRect", [](CActiveXCtrl& s) { return s.ScrollRect(1, 1, nullptr, nullptr); }, S_OK, S_OK},
        {"AdjustRect", [](CActiveXCtrl& s) { RECT rc{}; return s.AdjustRect(&rc); }, S_OK, S_OK},
        {"Scroll", [](CActiveXCtrl& s) { return s.Scroll(SIZE{1, 1}); }, E_NOTIMPL, E_NOTIMPL},
        {"DiscardUndoState", [](CActiveXCtrl& s) { return s.DiscardUndoState(); }, E_NOTIMPL, E_NOTIMPL},
        {"DeactivateAndUndo", [](CActiveXCtrl& s) { return s.DeactivateAndUndo(); }, E_NOTIMPL, E_NOTIMPL},
        {"OnPosRectChange", [](CActiveXCtrl& s) { RECT rc{0, 0, 5, 5}; return s.OnPosRectChange(&rc); }, E_NOTIMPL,
         E_NOTIMPL},
        {"OnInPlaceActivate (no object)", [](CActiveXCtrl& s) { return s.OnInPlaceActivate(); }, E_UNEXPECTED,
         E_UNEXPECTED},
        {"OnInPlaceDeactivate", [](CActiveXCtrl& s) { return s.OnInPlaceDeactivate(); }, S_OK, S_OK},
        {"GetCapture", [](CActiveXCtrl& s) { return s.GetCapture(); }, S_FALSE, E_UNEXPECTED},
        {"GetFocus", [](CActiveXCtrl& s) { return s.GetFocus(); }, S_FALSE, E_UNEXPECTED},
        {"SetCapture(FALSE)", [](CActiveXCtrl& s) { return s.SetCapture(FALSE); }, S_OK, E_UNEXPECTED},
        {"SetFocus(FALSE)", [](CActiveXCtrl& s) { return s.SetFocus(FALSE); }, S_OK, E_UNEXPECTED},
        {"GetDC(null)", [](CActiveXCtrl& s) { return s.GetDC(nullptr, 0, nullptr); }, E_POINTER, E_POINTER},
        {"GetDC (no host window)", [](CActiveXCtrl& s) { HDC dc; return s.GetDC(nullptr, 0, &dc); }, E_FAIL,
         E_UNEXPECTED},
        {"ReleaseDC", [](CActiveXCtrl& s) { return s.ReleaseDC(nullptr); }, S_OK, E_UNEXPECTED},
        {"InvalidateRect (no host window)", [](CActiveXCtrl& s) { return s.InvalidateRect(nullptr, TRUE); }, E_FAIL,
         E_UNEXPECTED},
        {"InvalidateRgn (no host window)", [](CActiveXCtrl& s) { return s.InvalidateRgn(nullptr, TRUE); }, E_FAIL,
         E_UNEXPECTED},
        {"OnDefWindowMessage(null)", [](CActiveXCtrl& s) { return s.OnDefWindowMessage(WM_NULL, 0, 0, nullptr); },
         E_POINTER, E_POINTER},
        {"OnDefWindowMessage", [](CActiveXCtrl& s) { LRESULT r; return s.OnDefWindowMessage(WM_NULL, 0, 0, &r); },
         S_OK, E_UNEXPECTED},
        {"GetWindowContext(null frame)",
         [](CActiveXCtrl& s) {
             // The null frame pointer alone must give E_POINTER. doc and the rectangles are left
             // uninitialised, so the call must not depend on them.
             IOleInPlaceUIWindow* doc;
             RECT a, b;
             return s.GetWindowContext(nullptr, &doc, &a, &b, nullptr);
         },
         E_POINTER, E_POINTER},
        {"OnControlInfoChanged", [](CActiveXCtrl& s) { return s.OnControlInfoChanged(); }, S_OK, S_OK},
        {"LockInPlaceActive", [](CActiveXCtrl& s) { return s.LockInPlaceActive(TRUE); }, S_OK, S_OK},
        {"TransformCoords", [](CActiveXCtrl& s) { return s.TransformCoords(nullptr, nullptr, 0); }, S_OK, S_OK},
        {"TranslateAccelerator", [](CActiveXCtrl& s) { MSG m{}; return s.TranslateAccelerator(&m, 0); }, S_FALSE,
         S_FALSE},
        {"OnFocus", [](CActiveXCtrl& s) { return s.OnFocus(FALSE); }, S_OK, S_OK},
        {"ShowPropertyFrame", [](CActiveXCtrl& s) { return s.ShowPropertyFrame(); }, E_NOTIMPL, E_NOTIMPL},
        {"GetExtendedControl(null)", [](CActiveXCtrl& s) { return s.GetExtendedControl(nullptr); }, E_POINTER,
         E_POINTER},
        {"GetExtendedControl (no object)",
         [](CActiveXCtrl& s) {
             // Preset to 1, so a site that leaves it untouched makes the case answer E_ABORT
             // instead of the site's code.
             IDispatch* d = reinterpret_cast<IDispatch*>(1);
             HRESULT hr = s.GetExtendedControl(&d);
             return d ? E_ABORT : hr;
         },
         E_UNEXPECTED, E_UNEXPECTED},
        {"GetSite (none)",
         [](CActiveXCtrl& s) {
             // Preset to the site itself. With no outer site the answer is E_FAIL, and the out
             // pointer must be nulled.
             void* p = &s;
             HRESULT hr = s.GetSite(IID_IUnknown, &p);
             return p ? E_ABORT : hr;
         },
         E_FAIL, E_FAIL},
        {"GetSite(null)", [](CActiveXCtrl& s) { return s.GetSite(IID_IUnknown, nullptr); }, E_POINTER, E_POINTER},
        {"ParseDisplayName", [](CActiveXCtrl& s) { return s.ParseDisplayName(nullptr, nullptr, nullptr, nullptr); },
         E_NOTIMPL, E_NOTIMPL},
        {"EnumObjects(null)", [](CActiveXCtrl& s) { return s.EnumObjects(0, nullptr); }, E_POINTER, E_POINTER},
        {"LockContainer", [](CActiveXCtrl& s) { return s.LockContainer(TRUE); }, S_OK, S_OK},
        {"GetMoniker",
         [](CActiveXCtrl& s) {
             // Preset to 1, as above: E_NOTIMPL must come with the moniker set to null.
             IMoniker* m = reinterpret_cast<IMoniker*>(1);
             HRESULT hr = s.GetMoniker(0, 0, &m);
             return m ? E_ABORT : hr;
         },
         E_NOTIMPL, E_NOTIMPL},
    };
    // Each case builds new sites, so no state carries from one operation to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* site = new CActiveXCtrl(&host);
        EXPECT_EQ(c.call(*site), c.withHost);
        // A count of 0 on the first Release shows the site starts at one reference and that the
        // call kept no extra one.
        EXPECT_EQ(site->Release(), 0u);
        // A site with no host; every answer that needs the host becomes E_UNEXPECTED.
        auto* orphan = new CActiveXCtrl(nullptr);
        EXPECT_EQ(c.call(*orphan), c.withoutHost);
        EXPECT_EQ(orphan->Release(), 0u);
    }
}

TEST(ActiveXSite, QueryInterfaceAnswersItsInterfacesWithAReferenceEach)
{
    auto* site = new CActiveXCtrl(nullptr);
    // IUnknown and the four in-place/window interfaces all answer this one pointer, which keeps
    // the site's IUnknown identity stable.
    void* const windowless = static_cast<IOleInPlaceSiteWindowless*>(site);
    struct Case {
        const char* name;
        const IID* iid;
        void* expected;
    } cases[] = {
        {"IUnknown", &IID_IUnknown, windowless},
        {"IOleWindow", &IID_IOleWindow, windowless},
        {"IOleInPlaceSite", &IID_IOleInPlaceSite, windowless},
        {"IOleInPlaceSiteEx", &IID_IOleInPlaceSiteEx, windowless},
        {"IOleInPlaceSiteWindowless", &IID_IOleInPlaceSiteWindowless, windowless},
        {"IOleClientSite", &IID_IOleClientSite, static_cast<IOleClientSite*>(site)},
        {"IOleControlSite", &IID_IOleControlSite, static_cast<IOleControlSite*>(site)},
        {"IObjectWithSite", &IID_IObjectWithSite, static_cast<IObjectWithSite*>(site)},
        {"IOleContainer", &IID_IOleContainer, static_cast<IOleContainer*>(site)},
        {"IParseDisplayName", &IID_IParseDisplayName, nullptr},
        {"IDispatch", &IID_IDispatch, nullptr},
        {"IOleInPlaceFrame", &IID_IOleInPlaceFrame, nullptr},
    };
    // The count the site should have, starting with the reference from new.
    ULONG references = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Preset so that a refusal must null the out pointer, not leave it stale.
        void* answer = site;
        EXPECT_EQ(site->QueryInterface(*c.iid, &answer), c.expected ? S_OK : E_NOINTERFACE);
        EXPECT_EQ(answer, c.expected);
        // Each success adds one reference. After IUnknown, for example, references is 2, so AddRef
        // answers 3 and Release answers 2 again.
        if (c.expected)
            ++references;
        EXPECT_EQ(site->AddRef(), references + 1);
        EXPECT_EQ(site->Release(), references);
    }
    // A null out pointer is refused and takes no reference.
    EXPECT_EQ(site->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
    // The nine successful queries leave references at 10; this releases them one by one down to 1
    // before the site's own final release.
    while (references > 1)
        EXPECT_EQ(site->Release(), --references);
    EXPECT_EQ(site->Release(), 0u);
}

TEST(ActiveXSite, TheOuterSiteIsHeldAskedForItsContainerAndLetGo)
{
    // Its refs count starts at 1 from the test, so 2 means the site holds one reference.
    CountedUnknown outer;
    CountedUnknown other;
    auto* site = new CActiveXCtrl(nullptr);

    // Without an outer site the site is its own container.
    Held<IOleContainer> own;
    // This reference to the site itself is released by hand further down. Without that the site's
    // final Release could not answer 0.
    EXPECT_EQ(site->GetContainer(&own.p), S_OK);
    EXPECT_EQ(own.p, static_cast<IOleContainer*>(site));

    // The site holds the outer site: refs goes from 1 to 2.
    EXPECT_EQ(site->SetSite(&outer), S_OK);
    EXPECT_EQ(outer.refs, 2u);
    // Setting the same site again must neither add a reference nor drop one.
    EXPECT_EQ(site->SetSite(&outer), S_OK) << "the same site set twice";
    EXPECT_EQ(outer.refs, 2u);
    {
        Held<IUnknown> asked;
        // Answered through the outer site's QueryInterface. Held releases it at the end of the
        // block, so refs is back to 2 afterwards.
        EXPECT_EQ(site->GetSite(IID_IUnknown, asked.Out()), S_OK);
        EXPECT_EQ(asked.p, static_cast<IUnknown*>(&outer));
        Held<IDispatch> missing;
        // An interface the outer site lacks gives E_NOINTERFACE and a null pointer.
        EXPECT_EQ(site->GetSite(IID_IDispatch, missing.Out()), E_NOINTERFACE);
        EXPECT_EQ(missing.p, nullptr);
    }
    EXPECT_EQ(outer.refs, 2u);

    // An outer site's container comes before the site's own.
    auto* containerSite = new CActiveXCtrl(nullptr);
    // The outer site now answers a container of its own, which the site must ask for first.
    outer.container = containerSite;
    {
        Held<IOleContainer> container;
        EXPECT_EQ(site->GetContainer(&container.p), S_OK);
        EXPECT_EQ(container.p, static_cast<IOleContainer*>(containerSite));
    }
    outer.container = nullptr;
    // The container is cleared from the outer site first, so this Release ends the container site.
    containerSite->Release();

    // Replacing the outer site releases the old one (refs back to 1) and holds the new one (refs
    // 2).
    EXPECT_EQ(site->SetSite(&other), S_OK);
    EXPECT_EQ(outer.refs, 1u);
    EXPECT_EQ(other.refs, 2u);
    // The site's count still includes this reference from GetContainer. It is released before the
    // site's last Release, and p is nulled so that Held does not release it again.
    own.p->Release();
    own.p = nullptr;
    EXPECT_EQ(site->Release(), 0u);
    EXPECT_EQ(other.refs, 1u) << "the site lets its outer site go at its end";
}

TEST(ActiveXSite, TheContainerListsTheOneObjectOnce)
{
    TestOleObject object;
    IUnknown* unknown = static_cast<IOleObject*>(&object);
    // The list holds the object: References() goes from 1 to 2.
    auto* list = new CActiveXEnum(unknown);
    EXPECT_EQ(object.References(), 2u);

    struct Step {
        const char* name;
        std::function<HRESULT(IEnumUnknown&, IUnknown**, ULONG*)> call;
        HRESULT result;
        ULONG fetched;
    };
    // The plain single-item Next that several steps share.
    const auto next = [](IEnumUnknown& e, IUnknown** items, ULONG* fetched) { return e.Next(1, items, fetched); };
    // With exactly one object, a Next past the end gives S_FALSE and 0 fetched. Next(5) gives S_OK
    // with 1 fetched, and Skip answers S_OK whatever the count, even ULONG(-1).
    const Step steps[] = {
        {"first Next", next, S_OK, 1},
        {"second Next", next, S_FALSE, 0},
        {"Reset", [](IEnumUnknown& e, IUnknown**, ULONG*) { return e.Reset(); }, S_OK, 0},
        {"Next asking for five", [](IEnumUnknown& e, IUnknown** items, ULONG* f) { return e.Next(5, items, f); },
         S_OK, 1},
        {"Reset", [](IEnumUnknown& e, IUnknown**, ULONG*) { return e.Reset(); }, S_OK, 0},
        {"Skip 1", [](IEnumUnknown& e, IUnknown**, ULONG*) { return e.Skip(1); }, S_OK, 0},
        {"Next after the skip", next, S_FALSE, 0},
        {"Reset", [](IEnumUnknown& e, IUnknown**, ULONG*) { return e.Reset(); }, S_OK, 0},
        {"Skip to the end of the count", [](IEnumUnknown& e, IUnknown**, ULONG*) { return e.Skip(ULONG(-1)); },
         S_OK, 0},
        {"Skip past it", [](IEnumUnknown& e, IUnknown**, ULONG*) { return e.Skip(5); }, S_OK, 0},
        {"Next after the long skips", next, S_FALSE, 0},
        {"Reset", [](IEnumUnknown& e, IUnknown**, ULONG*) { return e.Reset(); }, S_OK, 0},
        {"Next without a fetched count", [](IEnumUnknown& e, IUnknown** items, ULONG*) { return e.Next(1, items, nullptr); },
         S_OK, 0},
    };
    // Counts the items handed out: the first Next, the Next asking for five and the Next without a
    // count, which makes 3. The test never releases those references.
    ULONG handedOut = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        IUnknown* items[5] = {};
        // Sentinel: Reset and Skip leave it untouched, so fetched is compared only when the call
        // wrote it.
        ULONG fetched = 99;
        EXPECT_EQ(step.call(*list, items, &fetched), step.result);
        if (fetched != 99) {
            EXPECT_EQ(fetched, step.fetched);
        }
        if (items[0]) {
            EXPECT_EQ(items[0], unknown);
            ++handedOut;
        }
        // Never more than one item is written, even for Next(5).
        EXPECT_EQ(items[1], nullptr);
    }
    EXPECT_EQ(handedOut, 3u);
    // Worked count: 1 held by the test, 1 by the list and 3 handed out makes 5.
    EXPECT_EQ(object.References(), 2u + handedOut);

    // Preset so that E_NOTIMPL must also null the clone pointer.
    IEnumUnknown* clone = list;
    EXPECT_EQ(list->Clone(&clone), E_NOTIMPL);
    EXPECT_EQ(clone, nullptr);
    Held<IEnumUnknown> again;
    EXPECT_EQ(list->QueryInterface(IID_IEnumUnknown, again.Out()), S_OK);
    Held<IOleContainer> notAList;
    EXPECT_EQ(list->QueryInterface(IID_IOleContainer, notAList.Out()), E_NOINTERFACE);
    EXPECT_EQ(notAList.p, nullptr);
    // `again` still holds the list, so the list and its reference to the object live on.
    list->Release();
    EXPECT_EQ(object.References(), 2u + handedOut) << "a reference is still held";
    // The last reference to the list goes, and the list lets the object go: from 2 + 3 to 1 + 3.
    again.p->Release();
    again.p = nullptr;
    EXPECT_EQ(object.References(), 1u + handedOut);

    // A host without an object lists nothing.
    auto* empty = new CActiveXEnum(nullptr);
    IUnknown* item = nullptr;
    ULONG fetched = 7;
    EXPECT_EQ(empty->Next(1, &item, &fetched), S_FALSE);
    EXPECT_EQ(item, nullptr);
    EXPECT_EQ(fetched, 0u);
    EXPECT_EQ(empty->Release(), 0u);
}

TEST(ActiveXSite, TheFrameHoldsItsActiveObjectAndAnswersAsAFrameWithoutTools)
{
    // A host with no window and no manager, so the frame's GetWindow can answer only with null.
    CActiveXUI host;
    auto* frame = new CActiveXFrameWnd(&host);
    struct Case {
        const char* name;
        std::function<HRESULT(CActiveXFrameWnd&)> call;
        HRESULT result;
    };
    const Case cases[] = {
        {"ContextSensitiveHelp", [](CActiveXFrameWnd& f) { return f.ContextSensitiveHelp(TRUE); }, S_OK},
        {"GetBorder", [](CActiveXFrameWnd& f) { RECT rc{1, 2, 3, 4}; HRESULT hr = f.GetBorder(&rc);
             // GetBorder must answer S_OK and leave the caller's rectangle as it was.
             return rc.left == 1 && rc.bottom == 4 ? hr : E_ABORT; }, S_OK},
        {"RequestBorderSpace", [](CActiveXFrameWnd& f) { RECT rc{}; return f.RequestBorderSpace(&rc); },
         INPLACE_E_NOTOOLSPACE},
        {"SetBorderSpace", [](CActiveXFrameWnd& f) { return f.SetBorderSpace(nullptr); }, S_OK},
        {"InsertMenus", [](CActiveXFrameWnd& f) { return f.InsertMenus(nullptr, nullptr); }, S_OK},
        {"SetMenu", [](CActiveXFrameWnd& f) { return f.SetMenu(nullptr, nullptr, nullptr); }, S_OK},
        {"RemoveMenus", [](CActiveXFrameWnd& f) { return f.RemoveMenus(nullptr); }, S_OK},
        {"SetStatusText", [](CActiveXFrameWnd& f) { return f.SetStatusText(L"text"); }, S_OK},
        {"EnableModeless", [](CActiveXFrameWnd& f) { return f.EnableModeless(FALSE); }, S_OK},
        {"TranslateAccelerator", [](CActiveXFrameWnd& f) { MSG m{}; return f.TranslateAccelerator(&m, 0); }, S_FALSE},
        {"GetWindow (no manager)", [](CActiveXFrameWnd& f) { HWND h = HWND(1); HRESULT hr = f.GetWindow(&h);
             // Answers S_OK but writes null over the preset 1.
             return h ? E_ABORT : hr; }, S_OK},
        {"GetWindow(null)", [](CActiveXFrameWnd& f) { return f.GetWindow(nullptr); }, E_POINTER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(*frame), c.result);
    }
    // IUnknown, IOleWindow, IOleInPlaceUIWindow and IOleInPlaceFrame all answer the same frame
    // pointer. Each reference is released by Held, which keeps the frame's count at 1.
    for (const IID* iid : {&IID_IUnknown, &IID_IOleWindow, &IID_IOleInPlaceUIWindow, &IID_IOleInPlaceFrame}) {
        Held<IOleInPlaceFrame> asked;
        EXPECT_EQ(frame->QueryInterface(*iid, asked.Out()), S_OK);
        EXPECT_EQ(asked.p, static_cast<IOleInPlaceFrame*>(frame));
    }
    Held<IUnknown> missing;
    EXPECT_EQ(frame->QueryInterface(IID_IOleInPlaceSite, missing.Out()), E_NOINTERFACE);
    EXPECT_EQ(missing.p, nullptr);

    // A frame with no host answers E_UNEXPECTED instead of a null window.
    auto* orphan = new CActiveXFrameWnd(nullptr);
    HWND hwnd = HWND(1);
    EXPECT_EQ(orphan->GetWindow(&hwnd), E_UNEXPECTED);
    EXPECT_EQ(orphan->Release(), 0u);

    // The active object is held until it is replaced or the frame ends.
    CountedActiveObject first;
    CountedActiveObject second;
    IOleInPlaceActiveObject* a = &first;
    IOleInPlaceActiveObject* b = &second;
    EXPECT_EQ(frame->SetActiveObject(a, L"first"), S_OK);
    // Setting the same active object twice keeps a single reference: refs stays at 2.
    EXPECT_EQ(frame->SetActiveObject(a, L"first"), S_OK);
    EXPECT_EQ(first.refs, 2u);
    // Replacing the object releases the first and holds the second.
    EXPECT_EQ(frame->SetActiveObject(b, L"second"), S_OK);
    EXPECT_EQ(first.refs, 1u);
    EXPECT_EQ(second.refs, 2u);
    EXPECT_EQ(frame->GetActiveObject(), b);
    // The frame's last reference goes, and with it the reference to the second object.
    EXPECT_EQ(frame->Release(), 0u);
    EXPECT_EQ(second.refs, 1u);
}

// Hosting a windowless object: the calls it gets, in order, and what its
// activation leaves in the host and the site.
TEST_F(ActiveXSiteTest, AWindowlessObjectIsHostedActivatedAndReleasedInOrder)
{
    // Inside the host's (10, 20, 110, 70): the object answers for (40, 30)–(60, 50) only, which
    // the filter test relies on.
    object.hitArea = {40, 30, 60, 50};
    HostObject();
    ASSERT_TRUE(host->created);
    const RECT item = host->GetPos();
    EXPECT_EQ(item, (RECT{10, 20, 110, 70}));

    // DoVerb -5 is OLEIVERB_INPLACEACTIVATE. SetExtent and the second SetObjectRects come from
    // placing the host in the window; the last case, which creates without a window, ends at
    // SetSite.
    const std::vector<std::string> hosting = {
        "GetMiscStatus", "InitNew",   "SetClientSite", "SetHostNames UIActiveX", "DoVerb -5", "SetObjectRects",
        "SetSite",       "SetExtent", "SetObjectRects",
    };
    // A prefix check: the object may get further calls after these.
    ASSERT_GE(object.calls.size(), hosting.size());
    EXPECT_EQ(std::vector<std::string>(object.calls.begin(), object.calls.begin() + hosting.size()), hosting);
    EXPECT_EQ(object.activation, S_OK);
    EXPECT_EQ(Count(L"showactivex"), 1u);
    // A windowless object is placed in the paint window's coordinates, and
    // its extent is in HIMETRIC.
    EXPECT_EQ(object.objectRect, item);
    HDC screen = ::GetDC(nullptr);
    // HIMETRIC is 2540 per inch. At 96 dpi, 100 pixels give MulDiv(2540, 100, 96) = 2646 and 50
    // pixels give 1323.
    EXPECT_EQ(object.extent.cx, ::MulDiv(2540, 100, ::GetDeviceCaps(screen, LOGPIXELSX)));
    EXPECT_EQ(object.extent.cy, ::MulDiv(2540, 50, ::GetDeviceCaps(screen, LOGPIXELSY)));
    ::ReleaseDC(nullptr, screen);

    CActiveXCtrl* site = host->Site();
    ASSERT_NE(site, nullptr);
    EXPECT_TRUE(site->IsInPlaceActive());
    EXPECT_TRUE(site->IsWindowless());
    // A windowless object has no window of its own, so the host and the site both answer the paint
    // window.
    EXPECT_EQ(host->GetHostWindow(), window.GetHWND());
    HWND siteWindow = nullptr;
    EXPECT_EQ(site->GetWindow(&siteWindow), S_OK);
    EXPECT_EQ(siteWindow, window.GetHWND());
    {
        Held<IOleObject> asked;
        EXPECT_EQ(host->GetControl(IID_IOleObject, asked.Out()), S_OK);
        EXPECT_EQ(asked.p, static_cast<IOleObject*>(&object));
        Held<IDispatch> extended;
        // The case expects the test object to offer no extended control.
        EXPECT_EQ(site->GetExtendedControl(&extended.p), E_NOINTERFACE);
        Held<IEnumUnknown> list;
        EXPECT_EQ(site->EnumObjects(OLECONTF_EMBEDDINGS, &list.p), S_OK);
        IUnknown* listed = nullptr;
        // The site's list hands out the hosted object with a reference, which the next line
        // releases.
        EXPECT_EQ(list.p->Next(1, &listed, nullptr), S_OK);
        EXPECT_EQ(listed, static_cast<IUnknown*>(static_cast<IOleObject*>(&object)));
        listed->Release();
    }

    // The object draws into the window's paint, inside the host's rectangle.
    object.calls.clear();
    window.Repaint();
    EXPECT_EQ(object.calls, std::vector<std::string>{"Draw"});
    EXPECT_EQ(object.drawBounds, item);
    object.calls.clear();
    // ShowObject answers S_OK and makes the object draw once more.
    EXPECT_EQ(site->ShowObject(), S_OK);
    EXPECT_EQ(object.calls, std::vector<std::string>{"Draw"});
    // Hidden, a windowless host is simply not painted.
    host->SetVisible(false);
    object.calls.clear();
    window.Repaint();
    EXPECT_TRUE(object.calls.empty());
    host->SetVisible(true);

    // The site's flags follow the object's calls.
    EXPECT_EQ(site->OnUIActivate(), S_OK);
    EXPECT_TRUE(site->IsUIActivated());
    EXPECT_EQ(site->OnUIDeactivate(FALSE), S_OK);
    EXPECT_FALSE(site->IsUIActivated());
    EXPECT_EQ(site->OnPosRectChange(&item), E_NOTIMPL);
    EXPECT_EQ(host->GetPos(), item) << "the host keeps its place";
    EXPECT_EQ(site->LockContainer(TRUE), S_OK);
    EXPECT_TRUE(site->IsLocked());
    // Focus set through the site also moves the paint manager's focus to the host control.
    EXPECT_EQ(site->SetFocus(TRUE), S_OK);
    EXPECT_TRUE(site->IsFocused());
    EXPECT_TRUE(host->IsFocused()) << "the host control takes the focus";
    EXPECT_EQ(site->GetFocus(), S_OK);
    // The object's OnFocus(FALSE) is what clears the site's focus; GetFocus then answers S_FALSE.
    EXPECT_EQ(site->OnFocus(FALSE), S_OK);
    EXPECT_EQ(site->GetFocus(), S_FALSE);
    // Capture goes to the paint window, which is the windowless site's window, and
    // SetCapture(FALSE) releases it.
    EXPECT_EQ(site->SetCapture(TRUE), S_OK);
    EXPECT_EQ(site->GetCapture(), S_OK);
    EXPECT_EQ(::GetCapture(), window.GetHWND());
    EXPECT_EQ(site->SetCapture(FALSE), S_OK);
    EXPECT_EQ(site->GetCapture(), S_FALSE);
    EXPECT_EQ(::GetCapture(), nullptr);
    HDC dc = nullptr;
    EXPECT_EQ(site->GetDC(nullptr, OLEDC_PAINTBKGND, &dc), S_OK);
    EXPECT_NE(dc, nullptr);
    EXPECT_EQ(site->ReleaseDC(dc), S_OK);
    EXPECT_EQ(site->InvalidateRect(&item, FALSE), S_OK);
    // The test creates the region and deletes it itself after the call.
    HRGN region = ::CreateRectRgn(10, 20, 30, 40);
    EXPECT_EQ(site->InvalidateRgn(region, FALSE), S_OK);
    ::DeleteObject(region);

    // Released, the object lets its site go, is closed and lets its client
    // site go; the site it still holds has no owner any more.
    site->AddRef();
    object.calls.clear();
    host->ReleaseControl();
    // Close 1 is OLECLOSE_NOSAVE. The object's own site goes first and its client site last.
    EXPECT_EQ(object.calls, (std::vector<std::string>{"SetSite(null)", "Close 1", "SetClientSite(null)"}));
    EXPECT_EQ(host->GetHostWindow(), nullptr);
    HWND none = nullptr;
    EXPECT_EQ(site->GetWindow(&none), E_UNEXPECTED);
    EXPECT_EQ(site->OnInPlaceActivate(), E_UNEXPECTED);
    EXPECT_EQ(site->Release(), 0u);
    EXPECT_EQ(object.References(), 1u) << "neither the host nor its site holds a reference";
    bool handled = false;
    // Once released, the host passes nothing to the object, not even a click inside the hit area.
    EXPECT_EQ(host->MessageHandler(WM_LBUTTONDOWN, 0, MAKELPARAM(50, 40), handled), 0);
    EXPECT_TRUE(object.messages.empty());
}

// What the message filter lets through to a windowless object, and whether
// the paint manager goes on with the message afterwards.
TEST_F(ActiveXSiteTest, TheFilterPassesAWindowlessObjectOnlyItsMessages)
{
    object.hitArea = {40, 30, 60, 50};
    // The LRESULT the object returns whenever a message reaches it, whether or not it accepts the
    // message.
    object.messageAnswer = 42;
    HostObject();
    ASSERT_TRUE(host->created);
    CActiveXCtrl* site = host->Site();

    // (50, 40) lies inside the hit area. (15, 25) lies inside the host but outside the hit area.
    const LPARAM inside = MAKELPARAM(50, 40);
    const LPARAM outside = MAKELPARAM(15, 25);
    // The cases show that WM_XBUTTONDBLCLK passes but WM_MOUSEHWHEEL, which follows it, does not.
    // WM_SETCURSOR, WM_HELP and WM_CONTEXTMENU reach the object but leave handled false. Keys
    // reach it only with the focus.
    struct Case {
        const char* name;
        UINT message;
        LPARAM lParam;
        bool captured;
        bool focused;
        bool mouseEnabled;
        HRESULT objectResult;
        bool reaches;
        bool handled;
    } cases[] = {
        {"a click on the object", WM_LBUTTONDOWN, inside, false, false, true, S_OK, true, true},
        {"a click beside it", WM_LBUTTONDOWN, outside, false, false, true, S_OK, false, false},
        {"a click beside it while captured", WM_LBUTTONUP, outside, true, false, true, S_OK, true, true},
        {"a move with the mouse disabled", WM_MOUSEMOVE, inside, false, false, false, S_OK, false, false},
        {"the wheel on the object", WM_MOUSEWHEEL, inside, false, false, true, S_OK, true, true},
        {"the last mouse message", WM_XBUTTONDBLCLK, inside, false, false, true, S_OK, true, true},
        {"the horizontal wheel", WM_MOUSEHWHEEL, inside, false, false, true, S_OK, false, false},
        {"the cursor over it", WM_SETCURSOR, inside, false, false, true, S_OK, true, false},
        {"the cursor beside it", WM_SETCURSOR, outside, false, false, true, S_OK, false, false},
        {"a key without the focus", WM_KEYDOWN, 0, false, false, true, S_OK, false, false},
        {"a key with the focus", WM_KEYDOWN, 0, false, true, true, S_OK, true, true},
        {"a character with the focus", WM_CHAR, 'a', false, true, true, S_OK, true, true},
        {"help", WM_HELP, 0, false, false, true, S_OK, true, false},
        {"a context menu", WM_CONTEXTMENU, 0, false, false, true, S_OK, true, false},
        {"a timer", WM_TIMER, 0, false, false, true, S_OK, false, false},
        {"a click the object declines", WM_LBUTTONDOWN, inside, false, false, true, S_FALSE, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Capture, focus and the mouse flag are all set on every case, so no case inherits the
        // previous case's state.
        site->SetCapture(c.captured ? TRUE : FALSE);
        if (c.focused)
            host->SetFocus();
        else
            window.pm.SetFocus(nullptr);
        host->SetMouseEnabled(c.mouseEnabled);
        object.messageResult = c.objectResult;
        object.messages.clear();
        bool handled = false;
        const LRESULT answer = host->MessageHandler(c.message, 0, c.lParam, handled);
        EXPECT_EQ(object.messages, c.reaches ? std::vector<UINT>{c.message} : std::vector<UINT>{});
        // The object's answer comes back even when it declines with S_FALSE; only handled tells
        // the two apart.
        EXPECT_EQ(answer, c.reaches ? 42 : 0);
        EXPECT_EQ(handled, c.handled);
    }
    // Restored so that the window click below is not taken as captured or disabled.
    site->SetCapture(FALSE);
    host->SetMouseEnabled(true);

    // Through the window: a click on the object is the object's, and the
    // paint manager does not act on it.
    object.messageResult = S_OK;
    object.messages.clear();
    Click(50, 40);
    // The click arrives as a move, a press and a release, and all three fall in the hit area.
    EXPECT_EQ(object.messages, (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

// Hosting a windowed object: its child window, which follows the host's
// place and visibility and ends with the object's in-place activation.
TEST_F(ActiveXSiteTest, AWindowedObjectLivesInAChildWindowThatFollowsItsHost)
{
    // Set before HostObject so the object asks for a child window of its own.
    object.windowless = false;
    HostObject();
    ASSERT_TRUE(host->created);
    CActiveXCtrl* site = host->Site();
    EXPECT_TRUE(site->IsInPlaceActive());
    EXPECT_FALSE(site->IsWindowless());

    HWND child = host->GetHostWindow();
    ASSERT_NE(child, nullptr);
    ASSERT_NE(child, window.GetHWND());
    EXPECT_EQ(::GetParent(child), window.GetHWND());
    wchar_t text[32] = {};
    ::GetClassNameW(child, text, 32);
    EXPECT_STREQ(text, L"ActiveXWnd");
    ::GetWindowTextW(child, text, 32);
    EXPECT_STREQ(text, L"UIActiveX");
    // Masked, so other style bits may be set as well.
    EXPECT_EQ(static_cast<DWORD>(::GetWindowLongW(child, GWL_STYLE)) & 0x56000000u, 0x56000000u);
    // The object is placed at 0,0 of its window, which sits on the host's
    // rectangle.
    EXPECT_EQ(object.objectRect, (RECT{0, 0, 100, 50}));
    RECT placed = {};
    ::GetWindowRect(child, &placed);
    ::MapWindowPoints(nullptr, window.GetHWND(), reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed, host->GetPos());

    host->SetPos(RECT{30, 40, 90, 80});
    ::GetWindowRect(child, &placed);
    ::MapWindowPoints(nullptr, window.GetHWND(), reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed, (RECT{30, 40, 90, 80}));
    // The new host size of 60 by 40 reaches the object as (0, 0, 60, 40).
    EXPECT_EQ(object.objectRect, (RECT{0, 0, 60, 40}));

    // Its window context is the child window's client area.
    IOleInPlaceFrame* frame = nullptr;
    // Preset so that the call must null the document window.
    IOleInPlaceUIWindow* doc = reinterpret_cast<IOleInPlaceUIWindow*>(1);
    RECT pos = {}, clip = {};
    OLEINPLACEFRAMEINFO info = {};
    EXPECT_EQ(site->GetWindowContext(&frame, &doc, &pos, &clip, &info), S_OK);
    EXPECT_EQ(pos, (RECT{0, 0, 60, 40}));
    EXPECT_EQ(clip, (RECT{0, 0, 60, 40}));
    EXPECT_EQ(doc, nullptr);
    // The site hands out a frame reference that the caller must release.
    frame->Release();

    host->SetVisible(false);
    EXPECT_FALSE(::IsWindowVisible(child));
    host->SetVisible(true);
    EXPECT_TRUE(::IsWindowVisible(child));

    // The window's own messages: the wheel is swallowed, the focus makes the
    // object UI-active, a click activates it.
    object.calls.clear();
    EXPECT_EQ(::SendMessageW(child, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0), 0);
    // The object's answer of 1 comes from a window whose object has a view.
    EXPECT_EQ(::SendMessageW(child, WM_ERASEBKGND, 0, 0), 1) << "an object with a view draws its own background";
    ::SendMessageW(child, WM_SETFOCUS, 0, 0);
    EXPECT_TRUE(site->IsFocused());
    ::SendMessageW(child, WM_KILLFOCUS, 0, 0);
    EXPECT_FALSE(site->IsFocused());
    // Only gaining the focus calls the object, with DoVerb -4, OLEIVERB_UIACTIVATE. Losing it
    // calls nothing.
    EXPECT_EQ(object.calls, std::vector<std::string>{"DoVerb -4"});
    // A click on an object active in place needs no verb; one that never
    // becomes UI-active keeps the click from activating anything.
    object.calls.clear();
    ::SendMessageW(child, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(window.GetHWND()),
                   MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
    // With this status the second WM_MOUSEACTIVATE answers 0, and neither click issues a verb;
    // each only reads the misc status.
    object.miscStatus = OLEMISC_NOUIACTIVATE;
    EXPECT_EQ(::SendMessageW(child, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(window.GetHWND()),
                             MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
              0);
    EXPECT_EQ(object.calls, (std::vector<std::string>{"GetMiscStatus", "GetMiscStatus"}));

    // Deactivated, the object's window goes.
    EXPECT_EQ(site->OnInPlaceDeactivate(), S_OK);
    EXPECT_FALSE(site->IsInPlaceActive());
    EXPECT_FALSE(::IsWindow(child));
    EXPECT_EQ(host->GetHostWindow(), nullptr);
    // Asked for its window again, the site makes a new one.
    HWND again = nullptr;
    // GetWindow on a site that still has its host makes a new child window and gives it to the
    // host.
    EXPECT_EQ(site->GetWindow(&again), S_OK);
    EXPECT_TRUE(::IsWindow(again));
    EXPECT_EQ(host->GetHostWindow(), again);
}

TEST_F(ActiveXSiteTest, TheWindowContextGivesAFrameAndOneEmptyAcceleratorForTheSitesLife)
{
    HostObject();
    CActiveXCtrl* site = host->Site();
    ASSERT_NE(site, nullptr);

    // The two calls are compared to show that each gets its own frame but the same table.
    IOleInPlaceFrame* frames[2] = {};
    HACCEL tables[2] = {};
    for (int i = 0; i < 2; ++i) {
        IOleInPlaceUIWindow* doc = nullptr;
        RECT pos = {}, clip = {};
        OLEINPLACEFRAMEINFO info = {};
        EXPECT_EQ(site->GetWindowContext(&frames[i], &doc, &pos, &clip, &info), S_OK);
        // In this fixture the object is windowless, so the position and the clip are the host's
        // rectangle in the paint window.
        EXPECT_EQ(pos, host->GetPos());
        EXPECT_EQ(clip, host->GetPos());
        EXPECT_EQ(info.cb, sizeof(OLEINPLACEFRAMEINFO));
        EXPECT_FALSE(info.fMDIApp);
        EXPECT_EQ(info.hwndFrame, window.GetHWND());
        EXPECT_EQ(info.cAccelEntries, 1u);
        // Preset to non-zero values, so zeros can only come from the copy; the answer of 1 is the
        // table's entry count.
        ACCEL entries[2] = {{1, 2, 3}, {1, 2, 3}};
        EXPECT_EQ(::CopyAcceleratorTableW(info.haccel, entries, 2), 1);
        EXPECT_EQ(entries[0].fVirt, 0);
        EXPECT_EQ(entries[0].key, 0);
        EXPECT_EQ(entries[0].cmd, 0);
        tables[i] = info.haccel;
        HWND frameWindow = nullptr;
        EXPECT_EQ(frames[i]->GetWindow(&frameWindow), S_OK);
        EXPECT_EQ(frameWindow, window.GetHWND());
    }
    EXPECT_NE(frames[0], frames[1]) << "each call makes its own frame";
    EXPECT_EQ(tables[0], tables[1]) << "the site hands out one table";
    // Each frame's only reference was the one handed to the test.
    EXPECT_EQ(frames[0]->Release(), 0u);
    EXPECT_EQ(frames[1]->Release(), 0u);
    // The table ends with the site.
    host->ReleaseControl();
    // After ReleaseControl the handle no longer names a table, so the copy gives 0.
    EXPECT_EQ(::CopyAcceleratorTableW(tables[0], nullptr, 0), 0);
}

TEST(ActiveXSite, TheObjectsMiscStatusOrdersItsHosting)
{
    struct Case {
        const char* name;
        DWORD miscStatus;
        HRESULT initNew;
        bool created;
        std::vector<std::string> calls;
    } cases[] = {
        {"plain", 0, S_OK, true,
         {"GetMiscStatus", "InitNew", "SetClientSite", "SetHostNames UIActiveX", "DoVerb -5", "SetObjectRects",
          "SetSite"}},
        {"client site first", OLEMISC_SETCLIENTSITEFIRST, S_OK, true,
         {"GetMiscStatus", "SetClientSite", "InitNew", "SetHostNames UIActiveX", "DoVerb -5", "SetObjectRects",
          "SetSite"}},
        {"invisible at run time", OLEMISC_INVISIBLEATRUNTIME, S_OK, true,
         {"GetMiscStatus", "InitNew", "SetClientSite", "SetHostNames UIActiveX", "SetSite"}},
        {"failing InitNew", 0, E_FAIL, false, {"GetMiscStatus", "InitNew"}},
        {"failing InitNew, client site first", OLEMISC_SETCLIENTSITEFIRST, E_FAIL, false,
         {"GetMiscStatus", "SetClientSite", "InitNew"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case, so the call log and the counts start empty.
        TestOleObject object;
        object.miscStatus = c.miscStatus;
        object.initNewResult = c.initNew;
        {
            // A stack host that is never placed in a window: hosting ends at SetSite, with no
            // extent or rectangle pass after it.
            TestHost host(&object);
            // With OLEMISC_INVISIBLEATRUNTIME there is no DoVerb and no SetObjectRects. A failing
            // InitNew stops the hosting right after it and makes creation false.
            EXPECT_EQ(host.DoCreateControl(), c.created);
            EXPECT_EQ(object.calls, c.calls);
        }
        // Checked after the host's scope ends, so the host's destruction must drop its reference
        // on each path.
        EXPECT_EQ(object.References(), 1u) << "the host let the object go";
    }
}

} // namespace
