// The form: gathers the values of the named fields inside its element into one map, puts such
// a map back into the fields, answers submit and reset buttons and the Enter and Escape keys,
// and submits its values over HTTP into the frame its "target" names.
#pragma once

#include "html/behaviors/ctl.h"
#include "html/behaviors/ctl_factory.h"
#include "html/dom/element.h"

namespace html {
class multipart_writer;
class request;
}

namespace html::behavior {

namespace control_type {
enum : int { file_field = 24, form = 27 };
}

class form_ctl : public ctl {
public:
  static constexpr int submit_event = 150;
  static constexpr int reset_event = 151;
  // Upload files travel in the values as strings of these units, their text the path.
  static constexpr uint32_t file_units = 0xFFFE;

  explicit form_ctl(tool::chars name = "form") : name_(name) { subscriptions = 0xFFFFFFDF; }

  void* get_passport(view* v, element* e) override;
  tool::string get_name() const override { return name_; }
  int get_type() const override { return control_type::form; }
  bool attach(view* v, element* e) override;
  bool call_method_by_name(view* v, element* e, tool::chars name, const tool::value* argv, size_t argc,
                           tool::value& out) override;
  bool set_value(view* v, element* e, const tool::value& val) override;
  bool get_value(view* v, element* e, tool::value& out) override;
  bool on_event(view* v, element* e, event& ev) override;
  bool on_key(view* v, element* e, event& ev) override;

  bool submit(view* v, element* form, element* submitter);
  bool reset(view* v, element* form, element* source);
  // The map of the named fields below the element (the element itself is asked first unless
  // it is the root); undefined when it holds none.
  tool::value collect_values(view* v, element* e, element* submitter, bool is_root, bool skip_undefined);
  bool apply_values(view* v, element* root, const tool::value& values);
  void perform_submission(view* v, element* form, const tool::value& data);

  static bool has_name(element* e);
  // A map, or a script object seen as one.
  static bool is_value_map(const tool::value& v);
  element* form_element() const { return element_.ptr(); }

  tool::value initial_value;
  bool has_file_field = false;

private:
  // The first element of the name under the root takes the item; radios of the name are
  // checked by value.
  void apply_named_value(view* v, element* root, const element_list& named, const tool::value& item);
  // The named fields below the element, each once with its value.
  tool::value collect_children(view* v, element* e, element* submitter, bool skip_undefined);
  static void add_url_parameter(request* r, const tool::value& key, const tool::value& item);
  static void add_multipart_item(multipart_writer& w, const tool::value& key, const tool::value& item);

  tool::string name_;
  tool::weak_handle<element> element_;
};

using form_ctl_factory = named_ctl_factory<form_ctl>;

}  // namespace html::behavior
