// The print dialogs shown, and how each is answered: a scripted printer or cancel first, else
// the default printer, as a user who only presses OK.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "windef.h"

namespace winapi::print {

struct dialog_shown {
  HWND owner = nullptr;
  DWORD flags = 0;
};

// Records the dialog; the printer chosen (empty when none is installed), or none for a cancel.
std::optional<std::u16string> ask_printer(const dialog_shown& dialog);

std::vector<dialog_shown> shown_print_dialogs();
// Forgets the record and the answers not given yet.
void clear_print_dialogs();
// The next dialog's answer: the printer's name, or empty for a cancel.
void script_print_answer(std::u16string printer_name);

}  // namespace winapi::print
