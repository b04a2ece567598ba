// Fuzzes fragments put into a live document through the view: the first byte picks wide text
// (insert_html_text) or bytes in one of the fragment modes; then a key event is routed to the
// last element of the result and a visibility notification posted and drained, so that event
// routing runs over whatever tree the input made.
#include <cstdint>

#include "html/dom/document.h"
#include "html/dom/element_walker.h"
#include "html/markup/name_registries.h"
#include "html/markup/tags.h"
#include "html/view/dispatch.h"
#include "html/view/event_key.h"
#include "html/view/view.h"

namespace {

class fragment_view : public html::view {
public:
  tool::handle<html::document> doc;
  html::document* get_document() const override { return doc.ptr(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  html::init_name_registries(true);
  tool::handle<fragment_view> v(new fragment_view());
  v->doc = new html::document(u"http://f/page.htm", html::tag::id_html);
  v->doc->attach_view(v.ptr());
  html::element_handle body(new html::element(html::tag::id_body));
  v->doc->append_child(body, v.ptr());
  html::element_handle at(new html::element(html::tag::id_div));
  body->append_child(at, v.ptr());
  uint8_t choice = data[0];
  tool::bytes rest(data + 1, size - 1);
  if (choice & 0x80) {
    tool::ustring text;
    for (size_t i = 0; i + 1 < rest.length; i += 2) text += char16_t(rest[i] | rest[i + 1] << 8);
    v->insert_html_text(at.ptr(), text.to_slice(), "");
  } else {
    int32_t result;
    v->insert_html(at.ptr(), rest, choice % 6, "", result);
  }
  html::element* last = body.ptr();
  for (html::element* e = last; e; e = html::next_element_in_order(e, body.ptr())) last = e;
  html::dispatch_context routing(v.ptr());
  html::event_key key(last, 0);
  routing.dispatch_key_event(last, key);
  v->notify_visibility_change(last, 1);
  v->do_idle();
  v->doc->dispose_node(v.ptr());
  v->doc->attach_view(nullptr);
  return 0;
}
