// OLE embedding: the interfaces an embedded object and its container speak.
// Only their names are declared here: this subset creates no embedded
// objects, so nothing calls through them.
#pragma once

#include <unknwn.h>

struct IOleObject;
struct IOleInPlaceActiveObject;
struct IOleInPlaceFrame;
struct IOleInPlaceUIWindow;
struct IDropTarget;
struct IDataObject;
struct IMoniker;
struct IBindCtx;
struct _tagBINDINFO;
typedef struct _tagBINDINFO BINDINFO;
