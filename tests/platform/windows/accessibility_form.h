// The form page of the accessibility tests (labels, edits, a password, a button, check box and
// radio, a select, a link, a list, a table, a disabled and a read-only field, a live region,
// ARIA texts, a menu) and the test controls standing in for the controls not built yet: each
// reports its control type and holds its value.
#pragma once

#include "html/behaviors/ctl.h"
#include "html/behaviors/ctl_factory.h"

namespace mswin::testing {

// A control of a type, holding its value.
class a11y_control : public html::ctl {
public:
  explicit a11y_control(int type) : type_(type) {}
  int get_type() const override { return type_; }
  bool is_focusable(const html::element*) const override { return true; }
  bool get_value(html::view*, html::element*, tool::value& out) override {
    out = value;
    return true;
  }
  bool set_value(html::view*, html::element*, const tool::value& v) override {
    value = v;
    return true;
  }
  bool on_method_call(html::view*, html::element*, html::method_params& call) override {
    if (call.call_kind == html::method_params::click) ++clicks;
    return true;
  }
  tool::value value = tool::value::make_string(u"initial");
  int clicks = 0;

private:
  int type_;
};

class a11y_factory : public html::ctl_factory {
public:
  explicit a11y_factory(int type) : type_(type) {}
  tool::handle<html::ctl> create(html::element*) override { return new a11y_control(type_); }

private:
  int type_;
};

inline const char* const a11y_form_page =
    "data:text/html,<html><head><title>Form</title><style>"
    ".edit{behavior:a11y-edit} .button{behavior:a11y-button} .check{behavior:a11y-check} "
    ".radio{behavior:a11y-radio} .password{behavior:a11y-password} div{height:20px}</style></head><body>"
    "<label for=name>Your name</label><div id=name class=edit></div>"
    "<div id=pw class=password></div>"
    "<button id=ok class=button accesskey=^KeyS>OK</button>"
    "<div id=agree class=check>Agree</div>"
    "<div id=one class=radio>One</div>"
    "<select id=pick><option id=first>First</option></select>"
    "<a id=link href=other.htm>Other page</a>"
    "<ul id=list><li id=item>Item</li></ul>"
    "<table id=grid><tr id=row><td id=cell>Cell</td></tr></table>"
    "<div id=off class=edit disabled></div>"
    "<div id=ro class=edit readonly></div>"
    "<div id=news aria-live=polite>News</div>"
    "<div id=aria aria-label='Labelled' aria-describedby=help role=dialog>x</div><p id=help>Help text</p>"
    "<menu id=menu><li>Open</li></menu>"
    "</body></html>";

// The behaviors the form page names: a11y-edit (type 2), a11y-button (5), a11y-check (6),
// a11y-radio (7), a11y-password (13).
inline void register_a11y_controls() {
  int types[] = {2, 5, 6, 7, 13};
  const char* names[] = {"a11y-edit", "a11y-button", "a11y-check", "a11y-radio", "a11y-password"};
  for (int i = 0; i < 5; ++i) html::register_ctl_factory(tool::chars(names[i]), new a11y_factory(types[i]));
}

}  // namespace mswin::testing
