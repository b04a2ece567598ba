// Fuzzes a whole parse whose includes are served from an archive mounted in memory. The first
// byte chooses how the archive is made: even, the rest is cut at each "\x00\x01" into the page
// and the items "i0", "i1" ... that the zip writer packs; odd, the rest is a zip archive of
// its own, whose "index.htm" is the page. The view serves the includes through its real
// sources; the tree must stay sound.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "api/engine_options.h"
#include "html/dom/document.h"
#include "html/markup/inet_client.h"
#include "html/markup/istream.h"
#include "html/markup/name_registries.h"
#include "html/markup/request.h"
#include "html/markup/tags.h"
#include "html/markup/tree_builder.h"
#include "tool/codecs/cabinet.h"
#include "tool/debug_output.h"

namespace {

void must(bool ok) {
  if (!ok) abort();
}

// Includes that leave the archive find no network.
class offline : public html::inet_client {
public:
  void send(html::pump*, html::request* r) override { r->fail(404); }
};

// A document is parsed under a mutation scope of its view, which takes the tree's change
// reports: the view absorbs them.
class archive_view : public html::view {
public:
  archive_view() { loader = new offline(); }
  html::document* doc = nullptr;
  html::document* get_document() const override { return doc; }
  bool defer_to_mutation_scope(html::element*, int) override { return false; }
};

tool::array<uint8_t> packed_pieces(const std::string& rest) {
  std::vector<std::string> pieces;
  for (size_t from = 0;;) {
    size_t cut = rest.find(std::string("\x00\x01", 2), from);
    pieces.push_back(rest.substr(from, cut == std::string::npos ? std::string::npos : cut - from));
    if (cut == std::string::npos) break;
    from = cut + 2;
  }
  size_t next = 0;
  return tool::cabinet::write_to_memory([&](tool::string& name, tool::array<uint8_t>& bytes, uint32_t& attributes) {
    if (next == pieces.size()) return false;
    name = next == 0 ? tool::string("index.htm") : tool::string(("i" + std::to_string(next - 1)).c_str());
    bytes.assign(tool::bytes(reinterpret_cast<const uint8_t*>(pieces[next].data()), pieces[next].size()));
    attributes = 0;
    ++next;
    return true;
  });
}

void check_parents(const html::element* root) {
  std::vector<const html::element*> stack{root};
  while (!stack.empty()) {
    const html::element* e = stack.back();
    stack.pop_back();
    for (size_t i = 0; i < e->children.length(); ++i) {
      const html::node* c = e->children[i].ptr();
      must(c->parent() == e);
      if (c->is_element()) stack.push_back(static_cast<const html::element*>(c));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const bool quiet = (tool::set_debug_output(nullptr, nullptr), true);
  static const bool bounded = engine_api::store_engine_option(engine_api::option::largest_response, 4);
  (void)quiet;
  (void)bounded;
  html::init_name_registries(true);
  std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  tool::array<uint8_t> zip = data[0] % 2 ? tool::array<uint8_t>(tool::bytes(data + 1, size - 1)) : packed_pieces(rest);

  tool::handle<archive_view> v(new archive_view());
  v->init_media_vars();
  tool::handle<html::request> page(new html::request("http://f/app.zip", html::request::document_data));
  page->data = zip;
  if (!v->mount_archive_data(page.ptr()) || page->real_url.is_empty()) return 0;

  tool::handle<html::document> doc(new html::document(u"http://f/app.zip/index.htm", html::tag::id_html));
  v->doc = doc.ptr();
  doc->attach_view(v.ptr());
  tool::bytes markup = page->data_bytes();
  html::istream in(markup, page->real_url, false);
  html::parse_document(v.ptr(), in, doc.ptr());
  check_parents(doc.ptr());
  doc->dispose_node(v.ptr());
  doc->attach_view(nullptr);
  v->drain_posted(true);
  return 0;
}
