// The members that read and replace an element's content as markup, text or script values, and
// its owner element. Bulk changes run in one mutation scope on the container, so that the
// children-changed report comes once per call.
#include <unordered_set>

#include "html/dom/element.h"
#include "html/markup/ostream.h"
#include "html/markup/tree_builder.h"
#include "html/view/mutation_scope.h"
#include "tool/text/text_ops.h"
#include "xdomjs/dom/binding_conversions.h"
#include "xdomjs/dom/element_members.h"
#include "xdomjs/dom/element_mutation.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/reactor.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/vnode.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {
namespace element_member {
namespace {

tool::bytes bytes_of(const tool::string& text) {
  return tool::bytes(reinterpret_cast<const uint8_t*>(text.c_str()), text.length());
}

// Markup parsed into the tree at the element in a mode of html::view::insert_html, in one
// mutation scope on the element that receives it; false when nothing could be parsed there (no
// view, or no parent for the modes that go around the element).
bool parse_at(JSContext* ctx, html::element* at, const tool::string& markup, int mode) {
  html::view* v = mutation_view(ctx);
  bool around = mode == html::replace_element || mode == html::insert_before || mode == html::insert_after;
  html::element* receiver = around ? script_parent(at) : at;
  if (!v || !receiver) return false;
  html::mutation_scope scope(v, receiver);
  int32_t result;
  return v->insert_html(at, bytes_of(markup), mode, tool::chars(), result);
}

JSValue markup_of(JSContext* ctx, const html::element* e, bool outer) {
  html::ostream_8 out;
  if (outer)
    e->emit_html(out);
  else
    e->emit_children(out);
  return xcontext(ctx).wrap_string(tool::chars(reinterpret_cast<const char*>(out.buffer.data()), out.buffer.length()));
}

void replace_content_with_text(JSContext* ctx, html::element* container, const tool::ustring& text) {
  html::view* v = mutation_view(ctx);
  html::mutation_scope scope(v, container);
  container->set_text(text, v);
}

// The element a virtual node builds for the container (for a fragment the builder puts the
// children into the container itself and there is none).
html::element_handle build_vnode(JSContext* ctx, JSValueConst vnode, html::element* container, bool at_start) {
  context* c = context::of(ctx);
  if (!c) throw om::type_error("no document context");
  return vnode_builder(*c, vnode, container).build(at_start);
}

// The nodes of an array, each checked against the container before anything moves.
html::node_list nodes_of_array(JSContext* ctx, JSValueConst array, html::element* container) {
  node_collector collected{container, {}};
  xcontext(ctx).collect_nodes(array, collected);
  for (const html::node_handle& n : collected.nodes) refuse_cycle(container, n.ptr());
  return std::move(collected.nodes);
}

// Inserts a value's content at the start, or before a child (read after the nodes left their
// places; the end when it left too or there is none): a virtual node's element, an array's
// nodes together, or a node. False for any other value, which the caller parses as markup.
bool insert_value(JSContext* ctx, html::element* container, JSValueConst value, html::node* before, bool at_start) {
  html::view* v = mutation_view(ctx);
  auto index = [&] {
    if (at_start) return 0;
    return before && before->parent() == container && before->is_connected() ? before->get_index() : container->child_count();
  };
  if (is_vnode(ctx, value)) {
    html::mutation_scope scope(v, container);
    if (html::element_handle made = build_vnode(ctx, value, container, at_start))
      container->insert_child_at(index(), html::node_handle(made.ptr()), v);
    return true;
  }
  if (JS_IsArray(ctx, value) > 0) {
    html::node_list given = nodes_of_array(ctx, value, container);
    html::mutation_scope scope(v, container);
    // A node listed again is inserted once, where it is first listed.
    std::unordered_set<const html::node*> listed;
    html::node_list taken;
    for (const html::node_handle& n : given)
      if (listed.insert(n.ptr()).second) take_for_insertion(n, v, taken);
    container->insert_children_at(index(), taken.to_slice(), v);
    return true;
  }
  if (html::node* n = node_of(ctx, value)) {
    html::node_handle hold(n);
    refuse_cycle(container, n);
    if (n->is_connected()) n->remove_from_parent(false, v);
    container->insert_child_at(index(), hold, v);
    return true;
  }
  return false;
}

}  // namespace

JSValue inner_html_get(JSContext* ctx, JSValueConst self) {
  html::element_handle e(element_this(ctx, self));
  html::element_handle container = mutation_container_of(ctx, e.ptr());
  return markup_of(ctx, container ? container.ptr() : e.ptr(), false);
}

JSValue inner_html_set(JSContext* ctx, JSValueConst self, JSValueConst val) {
  tool::string markup = js_to_string(ctx, val);
  html::element_handle e(element_this(ctx, self));
  parse_at(ctx, container_or_refuse(ctx, e.ptr()).ptr(), markup, html::replace_content);
  return JS_UNDEFINED;
}

JSValue outer_html_get(JSContext* ctx, JSValueConst self) { return markup_of(ctx, element_this(ctx, self), true); }

// Without a parent there is no place to put the markup: nothing changes.
JSValue outer_html_set(JSContext* ctx, JSValueConst self, JSValueConst val) {
  tool::string markup = js_to_string(ctx, val);
  html::element_handle e(element_this(ctx, self));
  if (parse_at(ctx, e.ptr(), markup, html::replace_element)) xcontext(ctx).adopt_detached_element(e.ptr());
  return JS_UNDEFINED;
}

JSValue inner_text_get(JSContext* ctx, JSValueConst self) {
  tool::ustring text = element_this(ctx, self)->get_value_text(mutation_view(ctx));
  return wstring_to_js(ctx, text.to_slice());
}

JSValue inner_text_set(JSContext* ctx, JSValueConst self, JSValueConst val) {
  tool::ustring text = js_to_wstring(ctx, val);
  html::element_handle e(element_this(ctx, self));
  replace_content_with_text(ctx, container_or_refuse(ctx, e.ptr()).ptr(), text);
  return JS_UNDEFINED;
}

JSValue insert_adjacent_html(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  tool::string markup = js_to_string(ctx, arg_at(argc, argv, 1));
  tool::string where = argc > 0 ? js_to_string(ctx, argv[0]) : tool::string();
  html::element_handle e(element_this(ctx, self));
  if (markup.is_empty()) return JS_FALSE;
  html::element_handle container = container_or_refuse(ctx, e.ptr());
  static constexpr struct {
    const char* name;
    int mode;
  } places[] = {{"beforebegin", html::insert_before}, {"afterbegin", html::insert_at},
                {"beforeend", html::append_content}, {"afterend", html::insert_after}};
  int mode = html::append_content;
  tool::string lower = tool::to_lower(where);
  for (const auto& p : places)
    if (lower == p.name) {
      mode = p.mode;
      break;
    }
  return JS_NewBool(ctx, parse_at(ctx, container.ptr(), markup, mode));
}

JSValue clear(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  html::element_handle container = container_or_refuse(ctx, element_this(ctx, self));
  html::view* v = mutation_view(ctx);
  html::mutation_scope scope(v, container.ptr());
  container->dispose_children(v);
  return JS_TRUE;
}

// The content becomes the value's: markup from a string, a virtual node's element, an array's
// nodes, a node, or any other value's text. Nodes already among the children keep living.
JSValue content(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  JSValueConst value = arg_at(argc, argv, 0);
  html::element_handle container = container_or_refuse(ctx, element_this(ctx, self));
  html::view* v = mutation_view(ctx);
  if (JS_IsString(value)) {
    parse_at(ctx, container.ptr(), js_to_string(ctx, value), html::replace_content);
  } else if (is_vnode(ctx, value)) {
    html::mutation_scope scope(v, container.ptr());
    container->dispose_children(v);
    if (html::element_handle made = build_vnode(ctx, value, container.ptr(), false))
      container->append_child(html::node_handle(made.ptr()), v);
  } else if (JS_IsArray(ctx, value) > 0 || node_of(ctx, value)) {
    html::node_list given;
    if (html::node* n = node_of(ctx, value)) {
      refuse_cycle(container.ptr(), n);
      given.push(html::node_handle(n));
    } else {
      given = nodes_of_array(ctx, value, container.ptr());
    }
    html::mutation_scope scope(v, container.ptr());
    html::node_list order;
    for (const html::node_handle& n : given)
      if (!take_fragment_children(n, order)) order.push(n);
    container->arrange_children(order.to_slice(), v);
  } else {
    replace_content_with_text(ctx, container.ptr(), js_to_wstring(ctx, value));
  }
  return JS_TRUE;
}

JSValue prepend(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  JSValueConst value = arg_at(argc, argv, 0);
  html::element_handle container = container_or_refuse(ctx, element_this(ctx, self));
  if (insert_value(ctx, container.ptr(), value, nullptr, true)) return JS_TRUE;
  return JS_NewBool(ctx, parse_at(ctx, container.ptr(), js_to_string(ctx, value), html::insert_at));
}

JSValue append(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  int32_t before = INT32_MIN;
  if (argc > 1 && !JS_IsUndefined(argv[1]) && JS_ToInt32(ctx, &before, argv[1]) < 0) {
    JS_FreeValue(ctx, JS_GetException(ctx));
    before = INT32_MIN;
  }
  JSValueConst value = arg_at(argc, argv, 0);
  html::element_handle container = container_or_refuse(ctx, element_this(ctx, self));
  html::node_handle ref(before == INT32_MIN ? nullptr : container->nth_element_child(before));
  if (insert_value(ctx, container.ptr(), value, ref.ptr(), false)) return JS_TRUE;
  return JS_NewBool(ctx, parse_at(ctx, container.ptr(), js_to_string(ctx, value), html::append_content));
}

JSValue owner_element_get(JSContext* ctx, JSValueConst self) {
  return element_to_js(ctx, element_this(ctx, self)->get_owner_element());
}

JSValue owner_element_set(JSContext* ctx, JSValueConst self, JSValueConst val) {
  html::element_handle owner(unwrap_element(ctx, val));
  html::element_handle e(element_this(ctx, self));
  if (owner && (owner->is_inside(e.ptr(), true) || e->is_inside(owner.ptr(), true))) throw om::type_error("is already owned");
  if (!e->set_owner_element(owner.ptr())) throw om::type_error("failure to set owner");
  return JS_UNDEFINED;
}

}  // namespace element_member
}  // namespace qjs
