// Attributes given as a value, as scripts and element descriptions pass them: one name, a
// (name, value) pair, or a map of names to values.
#include "html/dom/attribute_list.h"
#include "html/markup/attribute_names.h"
#include "tool/text/text_ops.h"
#include "tool/value/value.h"
#include "tool/value/value_items.h"

namespace html {

namespace {

uint32_t name_id_of(const tool::value& name) {
  return attribute_id_of(tool::to_utf8_bom(name.to_string().to_slice(), false));
}

// Goes through set(), so a name already in the list has its value replaced and the change notes
// are made there.
void set_pair(attribute_list& list, const tool::value& name, const tool::value& text) {
  list.set(name_id_of(name), text.to_string());
}

// A script object's items, when it answers exactly two.
bool object_pair(const tool::value& v, tool::value& first, tool::value& second) {
  size_t count = 0;
  tool::for_each(v, [&](const tool::value&, const tool::value& item) {
    if (count == 0) first = item;
    if (count == 1) second = item;
    // A third item brings count to 3 and answers false to end the visit, so only exactly two items
    // pass the test below. On failure first and second may be partly filled, and the caller drops
    // them.
    return ++count <= 2;
  });
  return count == 2;
}

// Of two keys that give the same name id, the one visited later wins.
void set_each(attribute_list& list, const tool::value& v) {
  tool::for_each(v, [&](const tool::value& key, const tool::value& item) {
    set_pair(list, key, item);
    return true;
  });
}

}  // namespace

bool attribute_list::set_from_value(const tool::value& v) {
  switch (v.type()) {
    case tool::value::t_string:
      set(name_id_of(v), tool::ustring());
      // A name already present loses its value here: it is set to the empty text.
      return true;
    case tool::value::t_array: {
      tool::slice<tool::value> items = v.array_items();
      if (items.length != 2) return false;
      set_pair(*this, items[0], items[1]);
      return true;
    }
    case tool::value::t_map:
    case tool::value::t_functor:
      // An empty map still counts as success, with nothing set.
      set_each(*this, v);
      return true;
    case tool::value::t_object: {
      if (v.units() == 1) {
        set_each(*this, v);
        return true;
      }
      tool::value first, second;
      // The pair is read in full before anything is set, so a refused object leaves the list as it
      // was.
      if (v.units() != 0 || !object_pair(v, first, second)) return false;
      set_pair(*this, first, second);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace html

bool tool::value::to_attribute_list(const value& v, html::attribute_list& out) {
  // Emptied first, so a value that is refused leaves out empty and not with its earlier
  // attributes.
  out = html::attribute_list();
  return out.set_from_value(v);
}
