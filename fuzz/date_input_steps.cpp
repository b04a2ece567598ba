// Fuzzes the date input with random group steps (group values of every kind, group indices and
// step words beyond the ones the masked edit sends), keys, texts set as values and "today".
// Each answered step changes only the stepped group, to an integer; the input's value is always
// none or the valid date it keeps, and its caption always has three groups.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "fuzz_bytes.h"
#include "fuzz_document.h"
#include "html/behaviors/behavior_events.h"
#include "html/behaviors/builtin_behaviors.h"
#include "html/behaviors/caption_child.h"
#include "html/behaviors/ctl_factory.h"
#include "html/behaviors/date_ctl.h"
#include "html/behaviors/masked_edit.h"
#include "winapi_testing.h"

namespace {

// Two of the seven draws, 5 and 6, fall to the default, so plain integers get twice the share of
// each other kind. Every table here is indexed by a draw below its length, so the count passed to
// small() must change with the table.
tool::value fuzz_group_value(fuzz_bytes& in) {
  static const int32_t ints[] = {0, 1, 2, 12, 13, 28, 29, 31, 32, 9999, 10000, -1, INT32_MAX, INT32_MIN};
  switch (in.small(7)) {
    case 0: return tool::value();
    // The addend is 0 to 2, so the sum stays at the bottom of the range without overflowing.
    case 1: return tool::value::make_int64(INT64_MIN + int64_t(in.small(3)));
    case 2: {
      static const double doubles[] = {std::nan(""), 1e300, -1e300, 2.5, std::numeric_limits<double>::infinity()};
      return tool::value::make_float(doubles[in.small(5)]);
    }
    case 3: return tool::value::make_string(in.small(2) ? u"12" : u"x");
    case 4: return tool::value::make_bool(in.small(2) != 0);
    default: return tool::value::make_int(ints[in.small(14)]);
  }
}

// Packs a reason with the step in the high 16 bits and the group in the low 16; one draw in four
// is a raw word instead. Step -1 on group 2 gives 0xFFFF0002. Going through uint16_t and uint32_t
// keeps the sign bits out of the upper half of the int64_t.
int64_t fuzz_reason(fuzz_bytes& in) {
  if (in.small(4) == 0) return int64_t(in.word());
  // Group 3 and 0xFFFF name no group of the caption; an answer to either aborts in the caller.
  int group = in.small(5) == 0 ? 0xFFFF : in.small(4);
  int step = int(in.small(7)) - 3;
  return int64_t(uint32_t(uint16_t(int16_t(step))) << 16 | uint16_t(group));
}

std::u16string fuzz_date_text(fuzz_bytes& in) {
  static const char16_t* const texts[] = {u"2024-02-29", u"today", u"2024-13-01", u"99999999999-1-1", u"-2147483648-1-1",
                                          u"2147483647-12-31", u"2024-1-2147483648", u"0-1-1", u"9999-12-31", u""};
  return texts[in.small(10)];
}

// Runs after every step. An undefined value passes without a look at the kept date, but the
// caption must exist and show three groups in either case.
void check(html::view* v, html::element* e, html::behavior::date_ctl& c) {
  tool::value value;
  c.get_value(v, e, value);
  if (!value.is_undefined()) {
    if (value.type() != tool::value::t_date || !c.date.is_valid()) abort();
    // The value is the instant with the zone offset taken off, so adding the offset back gives the
    // local day that the kept year, month and day describe.
    tool::date_time t{int64_t(value.get_int()) + c.date.zone_offset, 0};
    tool::date_time::parts p = t.to_parts();
    if (p.year != c.date.year || p.month != c.date.month || p.day != c.date.day) abort();
  }
  html::element* caption = html::behavior::caption_of(v, e);
  if (!caption) abort();
  tool::value shown;
  v->get_element_value(caption, shown);
  if (!shown.is_array() || shown.array_items().length != 3) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (winapi_testing::use_manual_clock(true), html::register_builtin_behaviors(), true);
  (void)ready;
  fuzz_bytes in{data, std::min<size_t>(size, 4096)};
  static const char* const langs[] = {"en-US", "en-GB", "ja-JP", "ar-SA"};
  // The two separator bytes need the explicit length, since a plain literal would end at the zero
  // byte. The text after them is the style rule that makes the caption a masked edit.
  std::string markup = std::string("<html><body><div id=d lang=") + langs[in.small(4)] +
                       " value=2024-01-31></div></body></html>" + std::string("\x00\x01", 2) +
                       "div > caption { behavior: masked-edit; white-space: pre; display: inline-block }";
  fuzz_document page(reinterpret_cast<const uint8_t*>(markup.data()), markup.size());
  fuzz_document_view* v = page.view.ptr();
  v->current_document = page.doc;
  html::element* e = page.doc->find_by_id(tool::wchars(u"d"));
  if (!e) abort();
  e->attach_behavior_by_name(v, html::create_behavior(v, e, tool::chars("date")));
  auto* c = dynamic_cast<html::behavior::date_ctl*>(e->behaviors.ptr());
  if (!c) abort();
  page.doc->layout_as_root(v, {400, 300});
  v->set_focus(e, 0, true);
  // The caption is looked up afresh in each round, so no pointer to it is held across a step.
  for (int step = 0; step < 100 && in.more(); ++step) {
    html::element* caption = html::behavior::caption_of(v, e);
    if (!caption) abort();
    switch (in.small(5)) {
      case 0:
      case 1: {
        tool::value payload = tool::value::make_array(0);
        // One draw in six makes an array of 0 to 4 groups; an answer to any count but three aborts
        // below.
        int count = in.small(6) == 0 ? in.small(5) : 3;
        for (int i = 0; i < count; ++i) payload.push(fuzz_group_value(in));
        int64_t reason = fuzz_reason(in);
        tool::value answer;
        // A refused step only leaves the switch: the caption is not set, but the update and check
        // below still run.
        if (!html::behavior::send_behavior_event(v, caption, 20, reason, nullptr, payload, &answer)) break;
        // Only the stepped group changes, to an integer.
        size_t group = size_t(uint32_t(reason) & 0xFFFF);
        // The group is unsigned, so one comparison rejects everything above 2.
        if (count != 3 || group > 2 || !answer.is_array() || answer.array_items().length != 3) abort();
        for (size_t i = 0; i < 3; ++i) {
          const tool::value& was = payload.array_items()[i];
          const tool::value& now = answer.array_items()[i];
          bool kept = was.type() == now.type() && (was.is_undefined() || was.get_int() == now.get_int());
          // For group 1, entries 0 and 2 must keep their type and number, while entry 1 must be an
          // integer even if it was undefined or a string.
          if (i == group ? now.type() != tool::value::t_int : !kept) abort();
        }
        // Storing the answer makes the check below read the caption as the step left it.
        v->set_element_value(caption, answer);
        break;
      }
      case 2: {
        static const uint32_t keys[] = {262, 263, 264, 265, 268, 269, 257, 256, '3', '0'};
        uint32_t key = keys[in.small(10)];
        // Characters go as a single event of kind 2, the other keys as a pair of kinds 0 and 1.
        if (key == '3' || key == '0') {
          v->on_key(2, key, 0, -1);
        } else {
          v->on_key(0, key, in.small(3) == 0 ? 1 : 0, -1);
          v->on_key(1, key, 0, -1);
        }
        break;
      }
      case 3: {
        std::u16string text = fuzz_date_text(in);
        v->set_element_value(e, tool::value::make_string(tool::wchars(text.data(), text.size())));
        break;
      }
      default: {
        tool::value result;
        v->call_behavior_method_by_name(e, tool::chars(in.small(2) ? "today" : "showPopup"), {}, result);
      }
    }
    // Posted work and the update run first, so the check sees the state they leave.
    v->drain_posted(false);
    v->update(false);
    check(v, e, *c);
  }
  // A "showPopup" step may leave a popup open, so popups are closed while the view still has its
  // document.
  v->close_all_popups();
  v->current_document.reset();
  return 0;
}
