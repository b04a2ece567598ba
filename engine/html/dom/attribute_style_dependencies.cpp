// The answers to whether an attribute change restyles (deeply or not) or relays out an
// element: the attributes the document's and the master's rules read, fixed lists, and the
// attributes that generated content shows.
#include "html/css/master_style_sheet.h"
#include "html/css/style_bag.h"
#include "html/dom/document.h"
#include "html/markup/attribute_names.h"
#include "html/style/css_content.h"
#include "html/style/style.h"
#include "tool/text/ustring_ignore_case.h"
#include "tool/value/value_objects.h"

namespace html {

namespace {

// Attributes that always restyle: those marked deep restyle the subtree.
struct attribute_rule {
  uint32_t id;
  bool deep;
};
constexpr attribute_rule fixed_attributes[] = {
    {1, true},   {2, true},   {7, true},   {13, true},  {18, true},  {19, true},  {20, true},  {22, true},
    {23, true},  {24, true},  {25, true},  {26, true},  {27, true},  {28, true},  {32, true},  {33, true},
    {36, true},  {67, true},  {71, true},  {72, true},  {73, true},  {74, true},  {125, true}, {4, false},
    {16, false}, {17, false}, {21, false}, {35, false}, {97, false}, {98, false}, {99, false}, {100, false},
    {101, false}, {102, false}, {103, false}, {104, false}, {105, false}, {106, false}, {107, false}, {112, false},
    {113, false}, {120, false}, {121, false},
};

// The name of an attribute as "content" spells it, made only once a call that may read it is
// met: most attribute changes find no generated content that reads attributes at all.
class content_attribute_name {
public:
  explicit content_attribute_name(uint32_t id) : id(id) {}
  tool::wchars text() {
    if (!made) {
      tool::string narrow = attribute_name_of(id);
      wide = tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(narrow.c_str()), narrow.length()));
      made = true;
    }
    return wide.to_slice();
  }

private:
  uint32_t id;
  bool made = false;
  tool::ustring wide;
};

// The call function(name) of that one attribute name.
bool call_reads(const tool::value& v, tool::wchars function, content_attribute_name& name) {
  if (!v.is_function()) return false;
  const tool::function_value* call = v.get_function();
  if (!(call->name == function) || call->items.size() != 1) return false;
  const tool::value& argument = call->items.item_at(0).val;
  return argument.is_string() && tool::ustring_ignore_case::equal(argument.get_chars(), name.text());
}

// The style's "content" is such a call, or a list with one among its items.
bool content_reads(const style& s, tool::wchars function, content_attribute_name& name) {
  if (!s.content.is_array()) return call_reads(s.content, function, name);
  for (const tool::value& item : s.content.array_items())
    if (call_reads(item, function, name)) return true;
  return false;
}

// The style the element's content was made from: one dropped for a pending restyle leaves the
// content shown as its last style made it, and an attribute that one read still reaches it.
const style& content_style(const element& e) {
  return e.computed_style->is_placeholder() ? *e.previous_style : *e.computed_style;
}

// The element's own content or that of its ::before, ::after or ::marker reads the attribute.
bool content_of_reads(const element& e, tool::wchars function, content_attribute_name& name) {
  if (content_reads(content_style(e), function, name)) return true;
  const css_content* g = e.generated();
  if (!g) return false;
  for (const element* p : {g->before.ptr(), g->after.ptr(), g->marker.ptr()})
    if (p && content_reads(content_style(*p), function, name)) return true;
  return false;
}

}  // namespace

bool element::content_uses_attribute(uint32_t attribute_id) const {
  content_attribute_name name(attribute_id);
  if (content_of_reads(*this, tool::wchars(u"attr"), name)) return true;
  // parent-attr() reads the parent: of a child, or of the child that generated a pseudo-element.
  for (const node_handle& n : children)
    if (n->is_element() && content_of_reads(static_cast<const element&>(*n), tool::wchars(u"parent-attr"), name))
      return true;
  return false;
}

bool element::attribute_affects_style(uint32_t attribute_id, bool& deep) const {
  deep = false;
  document* d = get_owner_document();
  bool found = d && d->get_style_bag().attribute_dependency(attribute_id, deep);
  if (!found) {
    tool::handle<style_bag> master = get_master_style_bag();
    found = master && master->attribute_dependency(attribute_id, deep);
  }
  for (const attribute_rule& r : fixed_attributes) {
    if (r.id != attribute_id) continue;
    if (r.deep) deep = true;
    return true;
  }
  if (found) return true;
  // Generated elements are restyled only with their subtree.
  if (!content_uses_attribute(attribute_id)) return false;
  deep = true;
  return true;
}

bool element::attribute_affects_layout(uint32_t attribute_id) const {
  return attribute_id == 9 || attribute_id == 10 || attribute_id == 87 || attribute_id == 88;
}

}  // namespace html
