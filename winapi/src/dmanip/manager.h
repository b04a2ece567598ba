// The class factory of the DirectManipulation manager.
#pragma once

#include "unknwn.h"

namespace winapi::dmanip {

HRESULT create_manipulation_manager(IUnknown** object);

}  // namespace winapi::dmanip
