// The virtual list's script class "vlist": navigation by index and by command word, scrolling by
// a distance, the visible and buffered items, and the counts outside the buffer.
#include "api/named_passport.h"
#include "html/behaviors/vlist_ctl.h"
#include "html/dom/element.h"
#include "html/view/event_scroll.h"
#include "html/view/view.h"
#include "tool/format/saturate.h"

namespace html::behavior {

namespace {

// The cast goes down in two steps, through ctl, and neither step is checked at run time, so only
// the members listed in this class's own record may use it.
vlist_ctl& vlist_of(trovex::om::iasset* a) { return *static_cast<vlist_ctl*>(static_cast<ctl*>(a)); }

// A string or a missing second argument does not count as an index, so "position" without a number
// fails instead of going to item 0.
bool is_vlist_number(const tool::value& v) {
  return v.type() == tool::value::t_int || v.type() == tool::value::t_float || v.type() == tool::value::t_int64;
}

// The caller chooses what stands for no item: null for advanceTo, a default value for the visible
// items.
tool::value vlist_item_value(element* e, tool::value missing) { return e ? tool::value::make_resource(e) : missing; }

struct vlist_command_word {
  const char* word;
  int code;
};
constexpr vlist_command_word vlist_command_words[] = {
    {"start", event_scroll::to_start},      {"end", event_scroll::to_end},
    {"itemnext", event_scroll::step_forward}, {"itemprior", event_scroll::step_back},
    {"pagenext", event_scroll::page_forward}, {"pageprior", event_scroll::page_back},
};

// An int as the first argument is an index, a string is a command word, and anything else, a float
// too, gives false. So navigate(40) and navigate("position", 40) both end in navigate_to with 40,
// while "pagenext" takes the path of a scroll event.
bool vlist_navigate_member(trovex::om::iasset* a, uintptr_t argc, const tool::value* argv, tool::value* out) {
  vlist_ctl& list = vlist_of(a);
  view* v = list.list_view();
  const tool::value where = argc > 0 ? argv[0] : tool::value();
  const bool has_index = argc > 1 && is_vlist_number(argv[1]);
  const int32_t index = has_index ? argv[1].get_int32() : 0;
  bool result = false;
  if (v && where.type() == tool::value::t_int) {
    result = list.navigate_to(v, where.get_int32(), 0);
  } else if (v && where.is_string()) {
    const tool::string word = tool::string::construct_from_wide(where.get_chars());
    if (word == "position") result = has_index && list.navigate_to(v, index, 0);
    for (const vlist_command_word& c : vlist_command_words)
      if (word == c.word) {
        // The word becomes a scroll event given straight to the list's own on_scroll, so a
        // script's command and a scroll event share one path. Its answer becomes the script's
        // result.
        event_scroll record(list.list_element(), c.code);
        record.scroll_command = c.code;
        record.scroll_flag = 1;
        result = list.on_scroll(v, list.list_element(), record);
      }
  }
  *out = tool::value::make_bool(result);
  return true;
}

// Brings the item at an index into view and gives it back, or null when the index is outside the
// list or its item did not load. The list is marked positioned even when the index is refused.
bool vlist_advance_member(trovex::om::iasset* a, uintptr_t argc, const tool::value* argv, tool::value* out) {
  vlist_ctl& list = vlist_of(a);
  list.positioned = true;
  view* v = list.list_view();
  const int64_t index = argc > 0 ? argv[0].get_int32() : 0;
  *out = tool::value::make_null();
  if (!v || index < 0 || index >= list.total()) return true;
  // Only an index outside the buffer makes the list navigate. One before the buffer starts a batch
  // that ends at the index: with a batch of 80, index 200 navigates to 121, and 121 to 200 are 80
  // items.
  if (index >= int64_t(list.items_before) + list.buffer_count()) list.navigate_to(v, int32_t(index), 0);
  else if (index < list.items_before) list.navigate_to(v, int32_t(index - list.batch_size + 1), 0);
  // The navigation may have moved the buffer, so items_before is read afresh here: index 200 with
  // 121 items before is child 79.
  element* item = list.list_element() ? list.list_element()->nth_element_child(int32_t(index - list.items_before)) : nullptr;
  if (!item) return true;
  v->request_scroll_into_view(item, false, 3);
  *out = vlist_item_value(item, tool::value::make_null());
  return true;
}

// The distance is vertical and in dips. Its sign picks the direction, and both scroll calls take a
// positive pixel count, hence -d on the way up. A distance of 0, or a list without a view, gives
// false.
bool vlist_scroll_by_member(trovex::om::iasset* a, uintptr_t argc, const tool::value* argv, tool::value* out) {
  vlist_ctl& list = vlist_of(a);
  view* v = list.list_view();
  const float distance = float(argc > 0 ? argv[0].get_double() : 0.0);
  const int32_t d = v ? v->get_resolution_provider().dips_to_pixels(0, distance).y : 0;
  *out = tool::value::make_bool(d > 0 ? list.scroll_down_by(v, d, vlist_ctl::undefined, vlist_ctl::undefined)
                                : d < 0 ? list.scroll_up_by(v, -d, vlist_ctl::undefined, vlist_ctl::undefined)
                                        : false);
  return true;
}

// One body serves four properties. An index counts from the start of the whole list: child 5 of
// the buffer with 100 items before it is 105.
template <bool last, bool as_index>
bool vlist_visible_member(trovex::om::iasset* a, tool::value* out) {
  vlist_ctl& list = vlist_of(a);
  view* v = list.list_view();
  element* item = nullptr;
  if (v) {
    auto [f, l] = list.visible_items(v);
    item = last ? l : f;
  }
  if (!item) *out = tool::value();
  else if (as_index) *out = tool::value::make_int(tool::clamp_int32(int64_t(list.items_before) + item->element_index()));
  else *out = vlist_item_value(item, tool::value());
  return true;
}

// With 100 items before the buffer and 160 in it, the first index is 100 and the last 259. An
// empty buffer has neither, so a default value is given and not a number.
template <bool last>
bool vlist_buffer_index_member(trovex::om::iasset* a, tool::value* out) {
  vlist_ctl& list = vlist_of(a);
  const int32_t n = list.buffer_count();
  *out = n > 0 ? tool::value::make_int(tool::clamp_int32(int64_t(list.items_before) + (last ? n - 1 : 0))) : tool::value();
  return true;
}

// Without an element the answer is 0, whatever the counter still holds.
template <int32_t vlist_ctl::*counter>
bool vlist_count_member(trovex::om::iasset* a, tool::value* out) {
  vlist_ctl& list = vlist_of(a);
  *out = tool::value::make_int(list.list_element() ? list.*counter : 0);
  return true;
}

// The list decides whether the count is acceptable, and its refusal is passed on as this setter's
// answer.
template <int32_t vlist_ctl::*counter>
bool set_vlist_count_member(trovex::om::iasset* a, tool::value* value) {
  return vlist_of(a).set_outside_count(counter, value->get_int32(0));
}

// The total is summed in 64 bits and cut to the range of the script's int.
bool vlist_total_member(trovex::om::iasset* a, tool::value* out) {
  vlist_ctl& list = vlist_of(a);
  *out = tool::value::make_int(list.list_element() ? tool::clamp_int32(list.total()) : 0);
  return true;
}

bool vlist_window_member(trovex::om::iasset* a, tool::value* out) {
  *out = tool::value::make_int(vlist_of(a).sliding_window_size);
  return true;
}

bool set_vlist_window_member(trovex::om::iasset* a, tool::value* value) {
  return vlist_of(a).set_sliding_window(value->get_int32(0));
}

// "navigate" and "navigateTo" are two names for the same function.
constexpr trovex::om::named_method vlist_methods[] = {
    {"navigate", 2, trovex::om::native<vlist_navigate_member>},
    {"navigateTo", 2, trovex::om::native<vlist_navigate_member>},
    {"advanceTo", 1, trovex::om::native<vlist_advance_member>},
    {"scrollBy", 1, trovex::om::native<vlist_scroll_by_member>},
};
// A null in the last place means that the property has no setter: what is visible or buffered
// follows from scrolling and loading, and the total from the counts.
constexpr trovex::om::named_property vlist_properties[] = {
    {"firstVisibleItem", trovex::om::native<vlist_visible_member<false, false>>, nullptr},
    {"lastVisibleItem", trovex::om::native<vlist_visible_member<true, false>>, nullptr},
    {"firstVisibleItemIndex", trovex::om::native<vlist_visible_member<false, true>>, nullptr},
    {"lastVisibleItemIndex", trovex::om::native<vlist_visible_member<true, true>>, nullptr},
    {"firstBufferIndex", trovex::om::native<vlist_buffer_index_member<false>>, nullptr},
    {"lastBufferIndex", trovex::om::native<vlist_buffer_index_member<true>>, nullptr},
    {"itemsBefore", trovex::om::native<vlist_count_member<&vlist_ctl::items_before>>,
     trovex::om::native<set_vlist_count_member<&vlist_ctl::items_before>>},
    {"itemsAfter", trovex::om::native<vlist_count_member<&vlist_ctl::items_after>>,
     trovex::om::native<set_vlist_count_member<&vlist_ctl::items_after>>},
    {"itemsTotal", trovex::om::native<vlist_total_member>, nullptr},
    {"slidingWindowSize", trovex::om::native<vlist_window_member>, trovex::om::native<set_vlist_window_member>},
};

}  // namespace

// One record per thread serves all of its lists. That works because the record holds only the
// tables, and each member finds its list through the asset it is given.
void* vlist_ctl::get_passport(view*, element*) {
  thread_local trovex::om::named_passport record("vlist", vlist_methods, vlist_properties);
  return record.current();
}

}  // namespace html::behavior
