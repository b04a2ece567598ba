// Focus records: the other party of a focus move, whether the move was forced, why focus moved,
// and a handler's wish for the text-input services.
#pragma once

#include "html/view/event.h"

namespace html {

class event_focus : public event {
public:
  enum code_kind : int { focus_out = 0, focus_in = 1, focus_got = 2, focus_blur = 3, focus_request = 4, navigation_request = 5 };
  // Focus reasons; a navigation request carries its navigation kind instead.
  enum reason_kind : uint32_t { by_code = 0, by_mouse = 1, by_tab_forward = 2, by_tab_backward = 3, by_access_key = 4 };
  static constexpr uint32_t navigation_wrapped = 0x8000;
  static constexpr int default_prevented = code_bit_17;

  event_focus(element* target, int code);
  ~event_focus() override;

  const void* get_type_id() const override { return event_kind_id<event_focus>(); }
  tool::chars get_type_name() const override { return tool::chars("html.event_focus"); }
  tool::handle<event> clone() const override;
  int get_group() const override { return event_group::focus; }
  void set_reason(int64_t r) override { reason = uint32_t(r); }
  int get_reason() const override { return int(reason); }
  bool is_default_prevented() const { return (code & default_prevented) != 0; }
  element* get_related_element() const override { return related.ptr(); }

  tool::handle<element> related;
  uint8_t forced = 0;
  uint32_t reason = 0;
  uint8_t wants_text_input = 0;

protected:
  // A clone starts without the related element.
  event_focus(const event_focus& from);
};

}  // namespace html
