// The life of the tag, attribute, CSS property and character-mark registries: the objects are
// built empty by the start-up registrations and released at exit; the engine fills the
// built-in names once, and drops the per-tag default styles when it shuts down.
#pragma once

namespace html {

// fill: registers the built-in tags, attribute names and CSS properties in this order (once;
// later calls do nothing), then runs the per-tag default-style builder. Not fill: drops every
// tag's default style and lets a later fill run again; names and ids stay.
void init_name_registries(bool fill);

// The start-up registration of the registry objects.
void build_registry_objects();
void release_registry_objects();

}  // namespace html
