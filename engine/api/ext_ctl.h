// A behavior implemented by the host: every control operation and event the behavior takes is
// forwarded to the host's element procedure as an event group and a parameter record
// (trovex_host.h), with the host's tag; the procedure's non-zero answer means handled, and the
// records' in/out fields carry its answers back into the engine's event.
#pragma once

#include "api/trovex_api.h"
#include "html/behaviors/ctl.h"

namespace engine_api {

class ext_ctl : public html::ctl {
public:
  // Every group a behavior takes until the host answers its subscription request.
  static constexpr uint32_t all_groups = 0xFFFF;
  // Timers the host set through the function table; the only ones it hears of.
  static constexpr uint32_t host_timer_kind = 2;

  ext_ctl(tool::string name, trovex_element_proc procedure, void* tag, uint32_t groups);

  tool::string get_name() const override { return name_; }
  bool is_secondary() const override { return true; }
  trovex_element_proc procedure() const { return procedure_; }
  void* tag() const { return tag_; }

  void* get_passport(html::view*, html::element* e) override;
  void* get_asset(html::view*, html::element* e) override;
  bool attach(html::view*, html::element* e) override;
  void detach(html::view*, html::element* e) override;
  bool on_timer(html::view*, html::element* e, uint64_t key, uint32_t kind) override;
  bool on_method_call(html::view*, html::element* e, html::method_params& call) override;
  bool on_data_arrived(html::view*, html::element* e, html::request* r) override;
  void on_size(html::view*, html::element* e) override;
  void on_notification_0800(html::view*, html::element* e, uint32_t code) override;
  void on_attribute_changed(html::view*, html::element* e, uint32_t attribute_id) override;
  bool draw_background(html::view*, gool::graphics* g, html::element* e, gool::point at) override;
  bool draw_content(html::view*, gool::graphics* g, html::element* e, gool::point at) override;
  bool draw_foreground(html::view*, gool::graphics* g, html::element* e, gool::point at) override;
  bool draw_outline(html::view*, gool::graphics* g, html::element* e, gool::point at) override;
  bool is_focusable(const html::element*) const override { return (subscriptions & TROVEX_GROUP_FOCUS) != 0; }
  bool set_value(html::view*, html::element* e, const tool::value& v) override;
  bool get_value(html::view*, html::element* e, tool::value& out) override;
  int is_empty(const html::element* e) const override;

  bool on_gesture(html::view*, html::element* e, html::event& ev) override;
  bool on_exchange(html::view*, html::element* e, html::event& ev) override;
  bool on_event(html::view*, html::element* e, html::event& ev) override;
  bool on_scroll(html::view*, html::element* e, html::event& ev) override;
  bool on_focus(html::view*, html::element* e, html::event& ev) override;
  bool on_key(html::view*, html::element* e, html::event& ev) override;
  bool on_mouse(html::view*, html::element* e, html::event& ev) override;

  tool::chars get_type_name() const override { return tool::chars("engine_api.ext_ctl"); }

private:
  // Calls the procedure for the element (held for the call) when it is set and the group's
  // mask bit is needed and present; false otherwise, and for an answer of 0. A caller that has
  // the element's handle already passes it.
  bool forward(const html::element* e, uint32_t group, void* params, bool needs_bit, trovex_handle handle = 0) const;
  bool draw(html::view* v, gool::graphics* g, html::element* e, gool::point at, uint32_t layer);
  // The value methods 252 to 254, with the mask bit they need.
  bool value_method(const html::element* e, trovex_value_method_params& params) const;
  void* scripting_object(html::element* e, uint32_t command);

  tool::string name_;
  trovex_element_proc procedure_;
  void* tag_;
};

}  // namespace engine_api
