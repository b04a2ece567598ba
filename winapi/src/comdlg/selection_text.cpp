// The file buffer of an answered dialog, as the explorer-style dialogs fill it.
#include "comdlg/selection_text.h"

namespace winapi::comdlg {
namespace {

size_t name_start(const std::u16string& path) {
  size_t slash = path.find_last_of(u"/\\");
  return slash == std::u16string::npos ? 0 : slash + 1;
}

size_t extension_start(const std::u16string& path) {
  size_t dot = path.find_last_of(u'.');
  return dot == std::u16string::npos || dot < name_start(path) ? 0 : dot + 1;
}

// The folder without its last separator, unless that is the root's ("/", "C:\\").
std::u16string selection_folder(const std::u16string& path) {
  size_t start = name_start(path);
  if (!start) return {};
  bool root = start == 1 || (start == 3 && path[1] == u':');
  return path.substr(0, root ? start : start - 1);
}

selection_text one_path(std::u16string path, const std::u16string& default_extension) {
  if (!default_extension.empty() && !extension_start(path) && name_start(path) < path.size())
    path += u"." + default_extension;
  selection_text out;
  out.name_offset = name_start(path);
  out.extension_offset = extension_start(path);
  out.folder = selection_folder(path);
  out.spec = path.substr(out.name_offset);
  out.text = path + u'\0';
  return out;
}

}  // namespace

selection_text selection_text_of(const std::vector<std::u16string>& paths, bool multiple, const std::u16string& default_extension) {
  if (paths.empty()) return {};
  if (!multiple || paths.size() == 1) {
    selection_text out = one_path(paths.front(), default_extension);
    // A list of one path still ends with an empty string.
    if (multiple) out.text += u'\0';
    return out;
  }
  selection_text out;
  size_t start = name_start(paths.front());
  out.folder = selection_folder(paths.front());
  // Names without their folder cannot be told from the folder that starts the list.
  if (out.folder.empty()) return {};
  out.name_offset = out.folder.size() + 1;
  out.text = out.folder + u'\0';
  for (const std::u16string& path : paths) {
    size_t name = name_start(path);
    if (path.compare(0, name, paths.front(), 0, start) != 0 || name == path.size()) return {};
    out.text += path.substr(name) + u'\0';
    out.spec += (out.spec.empty() ? u"\"" : u" \"") + path.substr(name) + u"\"";
  }
  out.text += u'\0';
  return out;
}

}  // namespace winapi::comdlg
