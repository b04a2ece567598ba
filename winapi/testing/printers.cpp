// The testing API of the virtual printer: its printers, its print dialogs' answers and faults.
#include "print/dialog_answers.h"
#include "print/print_faults.h"
#include "print/printers.h"
#include "winapi_testing.h"

namespace winapi_testing {

// Copies each test_printer into the layer's own printer type by position, so the order of the
// fields in the braces must stay that of the members of winapi::print::printer. An empty list is
// handed on as it is and leaves the outcome to install_printers.
void set_printers(const std::vector<test_printer>& printers, std::u16string default_name) {
  std::vector<winapi::print::printer> installed;
  for (const test_printer& t : printers)
    installed.push_back({t.name, t.comment, t.location, t.share_name, t.dpi_x, t.dpi_y, t.paper_width, t.paper_length,
                         t.paper_code, t.offset_x, t.offset_y});
  winapi::print::install_printers(std::move(installed), std::move(default_name));
}

void reset_printers() {
  // Installed printers, dialog records and faults are three separate stores. Leaving one of these
  // calls out would let a scripted answer or a pending fault reach the next test.
  winapi::print::reset_printers();
  winapi::print::clear_print_dialogs();
  winapi::print::clear_faults();
}

void script_print_dialog_answer(std::u16string printer_name) { winapi::print::script_print_answer(std::move(printer_name)); }

std::vector<print_dialog> print_dialogs() {
  std::vector<print_dialog> out;
  for (const auto& d : winapi::print::shown_print_dialogs()) out.push_back({d.owner, d.flags});
  return out;
}

void fail_print_call(std::string call) { winapi::print::inject_fault(std::move(call)); }

}  // namespace winapi_testing
