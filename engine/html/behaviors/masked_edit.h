// The masked edit "masked-edit": one line whose text follows a mask of editable groups (digits,
// letters, letters and digits, a choice from a list) between fixed literals, as in a date or an
// address. The control owns the element's content: a text node per run of literals and a span per
// group, whose text the groups edit. Groups are spun by keys and the wheel, typed into digit by
// digit, and read and set as values by scripts (class "masked").
#pragma once

#include <cstdint>

#include "html/behaviors/char_filter.h"
#include "html/behaviors/ctl.h"
#include "tool/containers/array.h"
#include "tool/text/string.h"
#include "tool/value/value.h"
#include "tool/weak.h"

namespace html::behavior {

enum group_kind : int32_t { group_text = 1, group_alpha = 2, group_number = 3, group_number_zero = 4, group_enum = 5 };

// Number groups compute in 64 bits: wider groups are split (text masks) or narrowed (array masks).
constexpr int32_t max_number_width = 18;

// One editable group. Its text is what its span shows, always width characters long.
struct mask_group {
  static constexpr int64_t unset = INT64_MIN;

  int32_t start = 0;
  int32_t width = 1;
  int32_t kind = group_text;
  char_filter filter;
  int64_t max = unset;
  int64_t min = unset;
  int64_t step = 1;
  tool::array<tool::ustring> items;
  int32_t item_index = -1;
  tool::weak_handle<element> span;
  tool::ustring text;

  bool is_number() const { return kind == group_number || kind == group_number_zero; }
  // The text without leading and trailing white space.
  tool::wchars trimmed() const;
  // The largest number the group's digits show: 10 to the power width (at most 18), less one.
  int64_t digits_max() const;
  int64_t effective_max() const { return max == unset ? digits_max() : max; }
  int64_t effective_min() const { return min == unset ? 0 : min; }
  // The trimmed text as a decimal integer; false when it is no number of at most 18 digits.
  bool parsed(int64_t& out) const;
  static bool parsed_digits(tool::wchars digits, int64_t& out);

  bool accepts(char16_t c) const;
  bool type_char(view* v, element* control, char16_t c);
  bool erase_last(view* v, element* control);
  void set_text(view* v, element* control, tool::wchars chars);
  void enter(view* v, element* control, char16_t placeholder);
  void leave(view* v, element* control, char16_t placeholder);
  void normalize(view* v, element* control);
  bool spin(view* v, element* control, int direction);
  bool set_value(view* v, element* control, const tool::value& value);
  tool::value get_value() const;
  bool is_complete() const;
  // Shows the text in the span and repaints the control.
  void refresh(view* v, element* control);
};

class masked_edit_ctl : public ctl {
public:
  static constexpr int type_code = 2;

  explicit masked_edit_ctl(tool::chars name) : name_(name) { subscriptions = default_subscriptions | subscription_methods; }

  tool::string get_name() const override { return name_; }
  int get_type() const override { return type_code; }
  bool attach(view* v, element* e) override;
  void detach(view* v, element* e) override;
  bool get_value(view* v, element* e, tool::value& out) override;
  bool set_value(view* v, element* e, const tool::value& value) override;
  bool call_method_by_name(view* v, element* e, tool::chars name, const tool::value* argv, size_t argc,
                           tool::value& out) override;
  int get_text_input_kind() override { return element_ && !is_editable(element_) ? 0 : 1; }
  bool is_focusable(const element* e) const override;
  bool get_intrinsic_width(view* v, element* e, int& out) override;
  bool on_key(view* v, element* e, event& ev) override;
  bool on_mouse(view* v, element* e, event& ev) override;
  bool on_focus(view* v, element* e, event& ev) override;
  bool on_command(view* v, element* e, event& ev) override;
  void* get_passport(view* v, element* e) override;

  tool::wchars get_mask(view* v);
  bool copy_to_clipboard(view* v);
  bool cut_to_clipboard(view* v);
  bool paste_from_clipboard(view* v);
  bool can_paste(view* v);
  bool accepts_char_at(char16_t c, int32_t position) const;
  bool input_char(view* v, int32_t group, char16_t c);
  bool spin_current_group(view* v, int key, bool ctrl, bool shift);
  void notify_change(view* v, int reason);
  bool notify_changing(view* v, int reason, tool::ustring& text);
  // An index outside -1 to the last group leaves the selection as it is.
  void select_group(view* v, int32_t n);
  bool apply_text(view* v, tool::wchars text);
  void parse_mask_text(view* v);
  bool parse_mask_value(view* v, const tool::value& mask);
  void remeasure(view* v);
  // The "mask" property's setter: a string replaces the stored mask text, an array is parsed.
  bool assign_mask(view* v, const tool::value& mask);
  // The "value" property's setter: an array of one item per group, or undefined to clear.
  bool assign_group_values(view* v, const tool::value& value);
  tool::value group_values() const;
  // A script's array or object as a plain value (arrays and maps); other values as they are.
  static tool::value plain(const tool::value& v);

  element* control_element() const { return element_; }
  const tool::array<mask_group>& groups() const { return groups_; }
  tool::array<mask_group>& groups() { return groups_; }
  int32_t current_group() const { return current_; }
  const tool::value& mask_value() const { return mask_value_; }
  bool valid_group(int64_t n) const { return n >= 0 && n < int64_t(groups_.length()); }

private:
  bool on_key_down(view* v, element* e, int key, int modifiers);
  bool on_char(view* v, element* e, char16_t c, int modifiers);
  void clear_content(view* v);
  void append_literals(view* v, tool::array<char16_t>& literals);
  void append_group(view* v, mask_group&& g, tool::wchars span_class);
  void repaint(view* v);

  tool::string name_;
  element* element_ = nullptr;
  tool::array<mask_group> groups_;
  tool::ustring mask_text_;
  tool::value mask_value_;
  char16_t placeholder_ = u' ';
  bool array_form_ = false;
  bool empty_ = true;
  int32_t current_ = -1;
};

void register_masked_edit_behavior(const char* name);

}  // namespace html::behavior
