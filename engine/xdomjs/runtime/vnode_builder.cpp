// Building elements from vnodes. A build renders its vnode (components render into the element
// they get), makes the element, collects the props into attributes, runtime values, handlers and
// a style, builds the kids with builders of their own and inserts them with one call. Elements
// outside a document are built without the view: the view hears of them when they are inserted.
#include "html/css/style_bag.h"
#include "html/dom/text.h"
#include "html/markup/attribute_names.h"
#include "html/view/subscription.h"
#include "tool/format/format.h"
#include "tool/text/text_ops.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/own_properties.h"
#include "xdomjs/runtime/reactor.h"
#include "xdomjs/runtime/reactor_render.h"
#include "xdomjs/runtime/render_frame.h"
#include "xdomjs/runtime/style_declared.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/vnode.h"
#include "xdomjs/runtime/vnode_descent.h"

namespace qjs {
namespace {

// The states that props give both as attributes and as runtime values.
bool is_attribute_state(const tool::string& name) {
  return name == "disabled" || name == "readonly" || name == "expanded" || name == "checked" || name == "collapsed";
}

bool is_numeric(JSContext* ctx, JSValueConst v) { return JS_IsNumber(v) || JS_IsBigInt(ctx, v); }

tool::string prop_name_of(JSContext* ctx, JSAtom atom) {
  const char* text = JS_AtomToCString(ctx, atom);
  tool::string out = text ? tool::string(text) : tool::string();
  JS_FreeCString(ctx, text);
  return out;
}

// The property subscription of the list for the event name: the one a former render added, else
// a new one appended.
html::subscription* add_property_subscription(html::event_target& owner, tool::wchars event_name) {
  // The subscription is made first because matches compares two of them. When a former one is
  // found, this one goes away with its handle, so repeated renders do not pile up handlers. The
  // returned pointer is borrowed: the owner's list keeps the subscription alive.
  tool::handle<html::subscription> made(new html::subscription(tool::value(), event_name, tool::wchars()));
  made->property_handler = 1;
  for (const tool::handle<tool::resource>& r : owner.listeners())
    if (auto* s = dynamic_cast<html::subscription*>(r.ptr()); s && s->property_handler && s->matches(*made)) return s;
  owner.listeners().push(tool::handle<tool::resource>(made.ptr()));
  return made.ptr();
}

}  // namespace

void dispose_unplaced(html::node* n) {
  // A node that has a parent belongs to a tree and is left alone.
  if (n && !n->parent()) n->dispose_node(nullptr);
}

vnode_builder::vnode_builder(context& c, JSValueConst vnode, html::element* host)
    : context_(c), vnode_(vnode), host_(host) {}

// Unlinked elements whose script objects hold them would never go: they are disposed of.
vnode_builder::~vnode_builder() {
  // The flag is set as the last step of build, so an exception on the way there, or a render that
  // gives no vnode, leads to the disposal below.
  if (handed_over_) return;
  dispose_unplaced(made_.ptr());
  for (const html::node_handle& n : nodes) dispose_unplaced(n.ptr());
}

html::element_handle vnode_builder::build(bool at_start) {
  JSContext* ctx = context_.engine_context();
  render_frame frame(context_);
  // The vnode as it was given is kept because reactor_render may replace it. The comparison
  // further down tells a component by that change, and bind_component stores parts of the
  // original.
  hvalue start = vnode_;
  vnode_ = reactor_render(context_, vnode_, made_, host_.ptr());
  if (!is_vnode(ctx, vnode_.get())) return nullptr;
  vnode_descent level(vnode_.get());
  // An element that rendering has already put into made_ rules out a fragment, whatever the tag
  // says. A fragment makes no element of its own: its kids go into the host.
  bool fragment = !made_ && vnode_is_fragment(ctx, vnode_.get());
  if (fragment) {
    element_ = host_;
    if (html::view* v = view_when_connected(context_, host_.ptr())) v->defer_to_mutation_scope(host_.ptr(), 1);
  } else {
    if (!made_) made_ = new html::element(interned_tag_of(ctx, vnode_.get()));
    element_ = made_;
  }
  bool component = !start.same(vnode_) && element_ != host_;
  if (element_ && !fragment) {
    // The props come before the style set, because add_prop is what fills style_set_.
    apply_props();
    if (style_set_) element_->set_style_bag(style_set_.ptr());
  }
  build_kids();
  if (!nodes.is_empty() && element_) {
    html::view* v = view_when_connected(context_, element_.ptr());
    if (at_start)
      element_->insert_children_at(0, nodes.to_slice(), v);
    else
      element_->append_children(nodes.to_slice(), v);
  }
  // This has to follow build_kids: nested builds that are not components push the signals they
  // read into the frame before theirs, and bind_component needs the full list. Fragments and plain
  // elements pass their signals on in the same way, so that an enclosing component observes them.
  if (component && !fragment)
    bind_component(start, frame);
  else if (frame.previous)
    for (const tool::handle<signal>& s : frame.signals) frame.previous->signals.push(s);
  handed_over_ = true;
  return fragment ? nullptr : element_;
}

void vnode_builder::build_kids() {
  for (hvalue& kid : normalize_kids(context_, vnode_.get(), element_.ptr())) {
    if (!JS_IsString(kid.get())) {
      // Once the nested build has finished, its destructor leaves the nodes alone, and this
      // builder disposes of them should a later kid throw.
      vnode_builder nested(context_, kid.get(), element_.ptr());
      if (html::element_handle made = nested.build())
        nodes.push(made);
      else
        nodes.append(nested.nodes.to_slice());
      continue;
    }
    tool::ustring text = js_to_wstring(context_.engine_context(), kid.get());
    nodes.push(html::node_handle(new html::text(text.to_slice())));
  }
}

// The element remembers what it was built from; a render that read signals also keeps its kids
// and is re-rendered when one of them changes. The element holds the object that keeps this,
// also while it is outside a document.
void vnode_builder::bind_component(const hvalue& start, render_frame& frame) {
  JSContext* ctx = context_.engine_context();
  hvalue obj = script_object_of(context_, element_.ptr());
  element_->script().hold();
  // The properties are not enumerable, so loops over the script object do not meet them, and they
  // stay configurable so that they can be defined again.
  auto keep = [&](binding_atom which, const hvalue& v) {
    if (JS_DefinePropertyValue(ctx, obj.get(), reactor_atom(which), v.is_empty() ? JS_UNDEFINED : v.dup(ctx),
                               JS_PROP_WRITABLE | JS_PROP_CONFIGURABLE | JS_PROP_THROW) < 0)
      throw exec_exception();
  };
  // The tag and props come from start, not from vnode_: they are those of the component itself,
  // not of what it rendered to.
  keep(atom_symbol_factory, vnode_tag(start.get()));
  keep(atom_symbol_props, vnode_props(ctx, start.get()));
  if (frame.signals.is_empty()) return;
  keep(atom_symbol_kids, vnode_kids(ctx, start.get()));
  for (const tool::handle<signal>& s : frame.signals) s->add_observing_element(element_.ptr());
}

void vnode_builder::apply_props(html::element* x) {
  // With x given, the props go to that element instead of one made by build.
  if (x) element_ = x;
  JSContext* ctx = context_.engine_context();
  if (!element_ || !is_vnode(ctx, vnode_.get())) return;
  hvalue props = vnode_props(ctx, vnode_.get());
  if (props.is_object() && !for_each_own_property(ctx, props.get(), [&](JSAtom name, JSValue v) {
        // Adopting the value frees it even when add_prop throws. The callback itself returns only
        // true, so a false result of the iteration means a failure in the engine.
        hvalue value = hvalue::adopt(v);
        add_prop(prop_name_of(ctx, name), value.get());
        return true;
      }))
    throw exec_exception();
  // This must come before the values and attributes are written: a function that is no event
  // handler is called there, and its result enters values_ or attributes_ through add_prop.
  apply_handlers();
  html::view* v = view_when_connected(context_, element_.ptr());
  element_->apply_runtime_properties(context_, values_.items());
  element_->replace_attributes(attributes_, v);
  if (style_.is_object()) apply_style_object(context_, element_.ptr(), style_.get());
}

void vnode_builder::add_prop(const tool::string& name, JSValueConst value) {
  JSContext* ctx = context_.engine_context();
  // Functions are sorted out before any name is looked at, so a function given for "value" or
  // "style" is called in apply_handlers too, and its result comes back here.
  if (JS_IsFunction(ctx, value)) {
    // Lower case makes "onClick" and "onclick" one entry, in which the later function replaces the
    // earlier.
    tool::string key = tool::to_lower(name);
    for (handler& h : handlers_)
      if (h.name == key) {
        h.function = hvalue(value);
        return;
      }
    handlers_.push({key, hvalue(value)});
    return;
  }
  if (name == "value") {
    tool::value v = js_to_value(ctx, value);
    uint32_t type = v.type();
    // Only these plain types also become attribute text: a value of 5 gives the attribute "5" and
    // the runtime value 5, while an array is kept as a runtime value alone.
    if (type == tool::value::t_bool || type == tool::value::t_int || type == tool::value::t_float ||
        type == tool::value::t_string || type == tool::value::t_int64)
      attributes_.set(html::attribute::id_value, v.to_string());
    values_.set(html::attribute::id_value, v);
    return;
  }
  if (name == "style") {
    // An object waits in style_ until apply_props has replaced the attributes. Null and undefined
    // give neither an object nor an attribute.
    if (JS_IsObject(value))
      style_ = hvalue(value);
    else if (!JS_IsNull(value) && !JS_IsUndefined(value))
      attributes_.set(html::attribute::id_style, js_to_wstring(ctx, value));
    return;
  }
  // The prefix has 6 characters, so "state-checked" sets the runtime value of "checked" and no
  // attribute. The bare prefix fails the length test and is treated as an ordinary name.
  if (name.length() > 6 && tool::chars(name.c_str(), 6) == tool::chars("state-")) {
    values_.set(html::attribute_id_of(tool::string(tool::chars(name.c_str() + 6, name.length() - 6))), js_to_value(ctx, value));
    return;
  }
  if (name == "styleset") {
    if (JS_IsString(value)) {
      attributes_.set(html::attribute_id_of(name), js_to_wstring(ctx, value));
      return;
    }
    tool::value v = js_to_value(ctx, value);
    auto* bag = v.type() == tool::value::t_asset ? dynamic_cast<html::style_bag*>(v.get_asset()) : nullptr;
    // invalid_prop throws, so bag is not null below.
    if (!bag) invalid_prop(name, value);
    style_set_ = bag;
    return;
  }
  if (JS_IsNull(value) || JS_IsUndefined(value)) return;
  if (!JS_IsString(value) && !JS_IsBool(value) && !is_numeric(ctx, value)) invalid_prop(name, value);
  uint32_t id = html::attribute_id_of(name);
  attributes_.set(id, js_to_wstring(ctx, value));
  if (!is_attribute_state(name)) return;
  // A string is read as a truth text, so its runtime value is a boolean, while a number stays a
  // number. A false for "checked" gives the attribute text "false" and the runtime value false.
  if (JS_IsString(value))
    values_.set(id, tool::value::make_bool(html::is_true_text(js_to_wstring(ctx, value).to_slice())));
  else
    values_.set(id, js_to_value(ctx, value));
}

void vnode_builder::invalid_prop(const tool::string& name, JSValueConst value) {
  JSContext* ctx = context_.engine_context();
  tool::string message = tool::format("JSX:invalid property value of type %s for attribute %s of %s element\n",
                                              js_type_name(ctx, value).c_str(), name.c_str(),
                                              vnode_tag_text(ctx, vnode_.get()).c_str());
  throw om::type_error(message.c_str());
}

void vnode_builder::apply_handlers() {
  JSContext* ctx = context_.engine_context();
  for (size_t i = 0; i < handlers_.length(); ++i) {
    tool::string name = handlers_[i].name;
    hvalue function = handlers_[i].function;
    tool::chars text = name.to_slice();
    html::event_target* list = nullptr;
    size_t skip = 0;
    // The names are already in lower case. The skips are the prefix lengths, 9 and 2:
    // "window-onresize" subscribes to "resize" on the view and "onclick" to "click" on the
    // element. A skip of 0 marks a name that is no event, and a window handler is passed over when
    // there is no view.
    if (text.length >= 9 && text.starts_with(tool::chars("window-on"))) {
      list = dynamic_cast<html::event_target*>(context_.get_view());
      skip = 9;
    } else if (text.length >= 2 && text.starts_with(tool::chars("on"))) {
      list = element_.ptr();
      skip = 2;
    }
    if (skip) {
      if (!list) continue;
      tool::ustring event = tool::ustring::construct_utf8(
          tool::bytes(reinterpret_cast<const uint8_t*>(text.start + skip), text.length - skip));
      html::subscription* s = add_property_subscription(*list, event.to_slice());
      s->handler = js_to_value(ctx, function.get());
      if (list != element_.ptr()) {
        s->weak_slot = static_cast<tool::weakable*>(element_.ptr());
        s->adding_context = context_.serial();
        element_->script_flags |= html::script_flag::window_listeners;
      }
      continue;
    }
    hvalue self = script_object_of(context_, element_.ptr());
    if (name == "var") {
      // A "var" function gets the element's script object as its argument, with null as this, and
      // its result is ignored.
      JSValueConst argv[] = {self.get()};
      call_or_throw(context_, function.get(), JS_NULL, 1, const_cast<JSValue*>(argv));
      continue;
    }
    // Other functions are called once with the element as this: one given for "title" that returns
    // "x" sets the attribute title to "x". A returned function is ignored, which also keeps
    // add_prop from adding to handlers_ during this loop.
    hvalue result = call_or_throw(context_, function.get(), self.get(), 0, nullptr);
    if (!result.is_function(ctx)) add_prop(name, result.get());
  }
}

}  // namespace qjs
