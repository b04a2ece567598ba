// An element's attributes through the function table. Reading works on the calling thread;
// setting and removing goes through the element's view (which notifies its behaviors and
// restyles), or works at once on an element no view shows. Names are interned on the calling
// thread.
#include "api/element_content_entries.h"
#include "api/entry_frame.h"
#include "html/markup/attribute_names.h"

namespace engine_api {

namespace {

// The attribute at index, handed to the receiver: 4 (receiver missing), 2, 4 (index not below
// the count).
template <class Receiver, class Give>
int32_t attribute_at(trovex_handle element, uint32_t index, Receiver receiver, Give give) {
  if (!receiver) return invalid_argument;
  tool::handle<html::element> e = resolve_element(element);
  if (!e) return invalid_handle;
  if (index >= e->attributes.size()) return invalid_argument;
  give(e->attributes.items[index]);
  return ok;
}

uint32_t interned_attribute(const char* name) { return html::attribute_id_of(tool::string(name)); }

}  // namespace

int32_t element_attribute_count(trovex_handle element, uint32_t* out) {
  if (!out) return invalid_argument;
  tool::handle<html::element> e = resolve_element(element);
  if (!e) return invalid_handle;
  *out = uint32_t(e->attributes.size());
  return ok;
}

int32_t element_attribute_name_at(trovex_handle element, uint32_t index, trovex_narrow_receiver receiver, void* param) {
  return attribute_at(element, index, receiver, [&](const html::attribute_item& item) {
    tool::string name = html::attribute_name_of(item.name);
    receiver(name.c_str(), uint32_t(name.length()), param);
  });
}

int32_t element_attribute_value_at(trovex_handle element, uint32_t index, trovex_wide_receiver receiver, void* param) {
  return attribute_at(element, index, receiver, [&](const html::attribute_item& item) {
    receiver(item.value.c_str(), uint32_t(item.value.length()), param);
  });
}

int32_t element_attribute_value(trovex_handle element, const char* name, trovex_wide_receiver receiver, void* param) {
  if (!name || !receiver) return invalid_argument;
  uint32_t id = interned_attribute(name);
  tool::handle<html::element> e = resolve_element(element);
  if (!e) return invalid_handle;
  const html::attribute_item* item = e->attributes.find(id);
  if (!item) return nothing;
  receiver(item->value.c_str(), uint32_t(item->value.length()), param);
  return ok;
}

int32_t element_put_attribute(trovex_handle element, const char* name, const trovex_wchar* value) {
  if (!name) return invalid_argument;
  uint32_t id = interned_attribute(name);
  tool::handle<html::element> e = resolve_element(element);
  if (!e) return invalid_handle;
  bool remove = value == nullptr;
  auto change = [e, id, remove, text = tool::ustring(wide_text(value))](html::view* v) {
    if (remove)
      e->remove_attribute(id, v);
    else
      e->set_attribute(id, text, v);
    return int32_t(ok);
  };
  return on_view_thread_or_here(view_of(e.ptr()), change);
}

int32_t element_remove_all_attributes(trovex_handle element) {
  tool::handle<html::element> e = resolve_element(element);
  if (!e) return invalid_handle;
  e->attributes.clear();
  return ok;
}

}  // namespace engine_api
