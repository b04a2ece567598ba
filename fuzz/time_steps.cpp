// Fuzzes the time input with random step requests (group values of any type and count, any
// reason word) sent from its caption, Up, Down, Home, End and arrow keys, the plus and minus
// buttons and values set by script, in a 24-hour, a 12-hour and a designator-first locale, with
// and without seconds. A handled request leaves undefined or the layout's group values of a time
// of day; for group values of a time of day the answer is the step worked out in seconds of the
// day; and the control's time is always empty or a time of day.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_bytes.h"
#include "fuzz_document.h"
#include "html/behaviors/behavior_events.h"
#include "html/behaviors/builtin_behaviors.h"
#include "html/behaviors/caption_child.h"
#include "html/behaviors/ctl_factory.h"
#include "html/behaviors/time_ctl.h"
#include "html/markup/attribute_names.h"
#include "winapi_testing.h"

namespace {

using html::behavior::clock_time;
using html::behavior::time_ctl;
using html::behavior::time_layout;

// Has to be the code the control answers to: an unhandled request makes check_answer return at
// once, and the step arithmetic would go untested.
constexpr int step_request_code = 20;

// The listed numbers sit on and just past the limits of hours and minutes, then at the ends of the
// 32-bit and 64-bit ranges. Two of the six cases fall to the default, 0 to 63, so that many items
// are plausible fields.
tool::value time_fuzz_item(fuzz_bytes& in, const time_layout& layout) {
  static const int64_t numbers[] = {0, 1, 11, 12, 13, 23, 24, 59, 60, -1, 99, INT32_MAX, INT32_MIN, INT64_MIN, INT64_MAX};
  switch (in.small(6)) {
    case 0: return tool::value();
    case 1: return tool::value::make_string(in.small(2) ? layout.format.am : layout.format.pm);
    case 2: return tool::value::make_string(in.small(2) ? u"x" : u"");
    case 3: return tool::value::make_int64(numbers[in.small(15)]);
    default: return tool::value::make_int(int32_t(in.byte() % 64));
  }
}

// About one draw in eight is no array at all. Of the others, three in four have the layout's own
// number of groups, without which exact_time turns the values down before looking at any item.
tool::value time_fuzz_values(fuzz_bytes& in, const time_layout& layout) {
  if (in.small(8) == 0) return in.small(2) ? tool::value() : tool::value::make_string(u"12:00");
  size_t count = in.small(4) ? layout.group_count() : size_t(in.small(6));
  tool::value values = tool::value::make_array(0);
  for (size_t i = 0; i < count; ++i) values.push(time_fuzz_item(in, layout));
  return values;
}

// The time the values name when each is in range for the layout; false otherwise.
bool exact_time(const time_layout& layout, const tool::value& values, clock_time& t) {
  // The strict reader that the checks rest on. It writes t before it has looked at the designator,
  // so t means something only after a return of true.
  if (!values.is_array() || values.array_items().length != layout.group_count()) return false;
  tool::slice<tool::value> items = values.array_items();
  size_t first = layout.designator_before() ? 1 : 0;
  int32_t fields[3] = {0, 0, 0};
  for (size_t i = 0; i < (layout.seconds ? 3u : 2u); ++i) {
    const tool::value& item = items[first + i];
    if (item.type() != tool::value::t_int && item.type() != tool::value::t_int64) return false;
    // Narrowing and comparing back refuses 64-bit values that do not fit: 4294967297 would
    // otherwise pass as 1.
    fields[i] = int32_t(item.get_int());
    if (item.get_int() != fields[i]) return false;
  }
  bool h24 = layout.format.hours_24;
  // The cast turns a negative number into a huge one, so one comparison covers both ends. On a
  // 12-hour clock the hour runs from 1 to 12 and 0 is refused.
  if (h24 ? uint32_t(fields[0]) > 23 : fields[0] < 1 || fields[0] > 12) return false;
  if (uint32_t(fields[1]) > 59 || uint32_t(fields[2]) > 59) return false;
  t = clock_time{fields[0], fields[1], fields[2], 0};
  if (h24) return true;
  const tool::value& marker = layout.designator_before() ? items[0] : items.last();
  tool::wchars am(layout.format.am), pm(layout.format.pm);
  if (!marker.is_string() || (marker.get_chars() != am && marker.get_chars() != pm)) return false;
  // Twelve counts as 0 before the afternoon is added: 12 am gives 0, 12 pm gives 12 and 7 pm gives
  // 19. If both designators had the same text, it would be read as am.
  if (t.hour == 12) t.hour = 0;
  if (marker.get_chars() == pm && marker.get_chars() != am) t.hour += 12;
  return true;
}

// The expected time after the step, worked out in seconds of the day.
bool expected_step(const time_layout& layout, const clock_time& t, uint32_t request, clock_time& out) {
  // The low 16 bits are the group's index and the high 16 the signed step: 0xFFFF0001 is step -1
  // on group 1. With the designator first, group 1 is the hour.
  int index = int(request & 0xFFFF), step = int16_t(uint16_t(request >> 16));
  int first = layout.designator_before() ? 1 : 0;
  int field = index - first;
  // The designator and groups past the end have no expected time. For them check_answer aborts if
  // the request was handled with a valid time.
  if (field < 0 || field > (layout.seconds ? 2 : 1)) return false;
  int32_t* parts[] = {&out.hour, &out.minute, &out.second};
  static const int32_t units[] = {3600, 60, 1};
  out = t;
  // Steps of 2 either way jump to the field's lowest or highest value and leave the other fields
  // alone. The hour's highest is 23 on a 12-hour clock too, which is 11 pm.
  if (step == -2 || step == 2) {
    *parts[field] = step == -2 ? 0 : field == 0 ? 23 : 59;
    return true;
  }
  // Any other step, 0 included, must leave the time as it was.
  if (step != -1 && step != 1) return true;
  // Working in seconds carries into the larger fields and wraps at midnight. The remainder of a
  // negative number is negative, so a day is added and the remainder taken again: 00:00:30 less a
  // minute is -30, then 86370, which is 23:59:30.
  int32_t day = ((t.hour * 3600 + t.minute * 60 + t.second + step * units[field]) % 86400 + 86400) % 86400;
  out = clock_time{day / 3600, day / 60 % 60, day % 60, 0};
  return true;
}

void check_answer(const time_layout& layout, const tool::value& sent, uint32_t request, bool handled,
                  const tool::value& answer) {
  // An unhandled request promises nothing about its answer. When the values sent were no valid
  // time, a handled one is held only to the form of its answer, not to a particular time.
  if (!handled) return;
  clock_time read;
  if (!answer.is_undefined() && !exact_time(layout, answer, read)) abort();
  clock_time from, expected;
  if (!exact_time(layout, sent, from)) return;
  if (!expected_step(layout, from, request, expected)) abort();
  if (answer.is_undefined() || read.hour != expected.hour || read.minute != expected.minute ||
      (layout.seconds && read.second != expected.second))
    abort();
}

// What the caption shows as a time of day is the control's time.
void check_control(html::view* v, const time_layout& layout, const time_ctl& c, html::element* caption) {
  tool::value shown;
  clock_time read;
  // A caption that does not read as a full time, such as one with an empty group, is passed over.
  if (!v->get_element_value(caption, shown) || !exact_time(layout, shown, read)) return;
  const clock_time& t = c.time;
  if (t.hour != read.hour || t.minute != read.minute || (layout.seconds && t.second != read.second)) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Runs once per process, with the clock switched before the behaviors are registered.
  static const bool ready = (winapi_testing::use_manual_clock(true), html::register_builtin_behaviors(), true);
  (void)ready;
  fuzz_bytes in{data, std::min<size_t>(size, 4096)};
  static const char* const langs[] = {"en-GB", "en-US", "ko-KR"};
  // The two-byte string is given its length because it starts with a zero byte, at which a plain
  // literal would end.
  std::string markup = std::string("<html><body><div id=t lang=") + langs[in.small(3)] + (in.small(2) ? " no-seconds" : "") +
                       "></div></body></html>" + std::string("\x00\x01", 2) +
                       "div > caption { behavior: masked-edit; white-space: pre; display: inline-block }"
                       "div > button { behavior: button; display: inline-block }";
  fuzz_document page(reinterpret_cast<const uint8_t*>(markup.data()), markup.size());
  fuzz_document_view* v = page.view.ptr();
  v->current_document = page.doc;
  v->client_size = {400, 100};
  page.doc->layout_as_root(v, v->client_size);
  html::element* e = page.doc->find_by_id(tool::wchars(u"t"));
  if (!e) abort();
  e->attach_behavior_by_name(v, html::create_behavior(v, e, tool::chars("time")));
  auto* c = dynamic_cast<time_ctl*>(e->behaviors.ptr());
  if (!c) abort();
  // Read once, as no step changes the element's language or its no-seconds attribute.
  time_layout layout = time_layout::of(e);
  v->set_focus(e, 2, true);
  for (int step = 0; step < 48 && in.more(); ++step) {
    html::element* caption = html::behavior::caption_of(v, e);
    if (!caption) abort();
    switch (in.small(5)) {
      case 0:
      case 1: {
        tool::value sent = time_fuzz_values(in, layout), answer;
        // Half of the requests are any word at all; the rest pair a step from -2 to 2 with a group
        // from 0 to 4, so step -2 on group 1 is 0xFFFE0001.
        uint32_t request = in.small(2) ? in.word() : uint32_t(uint16_t(int16_t(in.small(5) - 2))) << 16 | in.small(5);
        bool handled = html::behavior::send_behavior_event(v, caption, step_request_code, request, caption, sent, &answer);
        check_answer(layout, sent, request, handled, answer);
        break;
      }
      case 2: {
        static const uint32_t keys[] = {262, 263, 264, 265, 268, 269};
        uint32_t key = keys[in.small(6)];
        v->on_key(0, key, 0, -1);
        v->on_key(1, key, 0, -1);
        break;
      }
      case 3:
        // The press is only posted, so it acts when drain_posted runs below.
        html::behavior::post_behavior_event(v, e, html::behavior::behavior_code::press, 0, e->nth_element_child(1 + in.small(2)));
        break;
      default: {
        static const char16_t* const texts[] = {u"now", u"7:5", u"25:99", u"2147483647:0", u"99999999999:1", u"x", u"23:59:59"};
        // The word is widened before the shift, so its bits move into the upper half instead of
        // being lost.
        v->set_element_value(e, in.small(4) ? tool::value::make_string(texts[in.small(7)])
                                            : tool::value::make_date(int64_t(in.word()) << in.small(32), 0x16));
      }
    }
    // Posted events and the update have to run before the caption and the control's time are
    // compared, or the comparison could see a step half done.
    v->drain_posted(false);
    v->update(false);
    check_control(v, layout, *c, caption);
    tool::value out;
    c->get_value(v, e, out);
    if (!out.is_undefined() && out.type() != tool::value::t_date) abort();
  }
  // Ends the view's hold on the document before the page is destroyed on return.
  v->current_document.reset();
  return 0;
}
