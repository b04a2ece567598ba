// Keyboard events: the key code and the further words the view's keyboard handling fills, and
// the clause and caret of input-method compositions.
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
  int get_platform_key_code() const override { return key_extra; }

  static constexpr int32_t no_caret = int32_t(0x80000000u);
  // Composition records (codes 3, 4 and 5) carry their clause in the first pair of words (its
  // first and last character, -1 when there is none) and the caret in the word after them.
  void set_composition(tool::slice<uint32_t> clause, int32_t caret) {
    key_ints[0] = clause.length >= 2 ? int32_t(clause[0]) : -1;
    key_ints[1] = clause.length >= 2 ? int32_t(clause[1]) : -1;
    key_unset_int = caret;
  }
  int32_t composition_caret() const { return key_unset_int; }

  int32_t key_code = 0;
  int32_t key_extra = -1;  // -1 when not set
  int32_t key_ints[2] = {0, 0};
  int32_t key_unset_int = no_caret;
  uint64_t key_words[2] = {0, 0};

protected:
  event_key(const event_key& from);
};

}  // namespace html
