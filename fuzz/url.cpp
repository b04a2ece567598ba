// Fuzzes the URL parser and the operations on its records: composing, resolving against a
// fixed base (and the input as a base), dot-segment removal, percent-encoding and the
// conversions to and from file paths. Checks that the component and path encodings invert,
// that normalised paths keep no dot segments, that a reference naming its own host keeps it,
// and that no file path made from a file or home URL holds a zero.
#include <cstdint>
#include <cstdlib>

#include "tool/url/url.h"

using namespace tool;

static void check_normalized(const url& u) {
  chars p = u.path;
  if (!p.empty() && p[0] == '/') p.prune(1);
  if (!p.empty() && p.last() == '/') --p.length;
  while (!p.empty()) {
    int64_t slash = p.index_of('/');
    chars segment = slash < 0 ? p : p.head(size_t(slash));
    if (segment.empty() || segment == chars(".") || segment == chars("..")) abort();
    p.prune(slash < 0 ? p.length : size_t(slash) + 1);
  }
}

template <class C>
static void check_file_path(slice<C> text, const ustring& path) {
  static const C file[] = {'f', 'i', 'l', 'e', ':', '/', '/'}, home[] = {'h', 'o', 'm', 'e', ':', '/', '/'};
  bool url_text = text.starts_with(slice<C>(file, 7)) || text.starts_with(slice<C>(home, 7));
  if (url_text && path.to_slice().contains(u'\0')) abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  chars text(reinterpret_cast<const char*>(data), size);
  url u(text);
  url reparsed(u.compose());
  u.compose(true, true);
  u.origin();
  u.path_and_query();
  u.dir();
  u.filename();
  u.extension();

  url normalized = u;
  normalized.normalize_path();
  check_normalized(normalized);

  url base("https://user:pw@host:8443/a/b/c.htm?q#f");
  url resolved = u;
  resolved.make_absolute(base);
  resolved.compose();
  if (!u.is_absolute() && u.scheme.is_empty() && u.has_authority && !(resolved.host == u.host)) abort();
  url reference("../x/./y?z#w");
  reference.make_absolute(u);
  reference.compose();
  url::resolve(chars("file:///home/u/doc.htm"), text);

  if (!(url::unescape(url::escape_component(text)).to_slice() == text)) abort();
  if (!(url::unescape(url::escape_path(text)).to_slice() == text)) abort();
  url::escape(text);
  url::unescape_w(text);

  check_file_path(text, url::to_file_path_a(text));
  ustring wide = ustring::construct_utf8(bytes(data, size));
  check_file_path(wide.to_slice(), url::to_file_path_w(wide));
  url::file_url_from_path(text);
  url::file_url_from_path(wchars(wide));

  chars target = text.head(size / 2);
  relative_path(target, text.sub(size / 2));
  return 0;
}
