// The class of CLSID_FileOpenDialog.
#pragma once

#include "unknwn.h"

namespace winapi::comdlg {

HRESULT create_file_open_dialog(IUnknown** object);

}  // namespace winapi::comdlg
