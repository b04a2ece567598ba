// The element functions of "@debug": elements by identifier, an element's identifier (a text
// that is also a selector from its tree's root down), its children and parent across a frame,
// the view's debugging highlight and the element's rules and used style.
#include <charconv>

#include "html/dom/attribute_list.h"
#include "html/dom/document.h"
#include "html/dom/selector_query.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/style/inspected_style.h"
#include "xdomjs/dom/collection_classes.h"
#include "xdomjs/dom/element_style.h"
#include "xdomjs/modules/debug_exports.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/value_conversion.h"

namespace qjs::debug {
namespace {

void append_ascii(tool::ustring& out, tool::chars text) {
  for (char ch : text) out.append(char16_t(ch));
}

const tool::ustring* attribute_text(html::element* e, uint32_t name) {
  const html::attribute_item* item = e->attributes.find(name);
  return item && !item->value.is_empty() ? &item->value : nullptr;
}

// Parent first; the tree's root (a document, also inside a frame) has no position.
void append_uid(tool::ustring& out, html::element* e) {
  html::element* parent = e->is_document() ? nullptr : e->parent();
  if (parent) {
    append_uid(out, parent);
    out.append(u'>');
  }
  int32_t tag = int32_t(e->tag_id());
  append_ascii(out, html::tag_name_of(tag).to_slice());
  if (const tool::ustring* id = attribute_text(e, html::attribute::id_id)) {
    out.append(u'#');
    out.append(*id);
  }
  if (const tool::ustring* key = attribute_text(e, html::attribute::id_key)) {
    // Escaped, so that a key with an apostrophe still selects its element.
    out.append(u"[key='");
    for (char16_t ch : key->to_slice()) {
      if (ch == u'\'' || ch == u'\\') out.append(u'\\');
      out.append(ch);
    }
    out.append(u"']");
  } else if (parent) {
    char number[16];
    char* end = std::to_chars(number, number + sizeof number, e->element_index() + 1).ptr;
    out.append(u":nth-child(");
    append_ascii(out, tool::chars(number, size_t(end - number)));
    out.append(u')');
  }
}

html::element* element_argument(JSContext* ctx, int argc, JSValueConst* argv) {
  JSValueConst v = arg_at(argc, argv, 0);
  return JS_IsUndefined(v) ? nullptr : unwrap_element(ctx, v);
}

}  // namespace

JSValue get_element_by_uid(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  context& c = context_of_call(ctx);
  html::document* d = c.get_document();
  JSValueConst uid = arg_at(argc, argv, 0);
  html::element* found = nullptr;
  if (!d) {
  } else if (JS_VALUE_GET_TAG(uid) == JS_TAG_INT) {
    html::node* n = d->find_by_uid(JS_VALUE_GET_INT(uid));
    found = n && n->is_element() ? static_cast<html::element*>(n) : nullptr;
  } else if (JS_IsString(uid)) {
    // The root is where every identifier starts, and the query looks below it.
    tool::ustring selector = js_to_wstring(ctx, uid);
    tool::wchars text = selector.to_slice();
    found = html::closest_matching_inclusive(d, d, text) ? d : html::select_first(c.get_view(), d, text, false, false);
  }
  return found ? element_to_js(ctx, found) : JS_NULL;
}

JSValue get_uid_of_element(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  html::element* e = element_argument(ctx, argc, argv);
  if (!e) return JS_NULL;
  tool::ustring uid;
  append_uid(uid, e);
  return wstring_to_js(ctx, uid.to_slice());
}

JSValue element_nodes(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  html::element* e = element_argument(ctx, argc, argv);
  return e ? new_element_list(ctx, e) : JS_NULL;
}

JSValue node_parent(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  JSValueConst v = arg_at(argc, argv, 0);
  if (JS_IsNull(v) || JS_IsUndefined(v)) return JS_NULL;
  html::node* n = node_of(ctx, v);
  if (!n) throw_node_deleted();
  html::element* parent = n->parent();
  return parent ? element_to_js(ctx, parent) : JS_NULL;
}

JSValue highlight_element(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  html::element* e = unwrap_element(ctx, arg_at(argc, argv, 0));
  html::view* v = context_of_call(ctx).get_view();
  return JS_NewBool(ctx, v && v->highlight_element(e));
}

JSValue highlighted_element(JSContext* ctx, JSValueConst, int, JSValueConst*) {
  html::view* v = context_of_call(ctx).get_view();
  html::element* e = v ? v->get_highlighted_element() : nullptr;
  return e ? element_to_js(ctx, e) : JS_NULL;
}

JSValue get_style_rules_of_element(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  html::element* e = element_argument(ctx, argc, argv);
  if (!e) return JS_NULL;
  // A framed document's element is styled by the view that shows it, not by the caller's.
  html::view* v = e->get_document_view();
  if (!v) v = context_of_call(ctx).get_view();
  const html::style& used = restyled_style(v, e);
  tool::value out = tool::value::make_map();
  out.set_map_item(tool::value::make_symbol(u"appliedStyleRules"), html::inspected_style_rules(v, e));
  out.set_map_item(tool::value::make_symbol(u"usedStyleProperties"), html::inspected_used_style(v, e, used));
  return value_to_js(ctx, out);
}

}  // namespace qjs::debug
