// The record of the file and folder dialogs shown, and how each is answered: a scripted
// answer first, else the desktop's chooser where a display shows windows, else a cancel.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "windef.h"

namespace winapi::comdlg {

enum class dialog_kind { open, save, folder, browse };

struct dialog_request {
  HWND owner = nullptr;
  dialog_kind kind = dialog_kind::open;
  DWORD flags = 0;
  std::u16string title;
  std::vector<std::pair<std::u16string, std::u16string>> filters;  // description, patterns
  std::u16string folder, file_name, extension;
};

// Records the request and answers the chosen paths; none when the user cancelled.
std::vector<std::u16string> ask(const dialog_request& request);

std::vector<dialog_request> shown_dialogs();
// Forgets the record and the answers not given yet.
void clear_dialogs();
// The next dialog's answer; no paths is a cancel.
void script_answer(std::vector<std::u16string> paths);

// What CommDlgExtendedError answers on this thread (0 for a cancel).
void set_dialog_error(DWORD error);

}  // namespace winapi::comdlg
