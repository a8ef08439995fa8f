// The interface ids of embedding and OLE controls that the framework's
// ActiveX site answers to and asks objects for. Built against our layer it
// prints the values our headers declare; built with MinGW, those of the
// Windows SDK's uuid library, so a mistyped digit shows as a changed line.
#include <windows.h>
#include <ocidl.h>
#include <ole2.h>
#include <oleidl.h>

#include <cstddef>
#include <cstdio>

static void Print(const char* name, const IID& iid)
{
    printf("%s {%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}\n", name, static_cast<unsigned long>(iid.Data1),
           iid.Data2, iid.Data3, iid.Data4[0], iid.Data4[1], iid.Data4[2], iid.Data4[3], iid.Data4[4], iid.Data4[5],
           iid.Data4[6], iid.Data4[7]);
}

#define PRINT(name) Print(#name, name)

int main()
{
    PRINT(IID_IUnknown);
    PRINT(IID_IDispatch);
    PRINT(IID_IEnumUnknown);
    PRINT(IID_IPersist);
    PRINT(IID_IRunnableObject);
    PRINT(IID_IOleObject);
    PRINT(IID_IOleInPlaceObject);
    PRINT(IID_IOleWindow);
    PRINT(IID_IOleInPlaceUIWindow);
    PRINT(IID_IOleInPlaceFrame);
    PRINT(IID_IOleInPlaceActiveObject);
    PRINT(IID_IOleClientSite);
    PRINT(IID_IOleInPlaceSite);
    PRINT(IID_IParseDisplayName);
    PRINT(IID_IOleContainer);
    PRINT(IID_IViewObject);
    PRINT(IID_IViewObject2);
    PRINT(IID_IViewObjectEx);
    PRINT(IID_IOleControl);
    PRINT(IID_IOleControlSite);
    PRINT(IID_IPersistStreamInit);
    PRINT(IID_IObjectWithSite);
    PRINT(IID_IOleInPlaceObjectWindowless);
    PRINT(IID_IOleInPlaceSiteEx);
    PRINT(IID_IOleInPlaceSiteWindowless);
    // The structure an in-place object is told its frame through.
    printf("OLEINPLACEFRAMEINFO %u bytes, hwndFrame at %u, haccel at %u\n",
           static_cast<unsigned>(sizeof(OLEINPLACEFRAMEINFO)),
           static_cast<unsigned>(offsetof(OLEINPLACEFRAMEINFO, hwndFrame)),
           static_cast<unsigned>(offsetof(OLEINPLACEFRAMEINFO, haccel)));
    return 0;
}
