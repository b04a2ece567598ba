// The MultiLanguage object: locale names to identifiers, and font linking over the layer's
// code pages and GDI fonts.
#pragma once

#include "unknwn.h"

namespace winapi::ole {

HRESULT create_multi_language(IUnknown** object);

}  // namespace winapi::ole
