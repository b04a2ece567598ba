// The rich-text editor's script class "richtext": whether the content changed since it was last
// loaded or saved, the editing root and the content document; scripted updates as one step.
#include "api/named_passport.h"
#include "html/behaviors/richtext_ctl.h"
#include "html/behaviors/richtext_transaction.h"

namespace html::behavior {

namespace {

richtext_ctl& richtext_of(trovex::om::iasset* a) { return *static_cast<richtext_ctl*>(static_cast<ctl*>(a)); }

tool::value element_or_null(element* e) { return e ? tool::value::make_resource(e) : tool::value::make_null(); }

bool is_modified_member(trovex::om::iasset* a, tool::value* out) {
  *out = tool::value::make_bool(richtext_of(a).is_modified());
  return true;
}

bool body_member(trovex::om::iasset* a, tool::value* out) {
  *out = element_or_null(richtext_of(a).get_root());
  return true;
}

bool document_member(trovex::om::iasset* a, tool::value* out) {
  *out = element_or_null(richtext_of(a).content_document());
  return true;
}

bool richtext_update_member(trovex::om::iasset* a, uintptr_t argc, const tool::value* argv, tool::value* out) {
  richtext_ctl& ed = richtext_of(a);
  element* e = ed.area_element();
  *out = run_update(e ? e->get_document_view() : nullptr, ed, argc > 0 ? argv[0] : tool::value(), argc > 1 ? argv[1] : tool::value());
  return true;
}

constexpr trovex::om::named_method richtext_methods[] = {
    {"update", 2, trovex::om::native<richtext_update_member>},
};

constexpr trovex::om::named_property richtext_properties[] = {
    {"isModified", trovex::om::native<is_modified_member>, nullptr},
    {"body", trovex::om::native<body_member>, nullptr},
    {"document", trovex::om::native<document_member>, nullptr},
};

}  // namespace

void* richtext_ctl::get_passport(view*, element*) {
  thread_local trovex::om::named_passport record("richtext", richtext_methods, richtext_properties);
  return record.current();
}

}  // namespace html::behavior
