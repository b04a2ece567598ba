// Sanitizing imported markup. The parse needs no view, so nothing is loaded or run while the
// markup becomes nodes; the nodes are then walked once, without recursion, removing what is
// not plain content. What goes: elements that hold or fetch code or other documents (and
// everything inside them), comments, attributes named on..., values that are script URLs
// after the white space and control characters that readers skip, and style declarations of
// the engine's behavior, script-class and aspect properties or with script URLs.
#include "html/markup/sanitized_fragment.h"

#include <cstring>

#include "html/dom/document.h"
#include "html/dom/text.h"
#include "html/markup/attribute_names.h"
#include "html/markup/istream.h"
#include "html/markup/ostream.h"
#include "html/markup/tags.h"
#include "html/markup/tree_builder.h"
#include "tool/text/ascii.h"

namespace html {

namespace {

// ASCII letters compared without their case.
bool same_name(tool::chars a, const char* b) {
  size_t n = std::strlen(b);
  if (a.length != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (tool::ascii::to_lower(a[i]) != tool::ascii::to_lower(b[i])) return false;
  return true;
}

bool is_unsafe_tag(const element& e) {
  static const char* const names[] = {"script", "style",  "link",    "meta",      "base",    "object",  "param",
                                      "embed",  "applet", "iframe",  "frame",     "frameset", "include", "component",
                                      "reactor", "widget", "template", "head",      "title",   "noscript", "portal"};
  int32_t id = int32_t(e.tag_id());
  tool::string name = tag_name_of(id);
  for (const char* n : names)
    if (same_name(name.to_slice(), n)) return true;
  return false;
}

// The value as a reader of URLs sees it: lower case, without white space and control
// characters.
tool::string url_reading(tool::wchars value, size_t limit) {
  tool::string out;
  for (char16_t c : value) {
    if (c <= 0x20 || c == 0x7F) continue;
    if (out.length() == limit) break;
    out.append(c < 0x80 ? char(tool::ascii::to_lower(char(c))) : '?');
  }
  return out;
}

bool contains_script_url(tool::wchars value) {
  tool::string v = url_reading(value, SIZE_MAX);
  for (const char* scheme : {"javascript:", "vbscript:", "livescript:", "data:text/html", "expression("})
    if (v.to_slice().index_of(tool::chars(scheme)) >= 0) return true;
  return false;
}

bool is_script_property(tool::wchars name) {
  tool::string n = url_reading(name, 64);
  for (const char* p : {"behavior", "-behavior", "prototype", "aspect", "-moz-binding"})
    if (n == p) return true;
  return false;
}

// The declarations of a style attribute that are plain style, split at semicolons outside
// quotes and brackets.
tool::ustring plain_declarations(tool::wchars style) {
  tool::ustring kept;
  size_t start = 0;
  int depth = 0;
  char16_t quote = 0;
  for (size_t i = 0; i <= style.length; ++i) {
    char16_t c = i < style.length ? style[i] : u';';
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == u'"' || c == u'\'') quote = c;
    else if (c == u'(') ++depth;
    else if (c == u')' && depth > 0) --depth;
    if (c != u';' || (depth > 0 && i < style.length)) continue;
    tool::wchars declaration(style.start + start, i - start);
    start = i + 1;
    int64_t colon = declaration.index_of(u':');
    if (colon < 0 || is_script_property(declaration.sub(0, size_t(colon))) || contains_script_url(declaration)) continue;
    if (!kept.is_empty()) kept.append(u';');
    kept.append(declaration);
  }
  return kept;
}

void clean_attributes(element& e) {
  tool::array<uint32_t> unsafe;
  tool::ustring style;
  bool restyle = false;
  for (const attribute_item& a : e.attributes.items) {
    tool::string name = attribute_name_of(a.name);
    bool event_handler = name.length() > 2 && tool::ascii::to_lower(name[0]) == 'o' && tool::ascii::to_lower(name[1]) == 'n';
    if (event_handler || same_name(name.to_slice(), "prototype") || contains_script_url(a.value)) {
      unsafe.push(a.name);
    } else if (a.name == attribute::id_style) {
      style = plain_declarations(a.value);
      restyle = true;
    }
  }
  for (uint32_t name : unsafe)
    while (e.attributes.remove(name)) {
    }
  if (!restyle) return;
  if (style.is_empty())
    e.attributes.remove(attribute::id_style);
  else
    e.attributes.set(attribute::id_style, style);
}

// Removes what is unsafe from the subtree, depth first with a stack of its own.
void clean_subtree(element* root) {
  tool::array<element*> todo;
  todo.push(root);
  while (!todo.is_empty()) {
    element* e = todo.pop();
    clean_attributes(*e);
    for (size_t i = e->children.length(); i-- > 0;) {
      node* child = e->children[i].ptr();
      bool unsafe = child->is_comment() || (child->is_element() && is_unsafe_tag(*static_cast<element*>(child)));
      if (unsafe)
        e->children[i]->remove_from_parent(true, nullptr);
      else if (child->is_element())
        todo.push(static_cast<element*>(child));
    }
  }
}

element* body_of(element* root) {
  tool::array<element*> todo;
  todo.push(root);
  while (!todo.is_empty()) {
    element* e = todo.pop();
    if (e->tag_id() == tag::id_body) return e;
    // The body lies at the top, inside html at most.
    if (e != root && e->tag_id() != tag::id_html) continue;
    for (const node_handle& child : e->children)
      if (child->is_element()) todo.push(static_cast<element*>(child.ptr()));
  }
  return nullptr;
}

}  // namespace

void sanitize_fragment(tool::bytes markup, tool::chars base_url, tool::array<uint8_t>& out) {
  tool::ustring url = tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(base_url.start), base_url.length));
  tool::handle<document> d(new document(url.to_slice(), tag::id_html));
  istream in(markup, tool::string(base_url), false);
  in.set_encoding("utf-8");
  parse_document(nullptr, in, d.ptr());
  element* root = body_of(d.ptr());
  if (!root) root = d.ptr();
  clean_subtree(root);
  ostream_8 writer;
  root->emit_children(writer);
  out = std::move(writer.buffer);
}

}  // namespace html
