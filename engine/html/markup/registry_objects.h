// The storage of the registry objects that the start-up registrations build and release
// (see name_registries.h); read through the registries' own accessors.
#pragma once

#include "html/markup/css_property_names.h"
#include "html/markup/tags.h"
#include "tool/lock.h"
#include "tool/containers/name_tree.h"
#include "tool/startup.h"

namespace html::registry_objects {

extern constinit tool::startup::slot<tool::mutex> lock;
extern constinit tool::startup::slot<tag_table> tags;
extern constinit tool::startup::slot<css_property_names> css_properties;
extern constinit tool::startup::slot<tool::name_tree> char_marks;

}  // namespace html::registry_objects
