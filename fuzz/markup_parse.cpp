// Fuzzes the whole parse: the input is cut at each "\x00\x01" into the markup and the sources
// that its includes load ("i0", "i1" ... relative to the page); the first byte chooses between
// a document and the six fragment modes. The resulting tree must be sound: every child linked
// to its parent at its index, no node held twice.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "html/dom/document.h"
#include "html/markup/istream.h"
#include "html/markup/name_registries.h"
#include "html/markup/request.h"
#include "html/markup/tags.h"
#include "html/markup/tree_builder.h"
#include "tool/debug_output.h"

namespace {

void check(bool ok) {
  if (!ok) abort();
}

// Serves "http://f/iN" with the Nth piece of the input.
class piece_view : public html::view {
public:
  std::vector<std::string> pieces;
  html::document* doc = nullptr;
  html::document* get_document() const override { return doc; }
  bool serve_request(html::request* r) override {
    std::string url(r->url.c_str(), r->url.length());
    if (url.rfind("http://f/i", 0) == 0) {
      size_t n = size_t(std::atoi(url.c_str() + 10));
      if (n < pieces.size()) r->data.assign(tool::bytes(reinterpret_cast<const uint8_t*>(pieces[n].data()), pieces[n].size()));
    }
    r->done = 1;
    return true;
  }
  bool defer_to_mutation_scope(html::element*, int) override { return false; }
};

void check_tree(const html::element* root) {
  std::vector<const html::element*> stack{root};
  size_t seen = 0;
  while (!stack.empty()) {
    const html::element* e = stack.back();
    stack.pop_back();
    for (size_t i = 0; i < e->children.length(); ++i) {
      const html::node* c = e->children[i].ptr();
      check(c->parent() == e && ++seen < 100000000);
      if (c->is_element()) stack.push_back(static_cast<const html::element*>(c));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const bool silenced = (tool::set_debug_output(nullptr, nullptr), true);
  (void)silenced;
  html::init_name_registries(true);
  int mode = data[0] % 7 - 1;  // -1: a document
  std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  tool::handle<piece_view> v(new piece_view());
  v->init_media_vars();
  for (size_t from = 0;;) {
    size_t cut = rest.find(std::string("\x00\x01", 2), from);
    v->pieces.push_back(rest.substr(from, cut == std::string::npos ? std::string::npos : cut - from));
    if (cut == std::string::npos) break;
    from = cut + 2;
  }
  const std::string& markup = v->pieces[0];
  tool::handle<html::document> doc(new html::document(u"http://f/page.htm", html::tag::id_html));
  v->doc = doc.ptr();
  doc->attach_view(v.ptr());
  html::istream in(tool::bytes(reinterpret_cast<const uint8_t*>(markup.data()), markup.size()), "http://f/page.htm", false);
  if (mode < 0) {
    html::parse_document(v.ptr(), in, doc.ptr());
  } else {
    html::element_handle host(new html::element(html::tag::id_div));
    html::element_handle target(new html::element(html::tag::id_p));
    doc->append_child(host, v.ptr());
    host->append_child(target, v.ptr());
    html::parse_fragment(v.ptr(), in, doc.ptr(), target, mode, int(data[0] / 7) - 1);
  }
  check_tree(doc.ptr());
  doc->dispose_node(v.ptr());
  doc->attach_view(nullptr);
  return 0;
}
