// The libtiff functions of the TIFF decoder, bound by the first TIFF image: libtiff brings six
// compression libraries that no other picture needs.
#pragma once

#include <tiffio.h>

#include "loader/lazy_library.h"

namespace wic {

#define VELKO_TIFF_CALLS(X)                                                                                     \
  X(TIFFOpenOptionsAlloc) X(TIFFOpenOptionsFree) X(TIFFOpenOptionsSetErrorHandlerExtR)                          \
  X(TIFFOpenOptionsSetWarningHandlerExtR) X(TIFFOpenOptionsSetMaxSingleMemAlloc) X(TIFFClientOpenExt)          \
  X(TIFFGetField) X(TIFFReadRGBAImageOriented) X(TIFFClose)

VELKO_TIFF_CALLS(VELKO_LAZY_POINTER)

// Binds libtiff once; false when it cannot be loaded, and TIFF images then fail to decode.
bool tiff_loaded();

}  // namespace wic
