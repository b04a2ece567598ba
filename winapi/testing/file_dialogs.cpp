// The testing API of file and folder dialogs: the requests recorded and the scripted answers.
#include "comdlg/dialog_requests.h"
#include "winapi_testing.h"

namespace winapi_testing {

std::vector<file_dialog> file_dialogs() {
  static constexpr const char* kinds[] = {"open", "save", "folder", "browse"};
  std::vector<file_dialog> out;
  for (const auto& d : winapi::comdlg::shown_dialogs())
    out.push_back({d.owner, kinds[int(d.kind)], d.flags, d.title, d.filters, d.folder, d.file_name, d.extension});
  return out;
}

void clear_file_dialogs() { winapi::comdlg::clear_dialogs(); }
void script_file_dialog_answer(std::vector<std::u16string> paths) { winapi::comdlg::script_answer(std::move(paths)); }

}  // namespace winapi_testing
