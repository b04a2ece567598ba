// The built-in names are registered under one hold of html::registry_lock, so that their ids
// are consecutive even while other threads look names up; the default-style builder is style
// code and runs after the lock is released.
#include "html/markup/name_registries.h"

#include "html/markup/attribute_names.h"
#include "html/markup/css_property_names.h"
#include "html/markup/registry_lock.h"
#include "html/markup/registry_objects.h"
#include "html/markup/tags.h"
#include "tool/lock.h"

namespace html {

namespace registry_objects {

constinit tool::startup::slot<tool::mutex> lock;
constinit tool::startup::slot<tag_table> tags;
constinit tool::startup::slot<css_property_names> css_properties;
constinit tool::startup::slot<tool::name_tree> char_marks;

}  // namespace registry_objects

namespace {

bool filled = false;  // guarded by registry_lock

}  // namespace

void init_name_registries(bool fill) {
  if (!fill) {
    {
      tool::auto_lock guard(registry_lock());
      if (!filled) return;
      filled = false;
    }
    release_tag_default_styles();
    return;
  }
  {
    tool::auto_lock guard(registry_lock());
    if (filled) return;
    filled = true;
    register_builtin_tags();
    init_attribute_names();
    init_css_property_names();
  }
  run_tag_styles_builder();
}

void build_registry_objects() {
  registry_objects::lock.build();
  registry_objects::tags.build();
  registry_objects::css_properties.build();
  registry_objects::char_marks.build();
  registry_objects::char_marks.get().intern("misspell");
}

void release_registry_objects() {
  registry_objects::char_marks.release();
  registry_objects::css_properties.release();
  registry_objects::tags.release();
  registry_objects::lock.release();
}

}  // namespace html
