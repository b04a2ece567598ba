// The numeric inputs: an editable CAPTION child holds the number as text and, with a "step",
// a "plus" and a "minus" button step it. The value is parsed from the caption whenever it is
// needed, shown with as many fraction digits as the texts of "step", "min" and "max" have, and
// stepping clamps to min and max. Sums are taken in 64 bits and clamped, and NaN, infinities
// and values beyond what the kind holds are not numbers: such a caption is "invalid".
#pragma once

#include "html/behaviors/ctl.h"

namespace html::behavior {

namespace control_type {
enum : int { numeric = 3 };
}

// The kinds: "number" keeps integers and fractions, "integer" 32-bit integers, "decimal"
// fractions.
namespace number_kind_code {
enum : int { decimal = 0, integer = 1, number = 255 };
}

// Whether the value is a number this kind holds: an int or 64-bit int (an integer kind's within
// 32 bits), or a finite float (an integer kind's within 32 bits).
bool is_numeric(const tool::value& v, int kind);

class numeric_ctl : public ctl {
public:
  explicit numeric_ctl(tool::chars name) : name_(name) {}
  tool::string get_name() const override { return name_; }
  int get_type() const override { return control_type::numeric; }
  bool attach(view* v, element* e) override;
  bool get_intrinsic_width(view* v, element* e, int& out) override;
  bool is_focusable(const element*) const override { return true; }
  bool set_value(view* v, element* e, const tool::value& val) override;
  bool get_value(view* v, element* e, tool::value& out) override;
  int is_empty(const element*) const override { return value.is_undefined() ? 1 : 0; }
  element* get_target_element(element* e) override { return e; }
  bool on_event(view* v, element* e, event& ev) override;
  bool on_command(view* v, element* e, event& ev) override;
  bool on_focus(view* v, element* e, event& ev) override;
  bool on_key(view* v, element* e, event& ev) override;
  bool on_mouse(view* v, element* e, event& ev) override;

  virtual int number_kind() const { return number_kind_code::number; }
  // Strings are read as value text; numbers take the kind's type (exact: a whole "number"
  // without fraction digits becomes a 64-bit integer).
  virtual tool::value normalize(const tool::value& val, bool exact) const;

  tool::value read_step(element* e) const;
  tool::value read_min(element* e) const;
  tool::value read_max(element* e) const;
  // The caption's text read as a value; undefined when it is empty.
  tool::value read_caption(view* v, element* e) const;
  void show_value(view* v, element* e, const tool::value& val);
  void update_validity(view* v, element* e);
  // One step up or down, clamped, offered to "changing" handlers first; "change" when the value
  // moved. False when there is no numeric step.
  bool step(view* v, element* e, bool up, int reason);

protected:
  tool::value value;
  int32_t int_digits = 0;
  int32_t frac_digits = 0;

private:
  // The caption text of a value.
  tool::ustring format_value(const tool::value& val) const;
  tool::value stepped(const tool::value& from, const tool::value& by, bool up, const tool::value& min,
                      const tool::value& max) const;
  void build_children(view* v, element* e, bool with_step, const tool::ustring& text);
  void note_digits(tool::wchars setting);
  void show_focus(view* v, element* e, bool focused, int cause);
  tool::string name_;
};

class integer_ctl : public numeric_ctl {
public:
  using numeric_ctl::numeric_ctl;
  int number_kind() const override { return number_kind_code::integer; }
};

class decimal_ctl : public numeric_ctl {
public:
  using numeric_ctl::numeric_ctl;
  int number_kind() const override { return number_kind_code::decimal; }
};

// The maker of the rows "number" to "decimal".
void register_numeric_behaviors(const char* name);

}  // namespace html::behavior
