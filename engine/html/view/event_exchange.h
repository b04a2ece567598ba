// Drag-and-drop records: where the pointer is, the data being exchanged, the operation offered
// (1 copy, 2 move, 3 either) and the element the drag started from. A drop target refuses the
// data by setting its result to false, which marks the record default-prevented.
#pragma once

#include "html/view/clipboard_data.h"
#include "html/view/event.h"

namespace html {

class event_exchange : public event {
public:
  enum exchange_code : int { drag_enter = 0, drag_leave = 1, drag_over = 2, drop = 3, drag_cancel = 6, drag_accept = 7 };
  static constexpr int default_prevented = code_bit_17;

  event_exchange(element* target, int code);
  ~event_exchange() override;

  const void* get_type_id() const override { return event_kind_id<event_exchange>(); }
  tool::chars get_type_name() const override { return tool::chars("html.event_exchange"); }
  tool::handle<event> clone() const override;
  int get_group() const override { return event_group::exchange; }
  gool::point get_position() const override { return position; }
  gool::point get_view_position() const override { return view_position; }
  void set_element_position(gool::point p) override { position = p; }

  // The result: only false has an effect, refusing the data.
  void set_result(const tool::value& v) override;
  // True unless refused.
  tool::value get_result() const override;
  // {"dataType": the first item's type name, "data": its value}; undefined without items.
  tool::value get_detail() const override;
  // The operation word.
  bool get_mouse_extra(int32_t& out) const override;
  bool set_mouse_extra(int32_t v) override;

  bool is_refused() const { return (code & default_prevented) != 0; }
  // The value of the first item: text and HTML as strings, a link as {"caption", "url"}, JSON
  // parsed, one file as a string and several as an array, an image as null; null when the
  // set is empty, undefined without a set.
  tool::value first_item_value() const;

  gool::point position;
  gool::point view_position;
  clipboard::data_handle exchanged;
  int32_t operation = 0;
  tool::handle<element> drag_source;

protected:
  event_exchange(const event_exchange& from);
};

}  // namespace html
