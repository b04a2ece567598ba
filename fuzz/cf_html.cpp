// Fuzzes "HTML Format" text from other programs: the header reader, the choice of fragment
// (offsets, markers or the body), the sanitizing reader and the "HTML Format" text written
// again. The fragment lies within the input; the item's text has its markers where its
// offsets say; and the markup it holds, parsed again, has no script, event attribute or script
// URL.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "html/dom/document.h"
#include "html/markup/attribute_names.h"
#include "html/markup/istream.h"
#include "html/markup/name_registries.h"
#include "html/markup/tags.h"
#include "html/markup/tree_builder.h"
#include "html/view/clipboard_data.h"
#include "html/view/clipboard_html_format.h"

namespace {

bool script_url(tool::wchars v) {
  tool::string seen;
  for (char16_t c : v)
    if (c > 0x20 && c != 0x7F) seen.append(c < 0x80 ? char(c | (c >= 'A' && c <= 'Z' ? 0x20 : 0)) : '?');
  return seen.to_slice().index_of(tool::chars("javascript:")) >= 0;
}

// The markup of a fragment parsed again: nothing that runs code.
void check_clean(tool::bytes markup) {
  tool::handle<html::document> d(new html::document(u"http://fuzz/", html::tag::id_html));
  html::istream in(markup, "http://fuzz/", false);
  in.set_encoding("utf-8");
  html::parse_document(nullptr, in, d.ptr());
  tool::array<html::element*> todo;
  todo.push(d.ptr());
  while (!todo.is_empty()) {
    html::element* e = todo.pop();
    if (e->tag_id() == html::tag::id_script) abort();
    for (const html::attribute_item& a : e->attributes.items) {
      tool::string name = html::attribute_name_of(a.name);
      if (name.length() > 2 && (name[0] | 0x20) == 'o' && (name[1] | 0x20) == 'n') abort();
      if (script_url(a.value.to_slice())) abort();
    }
    for (const html::node_handle& c : e->children)
      if (c->is_element()) todo.push(static_cast<html::element*>(c.ptr()));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (html::init_name_registries(true), true);
  (void)ready;
  tool::bytes text(data, size);
  html::clipboard::cf_html_header header = html::clipboard::read_cf_html_header(text);
  tool::bytes fragment = html::clipboard::cf_html_fragment(text, header);
  if (fragment.length && (fragment.start < data || fragment.start + fragment.length > data + size)) abort();
  tool::handle<html::clipboard::html_item> item = html::clipboard::html_item::from_cf_html(text);
  if (!item) return 0;
  tool::bytes written(reinterpret_cast<const uint8_t*>(item->html.c_str()), item->html.length());
  html::clipboard::cf_html_header again = html::clipboard::read_cf_html_header(written);
  if (again.end_html != int64_t(written.length) || again.start_fragment < again.start_html ||
      again.end_fragment < again.start_fragment || again.end_fragment > again.end_html)
    abort();
  if (std::memcmp(written.start + again.start_fragment, "<!--StartFragment-->", 20) != 0) abort();
  check_clean(html::clipboard::cf_html_fragment(written, again));
  return 0;
}
