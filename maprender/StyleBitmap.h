#pragma once
// A counted eGML bitmap of the style sets: symbol images (RGB565) and masks (A8). Holders
// also keep a reference to the shared style surface, whose screen the bitmaps belong to.

#include "extcomp/egml/comps/egml/code/egml_bitmap.h"
#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"

using StyleBitmapPtr = vexo::RefCntPtr<eGML_Bitmap, vexo::MTModel>;
