// The rich-text editor's script class "richtext": whether the content changed since it was last
// loaded or saved, the editing root, the content document and its URL; loading, converting and
// saving the content; scripted updates as one step.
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

const tool::value& richtext_argument(uintptr_t argc, const tool::value* argv, uintptr_t i) {
  static const tool::value none;
  return i < argc ? argv[i] : none;
}

bool richtext_load_member(trovex::om::iasset* a, uintptr_t argc, const tool::value* argv, tool::value* out) {
  *out = richtext_of(a).load_source(richtext_argument(argc, argv, 0), richtext_argument(argc, argv, 1));
  return true;
}

bool richtext_load_empty_member(trovex::om::iasset* a, uintptr_t, const tool::value*, tool::value* out) {
  *out = tool::value::make_bool(richtext_of(a).load_empty());
  return true;
}

bool content_to_source_member(trovex::om::iasset* a, uintptr_t, const tool::value*, tool::value* out) {
  *out = richtext_of(a).content_to_source();
  return true;
}

bool source_to_content_member(trovex::om::iasset* a, uintptr_t argc, const tool::value* argv, tool::value* out) {
  *out = richtext_of(a).source_to_content(richtext_argument(argc, argv, 0), richtext_argument(argc, argv, 1), richtext_argument(argc, argv, 2),
                                          richtext_argument(argc, argv, 3));
  return true;
}

bool content_to_bytes_member(trovex::om::iasset* a, uintptr_t, const tool::value*, tool::value* out) {
  *out = richtext_of(a).content_to_bytes();
  return true;
}

bool bytes_to_content_member(trovex::om::iasset* a, uintptr_t argc, const tool::value* argv, tool::value* out) {
  *out = richtext_of(a).bytes_to_content(richtext_argument(argc, argv, 0), richtext_argument(argc, argv, 1));
  return true;
}

bool richtext_save_member(trovex::om::iasset* a, uintptr_t argc, const tool::value* argv, tool::value* out) {
  *out = richtext_of(a).save_to_file(richtext_argument(argc, argv, 0));
  return true;
}

bool richtext_update_member(trovex::om::iasset* a, uintptr_t argc, const tool::value* argv, tool::value* out) {
  richtext_ctl& ed = richtext_of(a);
  *out = run_update(ed.editor_view(), ed, richtext_argument(argc, argv, 0), richtext_argument(argc, argv, 1));
  return true;
}

bool content_url_member(trovex::om::iasset* a, tool::value* out) {
  *out = tool::value::make_string(richtext_of(a).get_content_url().to_slice());
  return true;
}

bool set_content_url_member(trovex::om::iasset* a, tool::value* v) { return richtext_of(a).set_content_url(v->to_string().to_slice()); }

constexpr trovex::om::named_method richtext_methods[] = {
    {"load", 2, trovex::om::native<richtext_load_member>},
    {"loadEmpty", 0, trovex::om::native<richtext_load_empty_member>},
    {"contentToSource", 0, trovex::om::native<content_to_source_member>},
    {"sourceToContent", 4, trovex::om::native<source_to_content_member>},
    {"contentToBytes", 0, trovex::om::native<content_to_bytes_member>},
    {"bytesToContent", 2, trovex::om::native<bytes_to_content_member>},
    {"save", 1, trovex::om::native<richtext_save_member>},
    {"update", 2, trovex::om::native<richtext_update_member>},
};

constexpr trovex::om::named_property richtext_properties[] = {
    {"isModified", trovex::om::native<is_modified_member>, nullptr},
    {"body", trovex::om::native<body_member>, nullptr},
    {"document", trovex::om::native<document_member>, nullptr},
    {"url", trovex::om::native<content_url_member>, trovex::om::native<set_content_url_member>},
};

}  // namespace

void* richtext_ctl::get_passport(view*, element*) {
  thread_local trovex::om::named_passport record("richtext", richtext_methods, richtext_properties);
  return record.current();
}

}  // namespace html::behavior
