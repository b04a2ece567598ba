// Fuzzes a whole sheet with the sheets it imports: the input is cut at each "\x00\x01" into
// the sheet of a STYLE element and the files "s1.css", "s2.css" ... of an archive mounted in
// memory under the page's folder, which the view serves (fonts included). Every at-rule is
// read, @media and @if preludes are compiled and evaluated; then the rules are matched, the
// media re-checked and the element's rules removed again.
#include <cstdint>
#include <string>

#include "html/css/style_bag.h"
#include "html/css/style_def.h"
#include "html/dom/document.h"
#include "html/dom/document_context.h"
#include "html/markup/name_registries.h"
#include "html/markup/request.h"
#include "html/markup/tags.h"
#include "html/style/matched_styles.h"
#include "html/view/view.h"
#include "tool/codecs/cabinet.h"
#include "tool/debug_output.h"

namespace {

// Serves the URLs below the document's mounts and completes each request at once.
class mount_view : public html::view {
public:
  html::document* doc = nullptr;
  html::document* get_document() const override { return doc; }
  bool serve_request(html::request* r) override {
    tool::array<uint8_t> found;
    if (doc->find_mounted(r->url.to_slice(), found)) r->data = std::move(found);
    r->done = 1;
    on_request_complete(r);
    return true;
  }
  bool defer_to_mutation_scope(html::element*, int) override { return false; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool silenced = (tool::set_debug_output(nullptr, nullptr), true);
  (void)silenced;
  html::init_name_registries(true);
  std::string input(reinterpret_cast<const char*>(data), size);
  tool::handle<tool::cabinet> archive(new tool::cabinet());
  std::string sheet;
  for (size_t from = 0, n = 0;; ++n) {
    size_t cut = input.find(std::string("\x00\x01", 2), from);
    std::string piece = input.substr(from, cut == std::string::npos ? std::string::npos : cut - from);
    if (n == 0) {
      sheet = piece;
    } else {
      tool::array<uint8_t> bytes;
      bytes.append(tool::bytes(reinterpret_cast<const uint8_t*>(piece.data()), piece.size()));
      archive->add_item(tool::string(("s" + std::to_string(n) + ".css").c_str()), std::move(bytes), 0, false);
    }
    if (cut == std::string::npos) break;
    from = cut + 2;
  }
  tool::handle<mount_view> v(new mount_view());
  v->init_media_vars();
  tool::handle<html::document> doc(new html::document(u"this://app/page.htm", html::tag::id_html));
  v->doc = doc.ptr();
  doc->attach_view(v.ptr());
  doc->add_mount(tool::string("this://app/"), archive);
  html::element_handle style(new html::element(html::tag::id_style));
  html::element_handle p(new html::element(html::tag::id_p));
  doc->append_child(style, nullptr);
  doc->append_child(p, nullptr);
  tool::ustring text = tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(sheet.data()), sheet.size()));
  doc->add_style_block(style.ptr(), text);

  html::style_bag& bag = doc->get_style_bag();
  html::matched_styles out;
  bag.collect_matching(p.ptr(), nullptr, out, 0);
  bag.collect_matching(doc.ptr(), nullptr, out, 0);
  v->set_media_vars_text(u"print", true, false);
  bag.media_changed(html::document_context(p.ptr()));
  bag.remove_rules_of(style.ptr());
  doc->attach_view(nullptr);
  return 0;
}
