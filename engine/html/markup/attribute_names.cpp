// The accessors hold html::registry_lock for the whole operation: the registry is shared by
// every thread and the name tree has no lock of its own.
#include "html/markup/attribute_names.h"

#include "html/markup/registry_lock.h"
#include "tool/lock.h"
#include "tool/containers/name_tree.h"
#include "tool/startup_objects.h"

namespace html {

namespace {

uint32_t id_of_number(uint16_t number) { return number ? number - 1u : 0u; }

}  // namespace

tool::name_tree& attribute_name_registry() { return tool::startup::attribute_names_object.get(); }

uint32_t attribute_id_of(const tool::string& name) {
  tool::auto_lock guard(registry_lock());
  return id_of_number(attribute_name_registry().intern(name));
}

uint32_t attribute_id_of_cstr(const char* name) {
  tool::auto_lock guard(registry_lock());
  return id_of_number(attribute_name_registry().intern(tool::chars(name)));
}

tool::string attribute_name_of(uint32_t id) {
  tool::auto_lock guard(registry_lock());
  tool::name_tree& names = attribute_name_registry();
  const char* name = id < names.count() ? names.name_at(id + 1) : names.name_at(1);
  return name ? tool::string(name) : tool::string();
}

}  // namespace html
