// The reactor behavior. A reactor element from its document's own markup is written as JSX
// text (the tag, its attributes with "{...}" values as expressions, its content) and evaluated in
// the document's script context; one that markup inserted later (a fragment, pasted text, the
// host's markup functions) runs no script of its own: its vnode is made of its attributes as
// strings and its text as one string child. Either way the tag must be a tag name or a component
// path and every attribute name a JSX name, so that no markup can reach the evaluated text as code.
#include "html/behaviors/reactor_ctl.h"

#include "html/dom/document.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/view/event_behavior.h"
#include "html/view/view.h"
#include "tool/format/format.h"
#include "tool/url/url.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/reactor.h"
#include "xdomjs/runtime/reactor_events.h"
#include "xdomjs/runtime/style_declared.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/vnode.h"

namespace html::behavior {
namespace {

bool is_name_start(char16_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$'; }
bool is_name_char(char16_t c) { return is_name_start(c) || (c >= '0' && c <= '9'); }

// A component path starts with a capital letter, "_" or "$"; anything else is a tag name.
bool names_component(tool::wchars tag) { return tag.length && !(tag[0] >= 'a' && tag[0] <= 'z'); }

// Identifiers joined by "-" (a tag name, "my-list") or, in a component path, also by "."
// ("App.Panel", "Ui-Button").
bool is_valid_tag(tool::wchars tag) {
  bool component = names_component(tag);
  bool at_start = true;
  for (char16_t c : tag) {
    bool joint = c == '-' || (component && c == '.');
    if (at_start ? !is_name_start(c) : !(is_name_char(c) || joint)) return false;
    at_start = joint;
  }
  return !at_start;
}

// A JSX attribute name: an identifier that hyphens may continue.
bool is_valid_attribute_name(tool::wchars name) {
  if (!name.length || !is_name_start(name[0])) return false;
  for (char16_t c : name)
    if (!is_name_char(c) && c != '-') return false;
  return true;
}

tool::string reactor_utf8(tool::wchars text) { return tool::string::construct_from_wide(text); }
tool::ustring wide_of(const tool::string& text) {
  return tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(text.c_str()), text.length()));
}

[[noreturn]] void refuse_reactor(const char* format, tool::wchars what) {
  throw qjs::om::type_error(tool::format(format, reactor_utf8(what).c_str()).c_str());
}

// The JSX text of the element: "<tag attributes>content</tag>", or "<tag attributes />"
// without content. A component path is written with "-" joints, which the compiler reads from
// the global object.
tool::string jsx_source(element* e, tool::wchars tag, tool::wchars content) {
  tool::ustring jsx_tag(tag);
  if (names_component(tag)) jsx_tag.replace_char(u'.', u'-');
  tool::ustring text;
  text.append(u'<');
  text.append(jsx_tag);
  text.append(u' ');
  bool first = true;
  for (const attribute_item& a : e->attributes.items) {
    if (a.name == attribute::id_type) continue;
    if (!first) text.append(u' ');
    first = false;
    text.append(wide_of(attribute_name_of(a.name)));
    tool::wchars value = a.value.to_slice();
    if (value.length == 0) continue;
    text.append(u'=');
    if (value[0] == '{' && value[value.length - 1] == '}') {
      text.append(value);
    } else {
      text.append(u'"');
      qjs::xml_escape(text, value);
      text.append(u'"');
    }
  }
  if (content.length == 0) {
    text.append(u"/>");
  } else {
    text.append(u'>');
    text.append(content);
    text.append(u"</");
    text.append(jsx_tag);
    text.append(u'>');
  }
  return reactor_utf8(text.to_slice());
}

// The global a component path names, its parts read from the global object.
qjs::hvalue global_component(JSContext* ctx, tool::wchars path) {
  qjs::hvalue at = qjs::hvalue::adopt(JS_GetGlobalObject(ctx));
  size_t from = 0;
  for (size_t i = 0; i <= path.length; ++i) {
    if (i < path.length && path[i] != '.' && path[i] != '-') continue;
    tool::string part = reactor_utf8(tool::wchars(path.start + from, i - from));
    at = qjs::hvalue::adopt(JS_GetPropertyStr(ctx, at.get(), part.c_str()));
    if (JS_IsException(at.get())) throw qjs::exec_exception();
    if (!at.is_object()) refuse_reactor("reactor: component '%s' not found", path);
    from = i + 1;
  }
  return at;
}

// The vnode of an element that markup inserted: strings only.
qjs::hvalue plain_vnode(JSContext* ctx, element* e, tool::wchars tag, tool::wchars content) {
  qjs::hvalue type = names_component(tag) ? global_component(ctx, tag) : qjs::hvalue::adopt(qjs::wstring_to_js(ctx, tag));
  qjs::hvalue props = qjs::hvalue::adopt(JS_NewObject(ctx));
  qjs::hvalue kids = qjs::hvalue::adopt(JS_NewArray(ctx));
  if (JS_IsException(type.get()) || JS_IsException(props.get()) || JS_IsException(kids.get())) throw qjs::exec_exception();
  for (const attribute_item& a : e->attributes.items) {
    if (a.name == attribute::id_type) continue;
    if (JS_SetPropertyStr(ctx, props.get(), attribute_name_of(a.name).c_str(), qjs::wstring_to_js(ctx, a.value.to_slice())) < 0)
      throw qjs::exec_exception();
  }
  if (content.length && JS_SetPropertyUint32(ctx, kids.get(), 0, qjs::wstring_to_js(ctx, content)) < 0)
    throw qjs::exec_exception();
  JSValueConst items[] = {type.get(), props.get(), kids.get()};
  qjs::hvalue vnode = qjs::hvalue::adopt(qjs::make_vnode(ctx, 3, const_cast<JSValue*>(items)));
  if (JS_IsException(vnode.get())) throw qjs::exec_exception();
  return vnode;
}

// Imports the module the element names; false when it names none.
void import_module(qjs::context& c, element* e, document* d, tool::string& url) {
  tool::ustring src = e->attributes.get(attribute::id_src);
  if (src.length() == 0) return;
  url = tool::url::combine(d->get_url().href.to_slice(), reactor_utf8(src.to_slice()).to_slice());
  qjs::hvalue module = c.load_module_url(url.to_slice());
  JSContext* ctx = c.engine_context();
  if (JS_IsException(module.get())) JS_FreeValue(ctx, JS_GetException(ctx));
  if (!e->is_connected()) throw qjs::om::type_error("reactor: element destroyed");
  if (module.is_empty() || JS_IsUndefined(module.get()) || JS_IsException(module.get()))
    throw qjs::om::type_error(tool::format("reactor: module '%s' not found", url.c_str()).c_str());
}

// The built content element's children take the reactor element's place.
void put_content_in_place(view* v, element* parent, element* e, element* built) {
  int at = parent->child_position(e);
  e->remove_from_parent(false, v);
  node_list content(built->children);
  built->remove_children_range(0, built->child_count(), nullptr);
  parent->insert_children_at(at, content.to_slice(), v);
}

}  // namespace

