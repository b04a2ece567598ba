// Fetching for the loading at-rules. A document without a view (the master sheet's) reads
// "trovex:" URLs from the built-in resources.
#include "html/css/sheet_fetch.h"

#include "html/css/css_parser.h"
#include "html/dom/document.h"
#include "tool/codecs/builtin_archive.h"
#include "tool/url/url.h"

namespace html {

namespace {

constexpr tool::chars builtin_scheme("trovex:");

bool read_builtin(const tool::string& url, tool::array<uint8_t>& data) {
  if (!url.to_slice().starts_with(builtin_scheme)) return false;
  tool::ustring name = tool::ustring::construct_utf8(
      tool::bytes(reinterpret_cast<const uint8_t*>(url.c_str()) + builtin_scheme.length, url.length() - builtin_scheme.length));
  tool::bytes found = tool::builtin_resource(name);
  data = tool::array<uint8_t>(found);
  return !data.is_empty();
}

}  // namespace

tool::string css_resolve_url(const tool::string& base, const tool::string& reference) {
  return tool::url::resolve(base.to_slice(), reference.to_slice());
}

bool fetch_style_sheet(document* d, const tool::string& url, const tool::string&, tool::wchars,
                       tool::array<uint8_t>& data) {
  view* v = d ? d->get_document_view() : nullptr;
  if (!v) return read_builtin(url, data);
  return false;
}

void fetch_font(css_parser&, const font_face&) {}

}  // namespace html
