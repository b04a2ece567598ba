// Fuzzes the path normalisation over any text (UTF-8 made wide): an absolute path keeps its root
// ("/" or a drive's "C:/") and a relative one does not gain one, nothing "." is left, a ".." is
// left only at the front of a relative path, and normalising again changes nothing.
#include <cstdint>
#include <cstdlib>

#include "tool/text/ascii.h"
#include "tool/url/normalize_path.h"

using namespace tool;

static size_t root_of(wchars p) {
  if (!p.empty() && p[0] == u'/') return 1;
  if (p.length >= 3 && ascii::is_letter(p[0]) && p[1] == u':' && p[2] == u'/') return 3;
  return 0;
}

// The segments of the normal form: no ".", and ".." only before every other segment.
static void check_segments(wchars p, bool absolute) {
  if (!p.empty() && p.last() == u'/') --p.length;
  bool past_climbs = absolute;
  for (;;) {
    int64_t slash = p.index_of(u'/');
    wchars segment = slash < 0 ? p : p.head(size_t(slash));
    if (segment == wchars(u".")) abort();
    if (segment == wchars(u"..")) {
      if (past_climbs) abort();
    } else {
      past_climbs = true;
    }
    if (slash < 0) break;
    p.prune(size_t(slash) + 1);
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ustring path = ustring::construct_utf8(bytes(data, size));
  ustring normal = normalize_path(path);
  size_t root = root_of(path);
  if (root && !normal.to_slice().starts_with(path.to_slice().head(root))) abort();
  if (!root && !normal.is_empty() && normal[0] == u'/') abort();
  check_segments(normal.to_slice().sub(root_of(normal)), root_of(normal) > 0);
  if (!(normalize_path(normal) == normal)) abort();
  return 0;
}
