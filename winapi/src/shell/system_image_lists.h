// The shell's five system image lists (large, small, extra large, system small, jumbo): static
// objects that live as long as the process, so their reference count is nominal.
#pragma once

#include "commctrl.h"

namespace winapi {

// Null for a size code outside SHIL_LARGE .. SHIL_JUMBO.
HIMAGELIST system_image_list(int size_code);

}  // namespace winapi
