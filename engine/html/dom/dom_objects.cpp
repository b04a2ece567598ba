// The build and release steps the start-up registrations run for the document layer's shared
// objects, and the accessors that read them.
#include "html/dom/dom_objects.h"

#include "html/dom/element.h"
#include "html/layout/layout_data.h"
#include "html/style/style.h"

namespace html {
namespace dom_objects {

constinit tool::startup::slot<tool::handle<style>> placeholder_style;
constinit tool::startup::slot<tool::handle<layout_data>> default_layout_data;
constinit tool::startup::slot<tool::handle<element>> default_element;

void build_placeholder_style() {
  placeholder_style.build(new style());
  placeholder_record = placeholder_style.get().ptr();
}
void release_placeholder_style() {
  placeholder_record = nullptr;
  placeholder_style.release();
}

void build_default_layout_data() {
  // Every size unset: the default record is never laid out.
  default_layout_data.build(new layout_data());
  default_layout_record = default_layout_data.get().ptr();
}
void release_default_layout_data() {
  default_layout_record = nullptr;
  default_layout_data.release();
}

void build_default_element() { default_element.build(new element(0)); }
void release_default_element() { default_element.release(); }

}  // namespace dom_objects

style* style::placeholder() { return dom_objects::placeholder_style.get().ptr(); }

element* default_element() { return dom_objects::default_element.get().ptr(); }

}  // namespace html
