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

namespace {

// A shared record built into its slot, its address kept where headers compare against it.
template <class T>
void build_recorded(tool::startup::slot<tool::handle<T>>& slot, T*& record, T* made) {
  slot.build(made);
  record = slot.get().ptr();
}
template <class T>
void release_recorded(tool::startup::slot<tool::handle<T>>& slot, T*& record) {
  record = nullptr;
  slot.release();
}

}  // namespace

void build_placeholder_style() { build_recorded(placeholder_style, placeholder_record, new style()); }
void release_placeholder_style() { release_recorded(placeholder_style, placeholder_record); }

// Every size unset: the default record is never laid out.
void build_default_layout_data() { build_recorded(default_layout_data, default_layout_record, new layout_data()); }
void release_default_layout_data() { release_recorded(default_layout_data, default_layout_record); }

void build_default_element() { default_element.build(new element(0)); }
void release_default_element() { default_element.release(); }

}  // namespace dom_objects

style* style::placeholder() { return dom_objects::placeholder_style.get().ptr(); }

element* default_element() { return dom_objects::default_element.get().ptr(); }

}  // namespace html
