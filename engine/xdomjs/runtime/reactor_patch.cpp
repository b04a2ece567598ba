// Patching: an element tree is made to match a vnode with as few changes as it can. The kids are
// walked against the children in order: a child that matches its kid is morphed in place, a
// later child that matches is moved forward, a kid that a later child would not match is built
// new, and what is left over is removed. Children are morphed before the element's own props.
#include "html/behaviors/ctl.h"
#include "html/dom/text.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/view/mutation_scope.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/own_properties.h"
#include "xdomjs/runtime/reactor.h"
#include "xdomjs/runtime/reactor_morph.h"
#include "xdomjs/runtime/reactor_render.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/vnode.h"
#include "xdomjs/runtime/vnode_descent.h"

namespace qjs {
namespace {

bool is_nothing(const hvalue& v) { return v.is_empty() || JS_IsUndefined(v.get()); }

// A component element keeps the id, name, type, key and class it was built with on the root its
// render now gives: the rendered props are copied into a new object that takes them over.
void keep_component_props(context& c, html::element* e, hvalue& vnode) {
  JSContext* ctx = c.engine_context();
  hvalue built = component_state(c, e, atom_symbol_props);
  if (!built.is_object()) return;
  static constexpr binding_atom kept[] = {atom_id, atom_class, atom_name, atom_type, atom_key};
  hvalue values[std::size(kept)];
  bool any = false;
  for (size_t i = 0; i < std::size(kept); ++i) {
    values[i] = property_or_throw(ctx, built.get(), kept[i]);
    any = any || !is_unset(ctx, values[i].get());
  }
  JSValue* items;
  uint32_t count;
  if (!any || !JS_GetDenseArray(vnode.get(), &items, &count) || count <= 2) return;
  hvalue merged = hvalue::adopt(JS_NewObjectProto(ctx, JS_NULL));
  if (JS_IsException(merged.get())) throw exec_exception();
  hvalue own = vnode_props(ctx, vnode.get());
  if (own.is_object() && !for_each_own_property(ctx, own.get(), [&](JSAtom name, JSValue v) {
        return JS_DefinePropertyValue(ctx, merged.get(), name, v, JS_PROP_C_W_E | JS_PROP_THROW) >= 0;
      }))
    throw exec_exception();
  for (size_t i = 0; i < std::size(kept); ++i) {
    if (!!is_unset(ctx, values[i].get())) continue;
    hvalue value = values[i];
    if (kept[i] == atom_class) {
      hvalue mine = property_or_throw(ctx, merged.get(), atom_class);
      if (!is_unset(ctx, mine.get())) value = joined_class(ctx, mine.get(), value.get());
    }
    if (JS_SetProperty(ctx, merged.get(), reactor_atom(kept[i]), value.dup(ctx)) < 0) throw exec_exception();
  }
  if (JS_SetPropertyUint32(ctx, vnode.get(), 1, merged.dup(ctx)) < 0) throw exec_exception();
}

tool::ustring kid_text(context& c, const hvalue& kid) {
  return JS_IsString(kid.get()) ? js_to_wstring(c.engine_context(), kid.get()) : tool::ustring();
}

// The element's props become the vnode's (the style set excepted); a text takes the kid's text.
void morph_own(context& c, const hvalue& kid, html::node* n) {
  if (n->is_element()) {
    auto* e = static_cast<html::element*>(n);
    vnode_builder props(c, kid.get(), e->parent());
    props.apply_props(e);
    return;
  }
  if (!n->is_text()) return;
  auto* t = static_cast<html::text*>(n);
  tool::ustring text = kid_text(c, kid);
  if (!(t->chars.to_slice() == text.to_slice())) t->set_text(text.to_slice(), view_when_connected(c, t));
}

// The first child after position `after` that matches the kid.
html::node_handle later_matching_child(context& c, const hvalue& kid, html::element* p, int after) {
  for (int i = after + 1; i < p->child_count(); ++i) {
    html::node_handle n = p->child(i);
    if (vnode_matches_node(c, kid, n.ptr())) return n;
  }
  return nullptr;
}

bool later_kid_matches(context& c, const tool::array<hvalue>& kids, size_t after, html::node* n) {
  for (size_t j = after + 1; j < kids.length(); ++j)
    if (vnode_matches_node(c, kids[j], n)) return true;
  return false;
}

// A kid without a key of its own meets a child without one that was built from the very same
// component tag.
bool same_component(context& c, const hvalue& kid, html::node* n) {
  JSContext* ctx = c.engine_context();
  if (!n->is_element() || !is_vnode(ctx, kid.get()) || !vnode_key(ctx, kid.get()).is_empty() ||
      !html::element_match_key(n).is_empty())
    return false;
  hvalue factory = component_state(c, static_cast<html::element*>(n), atom_symbol_factory);
  return !factory.is_empty() && factory.same(vnode_tag(kid.get()));
}

}  // namespace

html::element_handle reactor_patch(context& c, html::element* e, JSValueConst rendered, bool content_only) {
  JSContext* ctx = c.engine_context();
  html::element_handle hold(e);
  hvalue vnode(rendered);
  if (!is_vnode(ctx, rendered) && JS_IsArray(ctx, rendered) > 0) {
    vnode = hvalue::adopt(make_fragment_vnode(ctx, rendered));
    if (JS_IsException(vnode.get())) throw exec_exception();
    content_only = true;
  }
  keep_component_props(c, e, vnode);
  return reactor_morph(c, e, vnode, content_only);
}

html::element_handle reactor_morph(context& c, html::element* e, const hvalue& vnode, bool content_only) {
  if (is_nothing(vnode)) return nullptr;
  html::element_handle hold(e);
  html::mutation_scope scope(view_when_connected(c, e), e);
  if (content_only) {
    reactor_morph_children(c, vnode, e);
    return hold;
  }
  html::node_handle n = reactor_morph_node(c, vnode, e);
  return n && n->is_element() ? html::element_handle(static_cast<html::element*>(n.ptr())) : nullptr;
}

void reactor_morph_children(context& c, const hvalue& vnode, html::element* e) {
  if (is_nothing(vnode)) return;
  html::element_handle p(content_element_of(c, e));
  if (!p) return;
  tool::array<hvalue> kids = normalize_kids(c, vnode.get(), p.ptr());
  if (morph_keyed_children(c, kids, p.ptr())) return;
  html::view* v = view_when_connected(c, p.ptr());
  // The child at ci meets the kid at ki; a kid built or moved in before the child advances both.
  size_t ki = 0;
  int ci = 0;
  for (;;) {
    html::node_handle child = ci < p->child_count() ? p->child(ci) : nullptr;
    bool has_kid = ki < kids.length();
    if (!child && !has_kid) break;
    if (!child) {
      if (html::node_handle made = make_node_for_kid(c, kids[ki], p.ptr())) p->insert_child_at(p->child_count(), made, v);
      ++ki, ++ci;
      continue;
    }
    if (!has_kid) {
      remove_kid(c, child.ptr());
      continue;
    }
    const hvalue& kid = kids[ki];
    if (vnode_matches_node(c, kid, child.ptr())) {
      if (is_vnode(c.engine_context(), kid.get())) reactor_morph_node(c, kid, child.ptr());
      ++ki, ++ci;
      continue;
    }
    if (html::node_handle later = later_matching_child(c, kid, p.ptr(), ci)) {
      reactor_morph_node(c, kid, later.ptr());
      p->insert_child_at(ci, later, v);
      ++ki, ++ci;
      continue;
    }
    if (later_kid_matches(c, kids, ki, child.ptr())) {
      // The kid is new: it goes in before the child, which meets the next kid. A kid that makes
      // nothing leaves the child where it is for the next kid.
      html::node_handle made = make_node_for_kid(c, kid, p.ptr());
      ++ki;
      if (made) {
        p->insert_child_at(ci, made, v);
        ++ci;
      }
      continue;
    }
    // The same component, or a text in the place of a text: morphed in place.
    if (same_component(c, kid, child.ptr()) || (child->is_text() && JS_IsString(kid.get()))) {
      reactor_morph_node(c, kid, child.ptr());
      ++ki, ++ci;
      continue;
    }
    if (html::node_handle made = make_node_for_kid(c, kid, p.ptr())) {
      p->insert_child_at(ci, made, v);
      remove_kid(c, child.ptr());
      ++ki, ++ci;
    } else {
      remove_kid(c, child.ptr());
    }
  }
}

html::node_handle reactor_morph_node(context& c, const hvalue& kid, html::node* n) {
  if (!n) return is_nothing(kid) ? nullptr : make_node_for_kid(c, kid, nullptr);
  if (is_nothing(kid)) return nullptr;
  JSContext* ctx = c.engine_context();
  html::node_handle hold(n);
  auto* e = n->is_element() ? static_cast<html::element*>(n) : nullptr;
  hvalue rendered = kid;
  if (e && is_vnode(ctx, rendered.get())) {
    html::element_handle slot(e);
    rendered = reactor_render(c, rendered, slot, e->parent());
  }
  if (e && is_vnode(ctx, rendered.get())) {
    vnode_descent level(rendered.get());
    html::mutation_scope scope(view_when_connected(c, e), e);
    reactor_morph_children(c, rendered, e);
    morph_own(c, rendered, e);
  } else {
    html::mutation_scope scope(view_when_connected(c, n), n->parent());
    morph_own(c, rendered, n);
  }
  return hold;
}

html::node_handle make_node_for_kid(context& c, const hvalue& kid, html::element* host) {
  if (is_vnode(c.engine_context(), kid.get())) {
    vnode_builder builder(c, kid.get(), host);
    return builder.build();
  }
  tool::ustring text = kid_text(c, kid);
  return html::node_handle(new html::text(text.to_slice()));
}

bool vnode_matches_node(context& c, const hvalue& kid, html::node* n) {
  JSContext* ctx = c.engine_context();
  if (!is_vnode(ctx, kid.get())) {
    if (!n->is_text()) return false;
    return static_cast<html::text*>(n)->chars.to_slice() == kid_text(c, kid).to_slice();
  }
  if (!n->is_element()) return false;
  auto* e = static_cast<html::element*>(n);
  hvalue tag = vnode_tag(kid.get());
  if (JS_IsString(tag.get()))
    return component_state(c, e, atom_symbol_factory).is_empty() && vnode_matches_element(c, kid.get(), e);
  if (!JS_IsFunction(ctx, tag.get()) || !e->script().get()) return false;
  hvalue factory = component_state(c, e, atom_symbol_factory);
  if (factory.is_empty() || !JS_IsFunction(ctx, factory.get()) || !JS_IsSameCode(tag.get(), factory.get())) return false;
  return vnode_key(ctx, kid.get()) == component_element_key(c, e);
}

bool vnode_matches_element(context& c, JSValueConst vnode, html::element* e) {
  JSContext* ctx = c.engine_context();
  if (interned_tag_of(ctx, vnode) != e->tag_id()) return false;
  tool::ustring kid_key = vnode_key(ctx, vnode);
  tool::ustring own_key = html::element_match_key(e);
  if (!kid_key.is_empty() && !own_key.is_empty()) return kid_key == own_key;
  hvalue props = vnode_props(ctx, vnode);
  if (!props.is_object()) return true;
  hvalue type = property_or_throw(ctx, props.get(), atom_type);
  tool::ustring kid_type = JS_IsUndefined(type.get()) ? tool::ustring() : js_to_wstring(ctx, type.get());
  tool::ustring own_type = e->attributes.get(html::attribute::id_type);
  return kid_type.is_empty() || own_type.is_empty() || kid_type == own_type;
}

tool::ustring component_element_key(context& c, html::element* e) {
  hvalue props = component_state(c, e, atom_symbol_props);
  if (!props.is_object()) return tool::ustring();
  bool by_value = e->tag_id() == html::tag::id_option || e->tag_id() == html::tag::id_button;
  return props_key(c.engine_context(), props.get(), by_value);
}

void remove_kid(context& c, html::node* n) {
  html::node_handle hold(n);
  html::view* v = view_when_connected(c, n);
  n->remove_from_parent(true, v);
  // Without a view nothing is disposed of on the way out, and a text never is.
  if (!v || !n->is_element()) n->dispose_node(v);
}

html::element* content_element_of(context& c, html::element* e) {
  if (html::view* v = view_when_connected(c, e)) e->style_for_view(v);
  return e->behaviors ? e->behaviors->get_content_element(e) : e;
}

}  // namespace qjs
