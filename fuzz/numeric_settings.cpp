// Fuzzes the numeric inputs with random "step", "min", "max" and "value" texts (huge, NaN,
// infinite, long fractions among them) and random sequences of steps by keys, the wheel and the
// buttons, values set by script, texts typed into the caption and edit commands; the same texts
// are also read as "timezone" offsets. After each step a value the input answers is a number of
// its kind, "invalid" and "empty" are never both set, and an empty caption is "empty".
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_bytes.h"
#include "fuzz_document.h"
#include "fuzz_setting_text.h"
#include "html/behaviors/builtin_behaviors.h"
#include "html/behaviors/caption_child.h"
#include "html/behaviors/ctl_factory.h"
#include "html/behaviors/numeric.h"
#include "html/behaviors/zone_offset.h"
#include "html/markup/attribute_names.h"
#include "winapi_testing.h"

namespace {

// Builds a page with one div, makes it a number, integer or decimal control, and then drives it
// with up to 100 random actions. The attributes are set before the behavior is attached, so the
// control starts with them in place. Actions reach it through the view, through its caption or by
// direct calls, and posted work is drained before each check. The texts come from the word list
// and a small alphabet, which mix limits of the number types with text that is no number.
const char16_t* const numeric_fuzz_words[] = {
    u"1", u"0.25", u"-3", u"1e308", u"-1e308", u"NaN", u"Infinity", u"-inf", u"2147483647", u"-2147483648",
    u"9223372036854775807", u"0.0000000000000000000000000000000000000001", u"+05:30", u"abc", u"", u"18446744073709551616",
};

std::u16string numeric_fuzz_text(fuzz_bytes& in) {
  return fuzz_setting_text(in, numeric_fuzz_words, u"0123456789.-+eE: x", {4, 24, u'7', 4});
}

// The last rule runs one way: an empty caption requires is_empty to answer exactly 1, but a filled
// caption demands nothing. An undefined value passes, as the control may have no number to give.
void numeric_fuzz_check(html::view* v, html::element* e, const html::behavior::numeric_ctl& control, int kind) {
  tool::value out;
  v->get_element_value(e, out);
  if (!out.is_undefined() && !html::behavior::is_numeric(out, kind)) abort();
  if (e->has_state(html::state::invalid) && e->has_state(html::state::empty)) abort();
  html::element* caption = html::behavior::caption_of(v, e);
  if (!caption) abort();
  if (caption->get_text().is_empty() && control.is_empty(e) != 1) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The comma expression in a static runs once per process, so the behaviors are not registered
  // again for each input.
  static const bool ready = (winapi_testing::use_manual_clock(true), html::register_builtin_behaviors(), true);
  (void)ready;
  // The cap bounds the work a single long input can cause.
  fuzz_bytes in{data, std::min<size_t>(size, 4096)};
  static const char* const kinds[] = {"number", "integer", "decimal"};
  int kind_index = in.small(3);
  // The length of 2 is needed: without it the string would end at the zero byte and both separator
  // bytes would be lost.
  std::string markup = std::string("<html><body><div id=n></div></body></html>") + std::string("\x00\x01", 2) +
                       "div > caption { behavior: edit; white-space: pre; display: inline-block }";
  fuzz_document page(reinterpret_cast<const uint8_t*>(markup.data()), markup.size());
  fuzz_document_view* v = page.view.ptr();
  v->current_document = page.doc;
  html::element* e = page.doc->find_by_id(tool::wchars(u"n"));
  if (!e) abort();
  for (const char* name : {"step", "min", "max", "value"}) {
    std::u16string text = numeric_fuzz_text(in);
    // Each text goes to the offset reader, even when the draw below leaves the attribute unset.
    html::behavior::parse_zone_offset(tool::wchars(text.data(), text.size()));
    if (in.small(4)) e->set_attribute(html::attribute_id_of_cstr(name), tool::ustring(tool::wchars(text.data(), text.size())), v);
  }
  e->attach_behavior_by_name(v, html::create_behavior(v, e, tool::chars(kinds[kind_index])));
  // All three kinds must produce a numeric_ctl, so a failed cast is an error and not a skipped
  // input.
  auto* control = dynamic_cast<html::behavior::numeric_ctl*>(e->behaviors.ptr());
  if (!control) abort();
  int kind = control->number_kind();
  page.doc->layout_as_root(v, {400, 300});
  v->set_focus(e, 1, true);
  numeric_fuzz_check(v, e, *control, kind);
  for (int step = 0; step < 100 && in.more(); ++step) {
    switch (in.small(7)) {
      case 0: {
        uint32_t key = in.small(2) ? 264 : 265;
        v->on_key(0, key, 0, -1);
        v->on_key(1, key, 0, -1);
        break;
      }
      case 1: {
        std::u16string text = numeric_fuzz_text(in);
        for (char16_t c : text) v->on_key(2, c, 0, -1);
        break;
      }
      case 2: {
        // The same text is set either as the value parse_literal leaves or as a plain string, so
        // "1e308" can arrive in both forms.
        std::u16string text = numeric_fuzz_text(in);
        tool::value val;
        tool::value::parse_literal(val, tool::wchars(text.data(), text.size()));
        v->set_element_value(e, in.small(2) ? val : tool::value::make_string(tool::wchars(text.data(), text.size())));
        break;
      }
      case 3: {
        std::u16string text = numeric_fuzz_text(in);
        if (html::element* caption = html::behavior::caption_of(v, e))
          v->set_element_value(caption, tool::value::make_string(tool::wchars(text.data(), text.size())));
        // The caption was changed directly, not through the control, so the control is told to
        // judge the new text before the check.
        control->update_validity(v, e);
        break;
      }
      case 4: control->step(v, e, in.small(2), 2); break;
      case 5: v->check_and_exec_command(e, e, in.small(2) ? tool::wchars(u"edit:selectall") : tool::wchars(u"edit:delete-next"), {}); break;
      default: {
        int width = 0;
        control->get_intrinsic_width(v, e, width);
        break;
      }
    }
    // Work posted by the action runs first, so the check sees its effects too.
    v->drain_posted(false);
    numeric_fuzz_check(v, e, *control, kind);
  }
  return 0;
}
