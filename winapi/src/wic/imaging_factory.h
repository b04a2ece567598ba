// The imaging factory class registered in the COM class table.
#pragma once

#include "unknwn.h"

namespace wic {

HRESULT create_imaging_factory(IUnknown** object);

}  // namespace wic
