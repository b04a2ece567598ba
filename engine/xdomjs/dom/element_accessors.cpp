// The Element members over attributes, identity, element children, the state flags a script sets
// and the focus: each a thin layer over the element. Children are those of the element that
// receives them (a template's content, a select's list).
#include "html/dom/element.h"
#include "html/markup/attribute_names.h"
#include "html/view/view.h"
#include "tool/text/ascii.h"
#include "xdomjs/dom/binding_conversions.h"
#include "xdomjs/dom/element_members.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs::element_member {

namespace {

// Resolves the receiver through element_this, then reads or changes the element and hands the
// result back as a script value. The string getters read the attribute list directly, while their
// setters go through the element's set_attribute with its document view. The writable state flags
// share set_state_bits, which takes its view from the calling context instead. Child queries first
// ask mutation_container_of for the element to search, and cope with getting none. An attribute id
// of 0 stands for no attribute, so the members that take a name test it before using the attribute
// list.
JSValue attribute_text(JSContext* ctx, JSValueConst self, uint32_t id) {
  tool::ustring text = element_this(ctx, self)->attributes.get(id);
  return wstring_to_js(ctx, text.to_slice());
}

// The value is converted before the element pointer is taken, so whatever the conversion runs is
// over before e is used.
JSValue set_attribute_text(JSContext* ctx, JSValueConst self, JSValueConst val, uint32_t id) {
  tool::ustring text = js_to_wstring(ctx, val);
  html::element* e = element_this(ctx, self);
  e->set_attribute(id, text, e->get_document_view());
  return JS_UNDEFINED;
}

// The id of an attribute name argument; 0 (no attribute) when the registry is full.
uint32_t attribute_name_argument(JSContext* ctx, int argc, JSValueConst* argv) {
  return html::attribute_id_of(js_to_string(ctx, arg_at(argc, argv, 0)));
}

}  // namespace

// Sets or clears all bits of mask together, so a caller passing several flags cannot give them
// different values.
JSValue set_state_bits(JSContext* ctx, JSValueConst self, JSValueConst value, uint64_t mask) {
  // JS_ToBool answers -1 for an exception; comparing with 0 makes that count as off rather than
  // on.
  bool on = JS_ToBool(ctx, value) > 0;
  html::element_handle e(element_this(ctx, self));
  html::view* v = xcontext(ctx).get_view();
  if (on)
    e->set_state(v, mask);
  else
    e->clear_state(v, mask);
  return JS_UNDEFINED;
}

JSValue class_name_get(JSContext* ctx, JSValueConst self) { return attribute_text(ctx, self, html::attribute::id_class); }
JSValue class_name_set(JSContext* ctx, JSValueConst self, JSValueConst val) {
  return set_attribute_text(ctx, self, val, html::attribute::id_class);
}
JSValue id_get(JSContext* ctx, JSValueConst self) { return attribute_text(ctx, self, html::attribute::id_id); }
JSValue id_set(JSContext* ctx, JSValueConst self, JSValueConst val) {
  return set_attribute_text(ctx, self, val, html::attribute::id_id);
}
JSValue name_get(JSContext* ctx, JSValueConst self) { return attribute_text(ctx, self, html::attribute::id_name); }
JSValue name_set(JSContext* ctx, JSValueConst self, JSValueConst val) {
  return set_attribute_text(ctx, self, val, html::attribute::id_name);
}

// The name is copied into a buffer of its own and changed byte by byte, so "div" is answered as
// "DIV" and the element's name is left alone.
JSValue tag_name_upper(JSContext* ctx, JSValueConst self) {
  tool::string name = element_this(ctx, self)->get_node_name();
  std::string upper(name.c_str(), name.length());
  for (char& c : upper) c = tool::ascii::to_upper(c);
  return JS_NewStringLen(ctx, upper.data(), upper.size());
}

// Answers only the primary part of the language. The slice points into the local string, which
// therefore has to live until the script string is made.
JSValue lang(JSContext* ctx, JSValueConst self) {
  tool::ustring lang = element_this(ctx, self)->get_lang();
  tool::wchars text = lang.to_slice();
  // Shortening the slice also ends the loop, so the cut falls at the first hyphen: for
  // "zh-Hant-TW" the length becomes 2 at i = 2, and "zh" is left.
  for (size_t i = 0; i < text.length; ++i)
    if (text[i] == '-') text.length = i;
  return wstring_to_js(ctx, text);
}

// The document's URL is passed along with the attribute, so the answer can differ from the raw
// text that get_attribute gives for the same name.
JSValue src_get(JSContext* ctx, JSValueConst self) {
  html::element* e = element_this(ctx, self);
  tool::string url = e->attributes.get_url(e->get_document_url().to_slice(), html::attribute::id_src);
  return JS_NewStringLen(ctx, url.c_str(), url.length());
}

// Set again even when equal: the attribute leaves the list unnoticed first, so the element always
// sees a change and loads its source anew.
JSValue src_set(JSContext* ctx, JSValueConst self, JSValueConst val) {
  tool::ustring url = js_to_wstring(ctx, val);
  html::element_handle e(element_this(ctx, self));
  html::view* v = e->get_document_view();
  // Layout is brought up to date while the old src is still in place; after the next line the
  // attribute is briefly absent, and nothing should look at the element in that gap.
  e->ensure_layout(v);
  e->attributes.remove(html::attribute::id_src);
  e->set_attribute(html::attribute::id_src, url, v);
  return JS_UNDEFINED;
}

