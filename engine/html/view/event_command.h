// Command events: a named command with its value, asked first whether it can run ("check")
// and then to run ("exec").
#pragma once

#include "html/view/event.h"

namespace html {

class event_command : public event {
public:
  static constexpr int type_check = 0;
  static constexpr int type_exec = 1;

  event_command(element* target, int code);
  ~event_command() override;

  const void* get_type_id() const override { return event_kind_id<event_command>(); }
  tool::chars get_type_name() const override { return tool::chars("html.event_command"); }
  tool::handle<event> clone() const override;
  int get_group() const override { return event_group::command; }
  void set_source(element* e) override;
  element* get_source() const override { return source.ptr(); }
  // "check:" or "exec:" and the command name; empty for other types.
  tool::ustring get_event_name() const override;
  void set_result(const tool::value& v) override { command_value = v; }
  tool::value get_result() const override { return command_value; }
  void set_detail(const tool::value& v) override { set_result(v); }
  tool::value get_detail() const override { return get_result(); }
  tool::ustring get_command_name() const override { return command_name; }

  tool::handle<element> source;
  tool::ustring command_name;
  tool::value command_value;

protected:
  event_command(const event_command& from);
};

}  // namespace html
