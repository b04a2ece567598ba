// Icons are keyed by the list of theme names they are looked up with, in the order the desktop
// names them; their pictures are made per size on first use, from the themes or, when no theme
// has them, the built-in document.
#include "shell/file_icons.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/text.h"
#include "cursors/icon_image.h"
#include "fileapi.h"
#include "shell/generic_icon.h"
#include "shell/icon_theme.h"
#include "shell/mime_globs.h"

namespace winapi {
namespace {

struct icon_entry {
  std::vector<std::string> names;
  std::map<int, std::unique_ptr<icon_image>> pictures;
};

// The names the desktop gives a file of no known type.
const std::vector<std::string> generic_names{"application-octet-stream", "application-x-generic"};

struct file_icon_table {
  file_icon_table() : entries(1) { entries[0].names = generic_names; }  // 0: the generic document
  std::mutex lock;
  std::vector<icon_entry> entries;
};

file_icon_table& file_icons() {
  static file_icon_table t;
  return t;
}

std::vector<std::string> icon_names(std::u16string_view path, DWORD attributes) {
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return {"inode-directory", "folder"};
  if (attributes & FILE_ATTRIBUTE_DEVICE) return {"drive-harddisk"};
  size_t name_start = path.find_last_of(u"/\\");
  std::string name = to_utf8(path.substr(name_start == std::u16string_view::npos ? 0 : name_start + 1));
  std::string type = mime_type_of_name(name);
  std::vector<std::string> names = type.empty() ? std::vector<std::string>() : icon_names_of_type(type);
  return names.empty() ? generic_names : names;
}

}  // namespace

int file_icon_index(std::u16string_view path, DWORD attributes) {
  std::vector<std::string> names = icon_names(path, attributes);
  file_icon_table& t = file_icons();
  std::lock_guard<std::mutex> guard(t.lock);
  for (size_t i = 0; i < t.entries.size(); ++i)
    if (t.entries[i].names == names) return int(i);
  t.entries.push_back({std::move(names), {}});
  return int(t.entries.size() - 1);
}

const icon_image* file_icon_picture(int index, int size) {
  file_icon_table& t = file_icons();
  std::lock_guard<std::mutex> guard(t.lock);
  if (index < 0 || size_t(index) >= t.entries.size() || size <= 0) return nullptr;
  auto& slot = t.entries[size_t(index)].pictures[size];
  if (!slot) {
    slot = std::make_unique<icon_image>();
    if (!load_theme_icon(t.entries[size_t(index)].names, size, *slot)) *slot = generic_document_icon(size);
  }
  return slot.get();
}

}  // namespace winapi
