// Property names are case-sensitive ("Display" is not "display"); the name tree refuses names
// once its 16-bit links are used up, and such a name answers -1 instead of another's id.
#include "html/markup/css_property_names.h"

#include "html/markup/registry_lock.h"
#include "html/markup/registry_objects.h"
#include "tool/lock.h"

namespace html {

namespace {

css_property_names& registry() { return registry_objects::css_properties.get(); }

// The id of the name under the lock already held; a new name starts with class 0.
int32_t intern(tool::chars name) {
  css_property_names& r = registry();
  uint16_t number = r.names.intern(name);
  if (number == 0) return -1;
  while (r.impact_classes.length() < r.names.count()) r.impact_classes.push(0);
  return int32_t(number) - 1;
}

}  // namespace

int32_t css_property_id_of(const char* name) { return css_property_id_of_slice(tool::chars(name)); }

int32_t css_property_id_of_slice(tool::chars name) {
  tool::auto_lock guard(registry_lock());
  return intern(name);
}

int32_t register_css_property(const char* name, int32_t impact_class) {
  tool::auto_lock guard(registry_lock());
  int32_t id = intern(tool::chars(name));
  if (id >= 0) registry().impact_classes[size_t(id)] = impact_class;
  return id;
}

int32_t css_property_id_scan(const char* name) {
  tool::auto_lock guard(registry_lock());
  return int32_t(registry().names.find(tool::chars(name))) - 1;
}

tool::string css_property_name_of(int32_t id) {
  if (id == -1) return tool::string();
  tool::auto_lock guard(registry_lock());
  const tool::name_tree& names = registry().names;
  const char* name = id >= 0 && size_t(id) < names.count() ? names.name_at(uint32_t(id) + 1) : names.name_at(1);
  return name ? tool::string(name) : tool::string();
}

int32_t css_property_impact_class(int32_t id) {
  tool::auto_lock guard(registry_lock());
  return registry().impact_classes.at(id);
}

}  // namespace html
