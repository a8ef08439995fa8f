// GDI+: anti-aliased 2D drawing, text layout and image decoding over GDI
// device contexts. Everything lives in the Gdiplus namespace.
#pragma once

#include <windows.h>

#include <objidl.h>

#include <gdiplustypes.h>
#include <gdipluscolor.h>
#include <gdiplusenums.h>
#include <gdiplusinit.h>
#include <gdiplusimaging.h>
#include <gdiplusbrush.h>
#include <gdipluspen.h>
#include <gdipluspath.h>
#include <gdiplusstringformat.h>
#include <gdiplusheaders.h>
#include <gdiplusgraphics.h>
