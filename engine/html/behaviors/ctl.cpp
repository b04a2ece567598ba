// The base answers of a control that are more than a constant: those that lean on its element
// or on its other operations.
#include "html/behaviors/ctl.h"

#include <cstring>

#include "gool/image.h"
#include "html/dom/element.h"
#include "html/markup/attribute_names.h"

namespace html {

// Both links are strong, so clearing next may destroy the following control as well, and so on
// down the chain, when nothing else holds it.
ctl::~ctl() {
  auxiliary.reset();
  next = nullptr;
}

// On success the caller owns the reference added here and must release it; on a refusal out is
// left untouched.
bool ctl::asset_get_interface(const char* name, trovex::om::iasset** out) {
  if (!name || !out || std::strcmp(name, asset_interface_id) != 0) return false;
  asset_add_ref();
  *out = this;
  return true;
}

// Asks the virtual get_passport with a null view and element, so an override must cope with both
// being null.
trovex::om::passport* ctl::asset_class_def() {
  return static_cast<trovex::om::passport*>(get_passport(nullptr, nullptr));
}

bool ctl::get_value_text(view* v, element* e, tool::ustring& out) {
  tool::value value;
  // An undefined value counts as no answer, and out keeps its old text.
  if (!get_value(v, e, value) || value.is_undefined()) return false;
  out = value.to_string();
  return true;
}

bool ctl::call_method(view* v, element* e, method_params& call) {
  if (call.call_kind == method_params::by_name &&
      call_method_by_name(v, e, call.name.to_slice(), call.arguments.start, call.arguments.length, call.result))
    return true;
  // Also reached when the by-name handler declined, with the same record and whatever that handler
  // left in call.result.
  return on_method_call(v, e, call);
}

tool::handle<gool::image> ctl::get_content_image(view*, element*) { return nullptr; }

void ctl::on_attribute_changed(view* v, element* e, uint32_t attribute_id) {
  if (attribute_id != attribute::id_value || !e) return;
  set_value(v, e, tool::value::make_string(e->attributes.get(attribute::id_value).to_slice()));
}

bool ctl::set_state(view* v, element*, element* target, uint64_t& bits) { return target && target->set_state(v, bits); }

bool ctl::clear_state(view* v, element*, element* target, uint64_t& bits) {
  return target && target->clear_state(v, bits);
}

// A null element is neither read-only nor disabled, so the base is_editable answers true for it.
bool ctl::is_readonly(element* e) { return e && e->is_readonly(); }

bool ctl::is_disabled(element* e) { return e && e->is_disabled(); }

}  // namespace html
