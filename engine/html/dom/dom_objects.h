// The process-wide objects of the document layer that the start-up registrations build and
// release: the placeholder style, the default layout data and the default element.
#pragma once

#include "tool/resource.h"
#include "tool/startup.h"

namespace html {

class element;
class layout_data;
class style;

namespace dom_objects {

extern constinit tool::startup::slot<tool::handle<style>> placeholder_style;
extern constinit tool::startup::slot<tool::handle<layout_data>> default_layout_data;
extern constinit tool::startup::slot<tool::handle<element>> default_element;

void build_placeholder_style();
void release_placeholder_style();
void build_default_layout_data();
void release_default_layout_data();
void build_default_element();
void release_default_element();

}  // namespace dom_objects
}  // namespace html
