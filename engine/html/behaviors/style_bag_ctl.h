// The style bag: the element's text is a style sheet of its document while the element is
// attached and enabled; "deactivate" takes the rules out until "activate", a new text or a
// re-enabling puts them back. A STYLE element that the document already parsed (it carries a
// sequential id) adds nothing at attach, so its rules are never doubled.
#pragma once

#include "html/behaviors/ctl.h"
#include "html/behaviors/ctl_factory.h"

namespace html::behavior {

class style_bag_ctl : public ctl {
public:
  explicit style_bag_ctl(tool::chars name = "style-bag") : name_(name) { subscriptions = 0xFFFFFFDF; }

  tool::string get_name() const override { return name_; }
  bool attach(view* v, element* e) override;
  void detach(view* v, element* e) override;
  bool call_method_by_name(view* v, element* e, tool::chars name, const tool::value* argv, size_t argc,
                           tool::value& out) override;
  bool set_text(view* v, element* e, tool::wchars text) override;
  bool get_text(view* v, element* e, tool::ustring& out) override;
  bool on_event(view* v, element* e, event& ev) override;

private:
  tool::string name_;
};

using style_bag_ctl_factory = named_ctl_factory<style_bag_ctl>;

}  // namespace html::behavior
