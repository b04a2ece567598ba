// Keyboard events: the key code and the further words the view's keyboard handling fills.
#pragma once

#include "html/view/event.h"

namespace html {

class event_key : public event {
public:
  event_key(element* target, int code);
  ~event_key() override;

  const void* get_type_id() const override { return event_kind_id<event_key>(); }
  tool::chars get_type_name() const override { return tool::chars("html.event_key"); }
  tool::handle<event> clone() const override;
  int get_group() const override { return event_group::key; }
  int get_key_code() const override { return key_code; }
  void set_key_code(int k) override { key_code = k; }
  int get_key_extra() const override { return key_extra; }

  int32_t key_code = 0;
  int32_t key_extra = -1;  // -1 when not set
  int32_t key_ints[2] = {0, 0};
  int32_t key_unset_int = int32_t(0x80000000u);
  uint64_t key_words[2] = {0, 0};

protected:
  event_key(const event_key& from);
};

}  // namespace html
