// Without a display that shows windows nobody could answer: the dialog is cancelled at once.
#include "comdlg/desktop_chooser.h"

namespace winapi::comdlg {

std::vector<std::u16string> choose_on_desktop(const dialog_request&) { return {}; }

}  // namespace winapi::comdlg
