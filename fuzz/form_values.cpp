// Fuzzes the form's value maps: random maps (names of the form's fields and others, quoted and
// empty ones, items of every kind, maps nested in maps) applied to a form of text fields,
// radios, check boxes, a select, a text area, a button and named groups, assigned as its value
// and reset to; the form's value collected after each. Applying never adds or removes an
// element, and the value is always undefined or a map.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_bytes.h"
#include "fuzz_document.h"
#include "html/behaviors/builtin_behaviors.h"
#include "html/behaviors/form_ctl.h"
#include "html/dom/element_walker.h"
#include "tool/value/value_items.h"

namespace {

// The first ten names occur in the markup below, "a" and "r" on several elements and "addr" and
// "inner" on containers. The last four name nothing there, and the quote and brackets test names
// that are awkward to look up.
const char16_t* const form_names[] = {u"a", u"r", u"c", u"pick", u"notes", u"go", u"addr", u"city",
                                      u"inner", u"deep", u"", u"a'", u"[x]", u"nothing"};

// Declared ahead because maps hold values and values can be maps.
tool::value random_value(fuzz_bytes& in, int depth);

tool::value random_map(fuzz_bytes& in, int depth) {
  tool::value m = tool::value::make_map();
  // A name may be drawn twice, so the map can end up with fewer items than n.
  for (int n = in.small(6); n > 0 && in.more(); --n)
    tool::set_item(m, tool::value::make_string(tool::wchars(form_names[in.small(std::size(form_names))])),
                   random_value(in, depth + 1));
  return m;
}

tool::value random_value(fuzz_bytes& in, int depth) {
  static const char16_t* const texts[] = {u"x", u"y", u"1", u"on", u"", u"two", u"B"};
  // From depth 3 on, only the scalar cases 0 to 6 can be drawn, which ends the recursion: a map
  // made at depth 0 holds values of depth 1, and those of depth 3 can be neither lists nor maps.
  switch (in.small(depth < 3 ? 9 : 7)) {
    case 0: return tool::value();
    case 1: return tool::value::make_null();
    case 2: return tool::value::make_bool(in.small(2));
    case 3: return tool::value::make_int(int32_t(in.word()));
    case 4: return tool::value::make_string(tool::wchars(texts[in.small(std::size(texts))]));
    case 5: {
      char16_t raw[8];
      size_t n = size_t(in.small(8));
      for (size_t i = 0; i < n; ++i) raw[i] = char16_t(in.half());
      // The units are arbitrary, so NULs and lone surrogates occur; the length is passed because
      // raw has no terminator. One draw in four marks the string with file_units.
      return tool::value::make_string(tool::wchars(raw, n), in.small(4) == 0 ? html::behavior::form_ctl::file_units : 0);
    }
    case 6: return tool::value::make_float(double(int32_t(in.word())) / 7);
    case 7: {
      tool::value list;
      for (int n = in.small(4); n > 0; --n) list.push(random_value(in, depth + 1));
      return list;
    }
    default: return random_map(in, depth);
  }
}

// Counts descendants at every level, without e itself, so fields inside the named groups count
// too.
int elements_under(html::element* e) {
  int n = 0;
  for (html::element* x = e->get_first_element_child(); x; x = html::next_element_in_order(x, e)) ++n;
  return n;
}

void check_value(html::view* v, html::element* form) {
  tool::value out;
  v->get_element_value(form, out);
  if (!out.is_undefined() && !out.is_map()) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The static runs the registration once per process, not once per input.
  static const bool ready = html::register_builtin_behaviors();
  (void)ready;
  fuzz_bytes in{data, std::min<size_t>(size, 4096)};
  std::string markup =
      "<html><body><form id=f><input name=a value=1><input type=radio name=r value=x checked>"
      "<input type=radio name=r value=y><input type=checkbox name=c value=on>"
      "<select name=pick><option>A</option><option>B</option></select><textarea name=notes>n</textarea>"
      "<button name=go type=submit>Go</button><div name=addr><input name=city value=Oslo>"
      "<p name=inner><input name=deep value=d><input type=radio name=r value=z></p></div>"
      "<input name=a value=second></form></body></html>";
  fuzz_document page(reinterpret_cast<const uint8_t*>(markup.data()), markup.size());
  fuzz_document_view* v = page.view.ptr();
  v->current_document = page.doc;
  v->client_size = {400, 300};
  page.doc->layout_as_root(v, v->client_size);
  html::element_handle form(page.doc->find_by_id(tool::wchars(u"f")));
  // A missing form, a missing behavior and one of another type all end as a null control, so one
  // test covers them.
  html::ctl* found = form ? form->find_behavior("form") : nullptr;
  auto* control = dynamic_cast<html::behavior::form_ctl*>(found);
  if (!control) abort();
  int elements = elements_under(form.ptr());
  // Steps share one form, so each starts from the state the last one left.
  for (int step = 0; step < 32 && in.more(); ++step) {
    // About one step in eight passes a value of any kind, which need not be a map.
    tool::value values = in.small(8) == 0 ? random_value(in, 0) : random_map(in, 0);
    switch (in.small(3)) {
      case 0: control->apply_values(v, form.ptr(), values); break;
      case 1: v->set_element_value(form.ptr(), values); break;
      default: control->reset(v, form.ptr(), form.ptr()); break;
    }
    if (elements_under(form.ptr()) != elements) abort();
    check_value(v, form.ptr());
  }
  // Drops the view's hold on the document before page is destroyed.
  v->current_document.reset();
  return 0;
}
