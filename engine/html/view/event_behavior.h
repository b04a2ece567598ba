// Behavior events: what controls and the view tell the tree (clicks of buttons, value changes,
// image loads, custom named events), with their source element and reason.
#pragma once

#include "html/view/event.h"

namespace html {

class event_behavior : public event {
public:
  static constexpr int type_change = 2;
  static constexpr int type_visual_state_change = 0x11;
  static constexpr int type_media_change = 0x18;
  static constexpr int type_animation = 0xA0;
  static constexpr int type_image_load = 30;
  static constexpr int type_image_error = 31;
  static constexpr int type_content_change = 0x15;
  static constexpr int type_input_lang_change = 0x19;
  // Posted when the content of a live region changed, for assistive technology to read out.
  static constexpr int type_live_announcement = 0x1C;
  static constexpr int type_current_state_change = 0x1D;
  static constexpr int type_document_complete = 0x98;
  static constexpr int type_document_created = 0xC0;
  static constexpr int type_document_close_request = 0xC1;
  static constexpr int type_document_unload = 0xC2;
  static constexpr int type_document_ready = 0xC3;
  static constexpr int type_document_parsed = 0xC4;
  static constexpr int type_document_before_unload = 0xC6;
  static constexpr int type_custom = 0xF0;  // named by its own name field
  static constexpr uint8_t bubbling_by_type = 255;

  event_behavior(element* target, int code);
  ~event_behavior() override;

  const void* get_type_id() const override { return event_kind_id<event_behavior>(); }
  tool::chars get_type_name() const override { return tool::chars("html.event_behavior"); }
  tool::handle<event> clone() const override;
  int get_group() const override { return event_group::behavior; }
  void set_reason(int64_t r) override { reason = r; }
  int get_reason() const override { return int(reason); }
  void set_source(element* e) override;
  element* get_source() const override { return source.ptr(); }
  void set_related_element(element* e) override { set_source(e); }
  element* get_related_element() const override { return get_source(); }
  tool::ustring get_event_name() const override;
  void set_bubbles(int b) override { bubbling = uint8_t(b); }
  bool does_bubble() const override;
  bool is_change_event() const override { return (code & ~code_bit_16) == type_change; }

  tool::handle<element> source;
  int64_t reason = 0;
  tool::ustring behavior_name;
  // Direct delivery: a queued record with this set goes to its target's own entry only.
  uint8_t mark = 0;
  uint8_t transient_mark = 0;  // a copy starts at 0
  uint8_t bubbling = bubbling_by_type;

protected:
  event_behavior(const event_behavior& from);
};

}  // namespace html
