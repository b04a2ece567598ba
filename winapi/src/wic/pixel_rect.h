// The checks of CopyPixels arguments shared by every bitmap source.
#pragma once

#include "wincodec.h"

namespace wic {

// The rectangle to copy (the whole image for null) when it lies inside the image and the
// buffer holds it at the stride with four bytes per pixel; else the failure.
HRESULT resolve_copy(const WICRect* rect, UINT width, UINT height, UINT stride, UINT size, const BYTE* buffer,
                     WICRect& resolved);

}  // namespace wic
