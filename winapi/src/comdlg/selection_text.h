// What the open and save dialogs write into the caller's file buffer.
#pragma once

#include <string>
#include <vector>

namespace winapi::comdlg {

struct selection_text {
  // The characters with every NUL the buffer takes, the last one included; empty when the
  // paths cannot be given in this form (a multiple selection of several folders, or of names
  // without one).
  std::u16string text;
  size_t name_offset = 0;       // of the (first) file name
  size_t extension_offset = 0;  // of the extension after its '.', 0 when there is none
  std::u16string folder, spec;  // the folder, and the name or the quoted names
};

// One path alone, the default extension added to a name without one (in a multiple selection
// an empty string follows); several paths of a multiple selection as their folder and then
// their names, each ending with a NUL, and one more NUL after the last.
selection_text selection_text_of(const std::vector<std::u16string>& paths, bool multiple, const std::u16string& default_extension);

}  // namespace winapi::comdlg
