// The reactor: elements built from vnodes, element trees patched to match new vnodes, and
// component elements re-rendered and offered errors. What the Element methods that take vnodes
// (content, append, prepend, patch, componentUpdate) call.
//
// Everything runs on the thread of the document's script context, inside script calls. Failures
// are thrown: om::type_error and om::range_error for bad vnodes and renders, exec_exception with
// the script exception pending when component code fails; binding_call turns either into the
// script exception of the calling binding.
#pragma once

#include "html/dom/element.h"
#include "quickjs.h"
#include "tool/containers/array.h"
#include "tool/value/value.h"
#include "xdomjs/runtime/hvalue.h"

namespace html {
class style_bag;
}

namespace qjs {

class context;
struct render_frame;

// Builds one vnode: its element (or, for a fragment, its nodes), its props and its children.
class vnode_builder {
public:
  // The host is the element the result will go under (may be null).
  vnode_builder(context& c, JSValueConst vnode, html::element* host);
  ~vnode_builder();
  vnode_builder(const vnode_builder&) = delete;
  vnode_builder& operator=(const vnode_builder&) = delete;

  // The element made, or null: for a fragment its children go into the host (at index 0 with
  // at_start, else after the host's children), or without a host stay in nodes; a render that
  // yields no vnode makes nothing. What a build that fails or makes nothing leaves behind is
  // disposed of, so that no element and its script object keep each other.
  html::element_handle build(bool at_start = false);
  // Applies the vnode's props to x (or to the element built): attributes become exactly the
  // props', handlers are subscribed, runtime values, states and the style object applied.
  void apply_props(html::element* x = nullptr);

  // The nodes the kids made, in order.
  html::node_list nodes;

private:
  struct handler {
    tool::string name;
    hvalue function;
  };

  // One prop: a handler, a runtime value, the style, the style set or an attribute.
  void add_prop(const tool::string& name, JSValueConst value);
  [[noreturn]] void invalid_prop(const tool::string& name, JSValueConst value);
  void apply_handlers();
  void build_kids();
  void bind_component(const hvalue& start, render_frame& frame);

  context& context_;
  hvalue vnode_;
  html::element_handle element_;
  // The element this build made (for a component, the one rendering made), until the build
  // hands it over.
  html::element_handle made_;
  bool handed_over_ = false;
  html::element_handle host_;
  html::attribute_list attributes_;
  html::var_map values_;
  hvalue style_;
  tool::array<handler> handlers_;
  tool::handle<html::style_bag> style_set_;
};

// Disposes of a node the reactor made that no tree took, so that it and the script object it
// may have do not keep each other.
void dispose_unplaced(html::node* n);

// Patches e to match a rendered value: a vnode morphs e itself (or only its children when
// content_only is set), an array its children; answers e, or null for an empty value.
html::element_handle reactor_patch(context& c, html::element* e, JSValueConst rendered, bool content_only);

// Assigns to e's script object the props that differ from its own (the same value, or strings of
// equal text, count as unchanged) and posts a re-render when any did, or when props is no
// object; answers e.
html::element* reactor_component_update(context& c, html::element* e, JSValueConst props);

// Re-renders a component element (reason 0 from componentUpdate, 1 from a signal) and patches
// it; true when its render gave a vnode.
bool reactor_rerender(context& c, html::element* e, int reason);

// Offers an error of script code run for the source element to e's componentDidCatch; true when
// it handled it (answered anything but false).
bool reactor_did_catch(context& c, html::element* e, const tool::value& error, html::element* source);

// Offers the pending exception of script code run for e (taken out of the engine) to the
// component elements from e up, as the event 243; reported as uncaught when none handles it.
void offer_error_to_components(context& c, html::element* e);

// Applies a style object to e's runtime style: each own enumerable property, its name in CSS or
// camel case, its value as CSS text, all parsed into one list applied at once; names that are no
// CSS property are skipped.
void apply_style_object(context& c, html::element* e, JSValueConst style);

}  // namespace qjs
