// An output shows a value as text formatted by its "type" for the element's language: numbers,
// currency amounts, dates and times. A value the type cannot format shows the fallback text and
// marks the element "invalid"; a number below zero gives it the "negative" attribute.
#pragma once

#include "html/behaviors/ctl.h"

namespace html::behavior {

class output_ctl : public ctl {
public:
  static constexpr int type_code = 38;
  explicit output_ctl(tool::chars name) : name_(name) {}
  tool::string get_name() const override { return name_; }
  int get_type() const override { return type_code; }
  bool attach(view* v, element* e) override;
  bool set_value(view* v, element* e, const tool::value& val) override;
  bool get_value(view* v, element* e, tool::value& out) override;
  bool set_text(view* v, element* e, tool::wchars text) override;

  // What a formatter reports besides its text: each flag stays unknown unless the formatter
  // decides it.
  enum class flag : uint8_t { unknown, off, on };
  struct formatted {
    tool::ustring text;
    flag invalid = flag::unknown;
    flag negative = flag::unknown;
  };
  // The value as the type shows it for the locale, with the fallback text for what it cannot
  // show and the "format" setting's text steering numbers, dates and times.
  static formatted format(tool::wchars type, const tool::value& val, tool::wchars locale, tool::wchars fallback,
                          tool::wchars format_text, int64_t zone_offset);

private:
  tool::string name_;
  tool::value value_;
};

}  // namespace html::behavior
