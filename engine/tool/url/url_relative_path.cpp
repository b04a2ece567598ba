// One path written relative to a folder, for the script path module: the shared leading
// folders (ASCII case ignored) are dropped and every further folder of the base costs a "../".
#include "tool/url/url.h"

namespace tool {

namespace {

char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

bool is_separator(char c) { return c == '/' || c == '\\'; }

}  // namespace

int common_dir_length(chars target, chars base) {
  size_t i = 0;
  while (i < target.length && i < base.length && ascii_upper(target[i]) == ascii_upper(base[i])) ++i;
  if (i == base.length && i < target.length && target[i] == '/') return int(i);
  if (i == target.length && (i == base.length || base[i] == '/')) return int(i);
  // Stopped inside a name: back to the separator before it.
  for (size_t j = i; j-- > 1;)
    if (is_separator(target[j])) return int(j);
  return 0;
}

string relative_path(chars target, chars base) {
  int common = common_dir_length(target, base);
  if (common == 0) return string(target);
  string out;
  for (size_t i = size_t(common); i + 1 < base.length; ++i)
    if (base[i] == '/') out += chars("../");
  chars rest = target.sub(size_t(common));
  if (!rest.empty() && rest[0] == '/') rest.prune(1);
  out += rest;
  if (out.length() && out[out.length() - 1] == '/') out.set_length(out.length() - 1);
  if (out.is_empty()) out = ".";
  return out;
}

}  // namespace tool
