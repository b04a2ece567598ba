// The hook of an explorer-style open or save dialog hears of the selection before the dialog
// fills the file buffer, and may give a larger buffer then.
#pragma once

#include "commdlg.h"
#include "comdlg/selection_text.h"

namespace winapi::comdlg {

// Sends CDN_SELCHANGE to the hook, whose window's parent answers CDM_GETFOLDERPATH and
// CDM_GETSPEC from the selection.
void tell_hook_of_selection(OPENFILENAMEW& ofn, const selection_text& selection);

}  // namespace winapi::comdlg
