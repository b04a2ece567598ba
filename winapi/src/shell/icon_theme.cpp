// The folders of each theme are listed once; a lookup tries the names in order, and for each
// name the size folders from the nearest size outwards.
#include "shell/icon_theme.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

#include "cursors/icon_image.h"
#include "cursors/png_pixels.h"
#include "shell/data_dirs.h"

namespace winapi {
namespace {

// Finds PNG icons by name in the installed themes. The first lookup lists the size folders into a
// static table; each lookup then sorts pointers into that table by theme and nearness to the
// wanted size, and tries file after file until one decodes. The table must not change after it is
// filled, since lookups read it without a lock and hold pointers into it.
struct theme_folder {
  int size;
  std::string path;
};

const char* const themes[] = {"Adwaita", "hicolor"};
const char* const contexts[] = {"mimetypes", "places", "devices", "legacy"};

std::vector<theme_folder> list_folders() {
  std::vector<theme_folder> folders;
  std::error_code error;
  // This nesting sets the order of the table, which the stable sort later keeps among folders of
  // equal rank. A missing theme folder only sets error and gives an empty loop.
  for (const char* theme : themes)
    for (const std::string& dir : shared_data_dirs())
      for (const auto& entry : std::filesystem::directory_iterator(dir + "/icons/" + theme, error)) {
        std::string name = entry.path().filename().string();
        int size = atoi(name.c_str());
        // Parsing stops at the x, so the name is rebuilt and compared: 48x48 passes, 48x48@2 does
        // not, and scalable already fails with size 0.
        if (size <= 0 || name != std::to_string(size) + "x" + std::to_string(size)) continue;
        for (const char* context : contexts)
          if (std::filesystem::is_directory(entry.path() / context, error))
            folders.push_back({size, (entry.path() / context).string()});
      }
  return folders;
}

const std::vector<theme_folder>& folders() {
  static std::vector<theme_folder> list;
  static std::once_flag once;
  std::call_once(once, [] { list = list_folders(); });
  return list;
}

// Themes keep their order; within a theme, nearer sizes first, larger before smaller.
std::vector<const theme_folder*> folders_by_nearness(int size) {
  std::vector<const theme_folder*> order;
  for (const theme_folder& f : folders()) order.push_back(&f);
  // True for hicolor; false sorts before true, which puts Adwaita first.
  auto theme_of = [](const theme_folder* f) { return f->path.find("/hicolor/") != std::string::npos; };
  std::stable_sort(order.begin(), order.end(), [&](const theme_folder* a, const theme_folder* b) {
    if (theme_of(a) != theme_of(b)) return theme_of(a) < theme_of(b);
    // For size 40, folders of 48 and 32 are both 8 away, and 48 comes first.
    int da = std::abs(a->size - size), db = std::abs(b->size - size);
    return da != db ? da < db : a->size > b->size;
  });
  return order;
}

bool load_png_file(const std::string& path, icon_image& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return decode_png_icon(bytes.data(), bytes.size(), out);
}

}  // namespace

bool load_theme_icon(const std::vector<std::string>& names, int size, icon_image& out) {
  std::vector<const theme_folder*> order = folders_by_nearness(size);
  // Names are the outer loop, so an earlier name at a distant size beats a later name at the exact
  // one. A file that is absent or does not decode just moves the search on.
  for (const std::string& name : names)
    for (const theme_folder* f : order)
      if (load_png_file(f->path + "/" + name + ".png", out)) return true;
  return false;
}

}  // namespace winapi