reactor_ctl::reactor_ctl() { subscriptions = uint32_t(event_group::behavior); }

bool reactor_ctl::attach(view* v, element* e) {
  if (!e->get_owner_document()) return false;
  if (v) {
    event_behavior mount_event(e, qjs::reactor_event_mount);
    mount_event.set_source(e);
    mount_event.set_bubbles(0);
    v->post_event(mount_event, false);
  }
  return true;
}

bool reactor_ctl::on_event(view* v, element* e, event& ev) {
  if (ev.get_type() != qjs::reactor_event_mount || ev.target.ptr() != e) return false;
  qjs::context* c = qjs::context_of(e->get_owner_document());
  if (!c || !c->engine_context()) return true;
  qjs::run_reported(*c, [&] { mount(v, e); });
  return true;
}

bool reactor_ctl::mount(view* v, element* e) {
  element_handle hold(e);
  tool::handle<document> d(e->get_owner_document());
  qjs::context* c = d ? qjs::context_of(d.ptr()) : nullptr;
  if (!c || !c->engine_context()) return false;
  tool::handle<qjs::context> keep(c);
  JSContext* ctx = c->engine_context();
  tool::string module_url;
  import_module(*c, e, d.ptr(), module_url);
  tool::ustring tag = e->attributes.get(attribute::id_type);
  bool content_mode = tag.length() == 0;
  if (content_mode) tag = tool::ustring(u"content");
  if (!is_valid_tag(tag.to_slice())) refuse_reactor("reactor: invalid type '%s'", tag.to_slice());
  for (const attribute_item& a : e->attributes.items) {
    tool::ustring name = wide_of(attribute_name_of(a.name));
    if (a.name != attribute::id_type && !is_valid_attribute_name(name.to_slice()))
      refuse_reactor("reactor: invalid attribute name '%s'", name.to_slice());
  }
  tool::ustring content = e->get_value_text(v);
  qjs::hvalue vnode;
  if (e->has_flag(flag::from_document_markup)) {
    tool::string source = jsx_source(e, tag.to_slice(), content.to_slice());
    vnode = c->eval_or_throw(source.to_slice(), module_url.c_str(), JS_EVAL_TYPE_GLOBAL, 1);
  } else {
    vnode = plain_vnode(ctx, e, tag.to_slice(), content.to_slice());
  }
  if (!qjs::is_vnode(ctx, vnode.get())) return false;
  element_handle parent(e->parent());
  qjs::vnode_builder builder(*c, vnode.get(), parent.ptr());
  element_handle built = builder.build();
  if (!built || !parent || e->parent() != parent.ptr()) {
    qjs::dispose_unplaced(built.ptr());
    return false;
  }
  if (content_mode)
    put_content_in_place(v, parent.ptr(), e, built.ptr());
  else
    parent->replace_child(e, false, built, v);
  return true;
}

tool::handle<ctl> reactor_ctl_factory::create(element*) { return new reactor_ctl(); }

void register_reactor_factory(const char* name) { register_ctl_factory(tool::chars(name), new reactor_ctl_factory()); }

}  // namespace html::behavior
