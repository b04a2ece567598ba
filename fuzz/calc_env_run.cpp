// Fuzzes calc() and CSS script run for an element in a document: names, attributes, states, size
// functions and host calls, under the machine's limits and the document's re-entry guard.
#include <cstdint>

#include "html/css/calc_env.h"
#include "html/css/pixels.h"
#include "html/dom/document.h"
#include "html/markup/attribute_names.h"
#include "html/markup/name_registries.h"
#include "html/markup/tags.h"
#include "html/view/view.h"
#include "tool/debug_output.h"
#include "tool/eval/compiler.h"
#include "tool/eval/conduit.h"
#include "tool/eval/errors.h"

namespace {

void quiet(void*, unsigned, unsigned, const char16_t*, unsigned) {}

struct calc_world {
  tool::handle<html::view> view{new html::view};
  tool::handle<html::document> doc;
  tool::handle<html::element> e{new html::element(html::tag::id_div)};
  calc_world() {
    html::init_name_registries(true);
    doc = new html::document(tool::wchars(u"http://example.com/fuzz.htm"), html::tag::id_html);
    doc->attach_view(view.ptr());
    doc->append_child(e.ptr(), view.ptr());
    e->attributes.set(html::attribute_id_of_cstr("count"), u"42");
    e->attributes.set(html::attribute_id_of_cstr("gap"), u"1.5em");
    e->extras().css_variables.set(html::attribute_id_of_cstr("v"), tool::value::make_int(3));
  }
};

calc_world& world() {
  static calc_world* w = new calc_world;
  return *w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  tool::set_debug_output(quiet, nullptr);
  calc_world& w = world();
  tool::ustring text = tool::ustring::construct_utf8(tool::bytes(data + 1, size - 1));
  tool::handle<tool::eval::conduit> program(new tool::eval::conduit("fuzz.css"));
  tool::eval::compiler c(*program, "fuzz.css", 0, nullptr);
  try {
    c.compile_statements(text.to_slice());
  } catch (const tool::eval::parse_error&) {
  }
  html::pixels p(w.view.ptr(), w.e.ptr());
  w.e->make_calc_env(w.view.ptr(), program.ptr(), p, data[0] & 1);
  // The same program held by a length, converted along both axes.
  html::length l;
  if (l.from_value(tool::value::make_functor(program.ptr()), html::length::mode_number)) {
    p.value = l;
    p.width();
    p.height();
  }
  return 0;
}
