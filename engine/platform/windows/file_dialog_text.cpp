// Conversions between the view's dialog texts and the forms the system dialogs take.
#include "platform/windows/file_dialog_text.h"

#include <algorithm>

namespace mswin {
namespace {

constexpr size_t name_limit = 260, folder_limit = 256;

tool::ustring backslashed(tool::wchars text) {
  tool::ustring out(text);
  out.replace_char(u'/', u'\\');
  return out;
}

// The NUL-terminated string at the start of the text, and the text after its NUL.
tool::wchars take_string(tool::wchars& text) {
  size_t end = 0;
  while (end < text.length && text[end]) ++end;
  tool::wchars s = text.head(end);
  text = text.sub(end + 1);
  return s;
}

}  // namespace

tool::array<char16_t> system_filter(tool::wchars filter) {
  tool::array<char16_t> out;
  out.append(filter);
  for (char16_t& c : out.target())
    if (c == u'|') c = u'\0';
  out.push(u'\0');
  out.push(u'\0');
  return out;
}

initial_path split_initial_path(tool::wchars path) {
  int64_t slash = path.last_index_of(u'\\');
  if (slash < 0) {
    tool::wchars whole = path.head(name_limit);
    return {tool::ustring(whole), tool::ustring(whole)};
  }
  size_t at = size_t(slash) + 1;
  return {tool::ustring(path.head(std::min(at, folder_limit))), tool::ustring(path.sub(at).head(name_limit))};
}

tool::array<tool::ustring> chosen_paths(tool::wchars buffer, bool multiple) {
  tool::array<tool::ustring> paths;
  tool::wchars first = take_string(buffer);
  if (first.empty()) return paths;
  if (!multiple || buffer.empty() || !buffer[0]) {
    paths.push(backslashed(first));
    return paths;
  }
  tool::ustring folder = backslashed(first);
  if (folder.to_slice().last() != u'\\') folder += u'\\';
  for (tool::wchars name = take_string(buffer); !name.empty(); name = take_string(buffer)) {
    tool::ustring path = folder;
    path += backslashed(name).to_slice();
    paths.push(path);
  }
  return paths;
}

}  // namespace mswin
