// PrintDlgW over the virtual printer: the default printer without a dialog for
// PD_RETURNDEFAULT, else the dialog's answer (print/dialog_answers.h). The chosen printer comes
// back as a movable device-mode block and a DEVNAMES block, which replace (and free) any the
// caller passed in, and with PD_RETURNDC or PD_RETURNIC as its device context.
#include <cstring>

#include "commdlg.h"
#include "comdlg/dialog_requests.h"
#include "print/devmode.h"
#include "print/dialog_answers.h"
#include "wingdi.h"

namespace winapi::comdlg {
namespace {

static_assert(sizeof(PRINTDLGW) == 120, "the 64-bit layout");

HGLOBAL movable_block(const void* bytes, size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!block) return nullptr;
  std::memcpy(GlobalLock(block), bytes, size);
  GlobalUnlock(block);
  return block;
}

// DEVNAMES followed by the driver, device and port names, offsets in characters.
HGLOBAL names_of(const print::printer& p, bool is_default) {
  static const std::u16string driver = u"winspool", port = u"PDF:";
  std::u16string text = driver + u'\0' + p.name + u'\0' + port + u'\0';
  constexpr WORD head = sizeof(DEVNAMES) / sizeof(char16_t);
  DEVNAMES names{head, WORD(head + driver.size() + 1), WORD(head + driver.size() + p.name.size() + 2),
                 WORD(is_default ? DN_DEFAULTPRN : 0)};
  std::vector<BYTE> bytes(sizeof(names) + text.size() * sizeof(char16_t));
  std::memcpy(bytes.data(), &names, sizeof(names));
  std::memcpy(bytes.data() + sizeof(names), text.data(), text.size() * sizeof(char16_t));
  return movable_block(bytes.data(), bytes.size());
}

BOOL dialog_failure(DWORD error) {
  set_dialog_error(error);
  return FALSE;
}

// The printer the dialog ends with: none and the error set when it is cancelled or fails.
std::optional<print::printer> chosen_printer(const PRINTDLGW& pd) {
  if (pd.Flags & PD_RETURNDEFAULT) {
    if (pd.hDevMode || pd.hDevNames) return dialog_failure(PDERR_RETDEFFAILURE), std::nullopt;
    std::optional<print::printer> p = print::default_printer();
    if (!p) dialog_failure(PDERR_NODEFAULTPRN);
    return p;
  }
  std::optional<std::u16string> answer = print::ask_printer({pd.hwndOwner, pd.Flags});
  if (!answer) return std::nullopt;
  if (answer->empty()) return dialog_failure(PDERR_NODEFAULTPRN), std::nullopt;
  std::optional<print::printer> p = print::find_printer(*answer);
  if (!p) dialog_failure(PDERR_PRINTERNOTFOUND);
  return p;
}

}  // namespace
}  // namespace winapi::comdlg

BOOL PrintDlgW(LPPRINTDLGW pd) {
  using namespace winapi::comdlg;
  if (!pd || pd->lStructSize != sizeof(PRINTDLGW)) return dialog_failure(CDERR_STRUCTSIZE);
  set_dialog_error(0);
  std::optional<winapi::print::printer> p = chosen_printer(*pd);
  if (!p) return FALSE;
  std::vector<BYTE> mode = winapi::print::devmode_of(*p);
  std::optional<winapi::print::printer> fallback = winapi::print::default_printer();
  HGLOBAL mode_block = movable_block(mode.data(), mode.size());
  HGLOBAL names_block = names_of(*p, fallback && fallback->name == p->name);
  if (!mode_block || !names_block) {
    GlobalFree(mode_block), GlobalFree(names_block);
    return dialog_failure(CDERR_INITIALIZATION);
  }
  if (pd->hDevMode) GlobalFree(pd->hDevMode);
  if (pd->hDevNames) GlobalFree(pd->hDevNames);
  pd->hDevMode = mode_block, pd->hDevNames = names_block;
  pd->hDC = nullptr;
  if (pd->Flags & (PD_RETURNDC | PD_RETURNIC))
    pd->hDC = CreateDCW(nullptr, p->name.c_str(), nullptr, reinterpret_cast<const DEVMODEW*>(mode.data()));
  return TRUE;
}
