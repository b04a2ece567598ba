// The time input's mask and group values in the locale's layout: a 24-hour clock shows hour,
// minute and second; a 12-hour clock adds the AM/PM designator before or after them.
#include <algorithm>
#include <limits>

#include "html/behaviors/behavior_settings.h"
#include "html/behaviors/masked_edit.h"
#include "html/behaviors/time_ctl.h"
#include "html/dom/element.h"

namespace html::behavior {

namespace {

// Turns a time into the masked edit's groups and back, with time_layout deciding which groups
// exist and in what order. build_mask, time_to_group_values and group_values_to_time must agree on
// that order, so they all place the designator by designator_before. Separators stand only in the
// mask; the value arrays hold groups alone, and their length is checked against group_count. A
// field that could not be read stays -1, which is_empty_time reports as empty.
tool::value time_symbol(const char16_t* name) { return tool::value::make_symbol(tool::wchars(name)); }

tool::value time_number_group(const char16_t* group_class, int32_t least, int32_t most, bool leading_zero) {
  tool::value g = tool::value::make_map();
  g.set_map_item(time_symbol(u"type"), time_symbol(u"integer"));
  g.set_map_item(time_symbol(u"class"), tool::value::make_string(tool::wchars(group_class)));
  g.set_map_item(time_symbol(u"min"), tool::value::make_int(least));
  g.set_map_item(time_symbol(u"max"), tool::value::make_int(most));
  if (leading_zero) g.set_map_item(time_symbol(u"leading-zero"), tool::value::make_bool(true));
  g.set_map_item(time_symbol(u"width"), tool::value::make_int(2));
  return g;
}

// The cast drops the array's size, so the text is not built from all 12 units.
tool::wchars designator(const char16_t (&text)[12]) { return tool::wchars(static_cast<const char16_t*>(text)); }

// The items are the same locale texts that time_to_group_values writes and apply_designator
// compares with.
tool::value time_designator_group(const tool::time_format& f) {
  tool::value items = tool::value::make_array(0);
  items.push(tool::value::make_string(designator(f.am)));
  items.push(tool::value::make_string(designator(f.pm)));
  tool::value g = tool::value::make_map();
  g.set_map_item(time_symbol(u"type"), time_symbol(u"enum"));
  g.set_map_item(time_symbol(u"class"), tool::value::make_string(u"ampm"));
  g.set_map_item(time_symbol(u"items"), items);
  return g;
}

tool::value time_separator(const char16_t* text) { return tool::value::make_string(tool::wchars(text)); }

// An item's whole number, saturated to 32 bits.
int32_t time_field_of(const tool::value& item) {
  // Clamped rather than cut, so 5000000000 becomes 2147483647 and stays out of range instead of
  // wrapping to a plausible field.
  return int32_t(std::clamp<int64_t>(item.get_int(), std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Reads the fields from the items at the indices in order, stopping at the first missing one.
void read_time_fields(tool::slice<tool::value> items, const time_groups& at, clock_time& t) {
  // Fields and indices pair up by position, so both lists must keep the same order.
  int32_t* fields[] = {&t.hour, &t.minute, &t.second};
  int indices[] = {at.hour, at.minute, at.second};
  for (int i = 0; i < 3; ++i) {
    // A group the layout does not show reads as 0: without seconds, 14 and 30 make 14:30:00, not
    // an empty time.
    if (indices[i] < 0) {
      *fields[i] = 0;
      continue;
    }
    const tool::value& item = items[size_t(indices[i])];
    // This field and the later ones keep the -1 the caller put there.
    if (item.is_undefined()) return;
    *fields[i] = time_field_of(item);
  }
}

// The designator's item turns the 12-hour reading into the hour of the day; false when it is no
// text.
bool apply_designator(const tool::value& item, const tool::time_format& f, clock_time& t) {
  if (!item.is_string()) return false;
  // An hour left unread stays unset, whatever the designator says.
  if (t.hour < 0) return true;
  // Twelve counts as zero before the afternoon's 12 are added: 12 AM gives 0, 12 PM gives 12 and 5
  // PM gives 17.
  if (t.hour == 12) t.hour = 0;
  // An hour past what 32 bits hold stays the largest, as empty as it was.
  if (item.get_chars() == designator(f.pm) && __builtin_add_overflow(t.hour, 12, &t.hour))
    t.hour = std::numeric_limits<int32_t>::max();
  return true;
}

}  // namespace

time_layout time_layout::of(element* e) {
  time_layout layout;
  layout.format = tool::locale_time_format(e->get_lang().to_slice());
  tool::ustring ignored;
  // Only whether the setting is found matters; its text is not used.
  layout.seconds = !read_attribute(e, tool::chars("no-seconds"), ignored);
  return layout;
}

bool time_ctl::is_empty_time(const clock_time& t) {
  // As unsigned, -1 becomes 4294967295, so one comparison per field rejects both negative and too
  // large values.
  return uint32_t(t.hour) > 23 || uint32_t(t.minute) > 59 || uint32_t(t.second) > 59;
}

tool::value time_ctl::build_mask(const time_layout& layout) {
  tool::value mask = tool::value::make_array(0);
  const tool::time_format& f = layout.format;
  // The part common to all layouts; the designator goes before or after it, set apart by a space.
  auto clock = [&] {
    mask.push(f.hours_24 ? time_number_group(u"hour", 0, 23, false) : time_number_group(u"hour", 1, 12, false));
    mask.push(time_separator(u":"));
    mask.push(time_number_group(u"minute", 0, 59, true));
    if (!layout.seconds) return;
    mask.push(time_separator(u":"));
    mask.push(time_number_group(u"second", 0, 59, true));
  };
  if (layout.designator_before()) {
    mask.push(time_designator_group(f));
    mask.push(time_separator(u" "));
  }
  clock();
  if (!f.hours_24 && !layout.designator_before()) {
    mask.push(time_separator(u" "));
    mask.push(time_designator_group(f));
  }
  return mask;
}

tool::value time_ctl::time_to_group_values(const time_layout& layout, const clock_time& t) {
  const tool::time_format& f = layout.format;
  // A 24-hour clock has no designator, so its marker position is not looked at.
  if (!f.hours_24 && f.marker_position != 0 && f.marker_position != 1) return {};
  tool::value out = tool::value::make_array(0);
  tool::value marker = tool::value::make_string(t.hour < 12 ? designator(f.am) : designator(f.pm));
  if (layout.designator_before()) out.push(marker);
  // Hours 0 and 12 both show as 12, and 13 shows as 1; the marker, chosen from the full hour,
  // keeps them apart.
  int32_t hour = f.hours_24 ? t.hour : t.hour % 12 == 0 ? 12 : t.hour % 12;
  out.push(tool::value::make_int(hour));
  out.push(tool::value::make_int(t.minute));
  if (layout.seconds) out.push(tool::value::make_int(t.second));
  if (!f.hours_24 && !layout.designator_before()) out.push(marker);
  return out;
}

time_groups time_ctl::group_values_to_time(const time_layout& layout, const tool::value& given, clock_time& t) {
  t.hour = t.minute = t.second = -1;
  // A leading designator takes index 0 and moves the hour, minute and second to 1, 2 and 3.
  int first = layout.designator_before() ? 1 : 0;
  time_groups at{first, first + 1, layout.seconds ? first + 2 : -1};
  tool::value values = masked_edit_ctl::plain(given);
  // On a mismatch the fields stay -1, but the positions are still returned, so step_group can tell
  // which group is meant.
  if (!values.is_array() || values.array_items().length != layout.group_count()) return at;
  tool::slice<tool::value> items = values.array_items();
  read_time_fields(items, at, t);
  if (layout.format.hours_24) return at;
  const tool::value& marker = layout.designator_before() ? items[0] : items.last();
  // Without a designator text all positions are -1, so step_group matches no group and returns
  // false.
  return apply_designator(marker, layout.format, t) ? at : time_groups{};
}

}  // namespace html::behavior
