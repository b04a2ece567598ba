// A form in a laid-out page for the form tests: values dumped as text, the data of each
// "submit" and "reset" the form sends recorded as it travels down to the form.
#pragma once

#include <string>
#include <vector>

#include "controls_page.h"
#include "html/behaviors/form_ctl.h"
#include "tool/value/value_items.h"

namespace form_test {

inline tool::value form_text(const char16_t* s) { return tool::value::make_string(tool::wchars(s)); }

inline tool::value map_of(std::initializer_list<std::pair<const char16_t*, tool::value>> items) {
  tool::value m = tool::value::make_map();
  for (const auto& [key, item] : items) tool::set_item(m, form_text(key), item);
  return m;
}

// "{a:1,b:{c:x}}", keys in order, "undefined" for an undefined item.
inline std::string dump(const tool::value& v) {
  if (v.is_undefined()) return "undefined";
  if (!v.is_map()) return test_support::ascii(v.to_string().to_slice());
  std::string out = "{";
  tool::for_each(v, [&](const tool::value& key, const tool::value& item) {
    if (out.size() > 1) out += ',';
    out += test_support::ascii(key.to_string().to_slice()) + ":" + dump(item);
    return true;
  });
  return out + "}";
}

// Notes the data of the form's own events as they travel down.
class form_event_recorder : public html::ctl {
public:
  bool on_event(html::view*, html::element*, html::event& ev) override {
    int code = ev.get_type();
    if (!ev.is_sinking() || (code != html::behavior::form_ctl::submit_event && code != html::behavior::form_ctl::reset_event))
      return false;
    seen.push_back((code == html::behavior::form_ctl::submit_event ? "submit " : "reset ") + dump(ev.get_data()));
    return false;
  }
  std::vector<std::string> seen;
};

struct form_page : controls_test::controls_page {
  explicit form_page(const std::string& body) : controls_page(body) {
    recorder = new form_event_recorder();
    page.doc->attach_behavior(v(), recorder.ptr());
  }
  html::behavior::form_ctl* form(const char16_t* id = u"f") const {
    return controls_test::control_of<html::behavior::form_ctl>(at(id));
  }
  std::string values(const char16_t* id = u"f") { return dump(value(id)); }
  tool::handle<form_event_recorder> recorder;
};

}  // namespace form_test