// The container may be null; a null pointer then goes to element_to_js, just as when the container
// has no element children.
JSValue first_element_child(JSContext* ctx, JSValueConst self) {
  html::element_handle c = mutation_container_of(ctx, element_this(ctx, self));
  return element_to_js(ctx, c ? c->get_first_element_child() : nullptr);
}

JSValue last_element_child(JSContext* ctx, JSValueConst self) {
  html::element_handle c = mutation_container_of(ctx, element_this(ctx, self));
  return element_to_js(ctx, c ? c->get_last_element_child() : nullptr);
}

JSValue child_element_count(JSContext* ctx, JSValueConst self) {
  html::element_handle c = mutation_container_of(ctx, element_this(ctx, self));
  return JS_NewInt32(ctx, c ? c->element_child_count() : 0);
}

// A missing argument means index 0. A negative index never reaches nth_element_child, while one
// past the end is left for it to answer.
JSValue child_element(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  int32_t n = argc > 0 ? js_to_int(ctx, argv[0]) : 0;
  html::element_handle c = mutation_container_of(ctx, element_this(ctx, self));
  return element_to_js(ctx, c && n >= 0 ? c->nth_element_child(n) : nullptr);
}

JSValue get_attribute(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  uint32_t id = attribute_name_argument(ctx, argc, argv);
  tool::ustring text;
  // Null means the attribute is absent. One that is present with empty text passes try_get and
  // answers an empty string, so scripts can tell the two apart.
  if (!id || !element_this(ctx, self)->attributes.try_get(id, text)) return JS_NULL;
  return wstring_to_js(ctx, text.to_slice());
}

JSValue get_attribute_names(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  const html::attribute_list& list = element_this(ctx, self)->attributes;
  JSValue names = JS_NewArray(ctx);
  uint32_t i = 0;
  for (const html::attribute_item& item : list.items) {
    tool::string name = html::attribute_name_of(item.name);
    // JS_SetPropertyUint32 takes over the new string, so it must not be freed here.
    JS_SetPropertyUint32(ctx, names, i++, JS_NewStringLen(ctx, name.c_str(), name.length()));
  }
  return names;
}

JSValue has_attribute(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  uint32_t id = attribute_name_argument(ctx, argc, argv);
  return JS_NewBool(ctx, id && element_this(ctx, self)->attributes.has(id));
}

JSValue remove_attribute(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  uint32_t id = attribute_name_argument(ctx, argc, argv);
  html::element* e = element_this(ctx, self);
  // Presence is read before the removal, since afterwards it could no longer be told. An absent
  // attribute also skips remove_attribute, so the element has nothing to react to.
  bool had = id && e->attributes.has(id);
  if (had) e->remove_attribute(id, e->get_document_view());
  return JS_NewBool(ctx, had);
}

JSValue set_attribute(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  // Both arguments are converted before the element is looked up and held.
  tool::ustring value = js_to_wstring(ctx, arg_at(argc, argv, 1));
  uint32_t id = attribute_name_argument(ctx, argc, argv);
  html::element_handle e(element_this(ctx, self));
  if (!id) return JS_FALSE;
  html::view* v = e->get_document_view();
  e->ensure_layout(v);
  // The answer is whether the value changed; the element's own reaction is its business.
  tool::ustring old;
  // The old value has to be compared before set_attribute overwrites it. Setting "a" over "a"
  // answers false, yet the element is still told; setting an empty string where the attribute was
  // missing answers true.
  bool changed = !e->attributes.try_get(id, old) || old != value;
  e->set_attribute(id, value, v);
  return JS_NewBool(ctx, changed);
}

// Disabled and read-only are inherited, so read from the derived state; checked is the element's own.
JSValue disabled_get(JSContext* ctx, JSValueConst self) {
  return JS_NewBool(ctx, (element_this(ctx, self)->effective_state() & html::state::disabled) != 0);
}
// This changes only the element's own flag. After a false, disabled_get can still answer true,
// because an ancestor may be disabled.
JSValue disabled_set(JSContext* ctx, JSValueConst self, JSValueConst val) {
  return set_state_bits(ctx, self, val, html::state::disabled);
}
JSValue readonly_get(JSContext* ctx, JSValueConst self) {
  return JS_NewBool(ctx, (element_this(ctx, self)->effective_state() & html::state::readonly) != 0);
}
JSValue readonly_set(JSContext* ctx, JSValueConst self, JSValueConst val) {
  return set_state_bits(ctx, self, val, html::state::readonly);
}
JSValue checked_get(JSContext* ctx, JSValueConst self) {
  return JS_NewBool(ctx, element_this(ctx, self)->has_state(html::state::checked));
}
JSValue checked_set(JSContext* ctx, JSValueConst self, JSValueConst val) {
  return set_state_bits(ctx, self, val, html::state::checked);
}

JSValue focus(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  html::element_handle e(element_this(ctx, self));
  html::view* v = e->get_document_view();
  // An element outside a view cannot take the focus, and the answer is false before any layout is
  // attempted.
  if (!v) return JS_FALSE;
  // The focus change comes after layout, so it works with current boxes; the handle keeps the
  // element alive through both steps.
  e->ensure_layout(v);
  return JS_NewBool(ctx, v->set_focus_guarded(e.ptr(), 0, false));
}

}  // namespace qjs::element_member
