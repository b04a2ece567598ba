// Fuzzes the joins of "@env" (home, path) over random relative parts: the first byte picks the
// folder, the rest is the part (UTF-8 made wide). The result stays absolute under the folder's
// root, keeps the folder in front while the part climbs nowhere, and is its own normal form.
#include <cstdint>
#include <cstdlib>

#include "tool/url/normalize_path.h"
#include "xdomjs/modules/env_paths.h"

using namespace tool;

static const char16_t* const folders[] = {u"/home/user/app/", u"/home/user/Documents", u"/", u"C:/Users/u/Desktop",
                                          u"/srv/My Music/"};

// A ".." between separators of either kind.
static bool climbs(wchars part) {
  for (size_t i = 0; i + 1 < part.length; ++i) {
    bool starts = i == 0 || part[i - 1] == u'/' || part[i - 1] == u'\\';
    bool ends = i + 2 == part.length || part[i + 2] == u'/' || part[i + 2] == u'\\';
    if (starts && ends && part[i] == u'.' && part[i + 1] == u'.') return true;
  }
  return false;
}

static wchars without_last_slash(wchars folder) {
  return folder.length > 1 && folder.last() == u'/' ? folder.head(folder.length - 1) : folder;
}

static void check(const ustring& joined, wchars folder, wchars part) {
  wchars root = folder.head(folder[0] == u'/' ? 1 : 3);
  if (!joined.to_slice().starts_with(root)) abort();
  if (!climbs(part) && !joined.to_slice().starts_with(without_last_slash(folder))) abort();
  if (!part.empty() && !(normalize_path(joined.to_slice()) == joined)) abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  wchars folder(folders[data[0] % (sizeof folders / sizeof folders[0])]);
  ustring part = ustring::construct_utf8(bytes(data + 1, size - 1));
  check(qjs::env::join_home(folder, part.to_slice()), folder, part.to_slice());
  check(qjs::env::join_folder(folder, part.to_slice()), folder, part.to_slice());
  return 0;
}
