// "Element.ClassList": the element's class names, read from its "class" attribute at every call
// (words between white space, compared unit by unit) and changed by setting that attribute.
#include <iterator>

#include "html/markup/attribute_names.h"
#include "tool/containers/array.h"
#include "xdomjs/dom/binding_conversions.h"
#include "xdomjs/dom/collection_classes.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {
namespace {

// Gives scripts a live list of an element's class names. A call converts its script arguments
// first, since a conversion can run script, then finds the element with class_list_this and
// borrows the attribute's text with class_text. Readers walk that text with each_class_name.
// Editors build a separate string and store it in one step, so the borrowed text is not changed
// while it is being walked. The iterators count with the same walk, one index per step.
constexpr uint32_t class_attribute = html::attribute::id_class;

bool is_class_space(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r'; }

// Calls f with each class name in order until it answers true; whether one did.
template <class F>
bool each_class_name(tool::wchars text, F&& f) {
  // The names handed to f are slices of text, not copies, so f must not change the attribute
  // behind it. For " a  b", f gets the slice at 1 and then the one at 4, both of length 1.
  size_t i = 0;
  while (i < text.length) {
    while (i < text.length && is_class_space(text[i])) ++i;
    size_t from = i;
    while (i < text.length && !is_class_space(text[i])) ++i;
    // White space at the end leaves from equal to i, and the length test keeps that empty word
    // from f.
    if (i > from && f(text.sub(from, i - from))) return true;
  }
  return false;
}

// The slice points into the attribute's own value and is good only until that value changes. A
// missing attribute and an empty one both come back empty.
tool::wchars class_text(const html::element* e) {
  const html::attribute_item* a = e->attributes.find(class_attribute);
  return a ? a->value.to_slice() : tool::wchars();
}

// Words are never empty and hold no white space, so an empty name or one such as "a b" is never
// found.
bool has_class_name(tool::wchars text, tool::wchars name) {
  return each_class_name(text, [&](tool::wchars n) { return n == name; });
}

// Repeated names count each time: "a b a" gives 3. The comma expression ends in false so that the
// walk reaches the last word.
int32_t class_name_count(tool::wchars text) {
  int32_t n = 0;
  each_class_name(text, [&](tool::wchars) { return ++n, false; });
  return n;
}

// Leaves out untouched when it answers false, which includes a negative index. For "a b" and index
// 1, the first word compares 0 and moves on, the second compares 1 and is taken.
bool class_name_at(tool::wchars text, int32_t index, tool::wchars& out) {
  int32_t at = 0;
  return index >= 0 && each_class_name(text, [&](tool::wchars n) {
    if (at++ != index) return false;
    out = n;
    return true;
  });
}

void append_name(tool::ustring& text, tool::wchars name) {
  if (!text.is_empty()) text.append(u' ');
  text.append(name);
}

// The names that pass, joined by single spaces.
template <class Keep>
tool::ustring joined_names(tool::wchars text, Keep&& keep) {
  // White space is normalised on the way: " a  b " with everything kept becomes "a b". Repeated
  // names that pass stay repeated, and the text is empty when none pass.
  tool::ustring out;
  each_class_name(text, [&](tool::wchars n) {
    if (keep(n)) append_name(out, n);
    return false;
  });
  return out;
}

void set_class_text(JSContext* ctx, html::element* e, const tool::ustring& text) {
  e->set_attribute(class_attribute, text, xcontext(ctx).get_view());
}

html::element* class_list_this(JSValueConst self) {
  return collection_element(self, dom_class::class_list, "Element was deleted");
}

// Narrows the slice at both ends without copying; spacing between the names stays.
tool::wchars trimmed(tool::wchars text) {
  while (text.length && is_class_space(text.first())) text = text.sub(1);
  while (text.length && is_class_space(text.last())) text = text.head(text.length - 1);
  return text;
}

JSValue class_list_item(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  int32_t index = js_to_int(ctx, arg_at(argc, argv, 0));
  tool::wchars name;
  // The result is not checked: when no word has the index, name keeps its default value and that
  // is what gets converted.
  class_name_at(class_text(class_list_this(self)), index, name);
  return wstring_to_js(ctx, name);
}

JSValue class_list_contains(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  tool::ustring name = js_to_wstring(ctx, arg_at(argc, argv, 0));
  return JS_NewBool(ctx, has_class_name(class_text(class_list_this(self)), name.to_slice()));
}

// Takes copies of every argument before the caller borrows the attribute's text, because a
// toString in script could change the attribute and leave that slice dangling.
tool::array<tool::ustring> name_arguments(JSContext* ctx, int argc, JSValueConst* argv) {
  tool::array<tool::ustring> names;
  for (int i = 0; i < argc; ++i) names.push(js_to_wstring(ctx, argv[i]));
  return names;
}

// The text stays as it was; the names not present follow it, in the order given.
JSValue class_list_add(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  tool::array<tool::ustring> names = name_arguments(ctx, argc, argv);
  // The handle holds the element until the call ends, through the change of its attribute.
  html::element_handle e(class_list_this(self));
  tool::wchars current = class_text(e.ptr());
  tool::ustring text(trimmed(current));
  bool added = false;
  for (const tool::ustring& name : names)
    if (!has_class_name(current, name.to_slice())) {
      append_name(text, name.to_slice());
      added = true;
    }
  // With nothing new the attribute is not set at all, so even its outer white space stays.
  if (added) set_class_text(ctx, e.ptr(), text);
  return JS_NewBool(ctx, added);
}

JSValue class_list_remove(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  tool::array<tool::ustring> names = name_arguments(ctx, argc, argv);
  html::element_handle e(class_list_this(self));
  bool removed = false;
  // The assignment inside the return notes a hit and answers false in one go, which drops the
  // word. Every copy goes: removing "a" from "a b a" leaves "b".
  tool::ustring text = joined_names(class_text(e.ptr()), [&](tool::wchars n) {
    for (const tool::ustring& name : names)
      if (n == name.to_slice()) return !(removed = true);
    return true;
  });
  // The rebuilt text is thrown away when no name matched. When the last name goes, the attribute
  // stays with an empty value, whereas toggle removes it.
  if (removed) set_class_text(ctx, e.ptr(), text);
  return JS_NewBool(ctx, removed);
}

JSValue class_list_toggle(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  // Three states: -1 when no second argument counts as given, 0 to force the name off, 1 to force
  // it on. An explicit undefined is the same as leaving it out.
  int force = (argc > 1 && !JS_IsUndefined(argv[1]) &&
              JS_VALUE_GET_TAG(argv[1]) != JS_TAG_UNINITIALIZED) ? JS_ToBool(ctx, argv[1]) : -1;
  tool::ustring name = js_to_wstring(ctx, arg_at(argc, argv, 0));
  html::element_handle e(class_list_this(self));
  // Looked up here and not through class_text, because the code below must tell a missing
  // attribute from an empty one.
  const html::attribute_item* attribute = e->attributes.find(class_attribute);
  tool::wchars current = attribute ? attribute->value.to_slice() : tool::wchars();
  bool present = has_class_name(current, name.to_slice());
  bool wanted = force < 0 ? !present : force > 0;
  if (wanted && !present) {
    // The old text is kept as it is and a space follows whenever the attribute exists, so an empty
    // attribute plus "a" becomes " a". Readers skip the leading space.
    tool::ustring text(current);
    if (attribute) text.append(u' ');
    text.append(name.to_slice());
    set_class_text(ctx, e.ptr(), text);
  } else if (!wanted && present) {
    tool::ustring text = joined_names(current, [&](tool::wchars n) { return n != name.to_slice(); });
    if (text.is_empty())
      e->remove_attribute(class_attribute, xcontext(ctx).get_view());
    else
      set_class_text(ctx, e.ptr(), text);
  }
  // Read afresh from the element, since current may point into the value that was just replaced.
  return JS_NewBool(ctx, has_class_name(class_text(e.ptr()), name.to_slice()));
}

// The new name goes last, even when it was there already.
JSValue class_list_replace(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  tool::ustring replacement = js_to_wstring(ctx, arg_at(argc, argv, 1));
  tool::ustring old = js_to_wstring(ctx, arg_at(argc, argv, 0));
  html::element_handle e(class_list_this(self));
  tool::wchars current = class_text(e.ptr());
  if (!has_class_name(current, old.to_slice())) return JS_FALSE;
  // Drops the replacement as well as the old name, so that it appears just once after the append.
  // Replacing "a" by "c" in "a b c" keeps "b" and ends as "b c".
  tool::ustring text = joined_names(current, [&](tool::wchars n) {
    return n != old.to_slice() && n != replacement.to_slice();
  });
  append_name(text, replacement.to_slice());
  set_class_text(ctx, e.ptr(), text);
  return JS_TRUE;
}

JSValue class_list_length(JSContext* ctx, JSValueConst self) {
  return JS_NewInt32(ctx, class_name_count(class_text(class_list_this(self))));
}

JSValue class_list_value(JSContext* ctx, JSValueConst self) { return wstring_to_js(ctx, class_text(class_list_this(self))); }

// Empty text removes the attribute, but text of white space alone is stored as given. The
// conversion is finished before the raw element pointer is taken.
JSValue class_list_set_value(JSContext* ctx, JSValueConst self, JSValueConst value) {
  tool::ustring text = js_to_wstring(ctx, value);
  html::element* e = class_list_this(self);
  if (text.is_empty())
    e->remove_attribute(class_attribute, xcontext(ctx).get_view());
  else
    set_class_text(ctx, e, text);
  return JS_UNDEFINED;
}

// The three ways of the class list's iterators: [index, name] pairs, names, indexes.
enum class class_list_mode { entries, values, keys };

// Serves as the Item of element_item_iterator, so out is written only when the answer is true.
// Every step counts from the start of the current text: if a loop over "a b c" removes "a" during
// its first step, index 1 is then "c" and "b" is skipped.
template <class_list_mode Mode>
bool class_list_item_at(JSContext* ctx, html::element* e, int32_t index, JSValue& out) {
  tool::wchars name;
  if (!class_name_at(class_text(e), index, name)) return false;
  if constexpr (Mode == class_list_mode::keys) {
    out = JS_NewInt32(ctx, index);
  } else if constexpr (Mode == class_list_mode::values) {
    out = wstring_to_js(ctx, name);
  } else {
    out = JS_NewArray(ctx);
    // Setting a property takes over the new value's reference, so neither item is freed here.
    JS_SetPropertyUint32(ctx, out, 0, JS_NewInt32(ctx, index));
    JS_SetPropertyUint32(ctx, out, 1, wstring_to_js(ctx, name));
  }
  return true;
}
template <class_list_mode Mode>
using class_list_value_iterator = element_item_iterator<class_list_item_at<Mode>>;

// The iterator holds the element and not the list object, so it goes on working after the list is
// released.
template <class_list_mode Mode>
JSValue class_list_iterate(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  return element_items<class_list_value_iterator<Mode>>(ctx, class_list_this(self));
}

}  // namespace

// The numbers are the functions' script-visible "length", not limits: add and remove read all the
// arguments they are given.
const JSCFunctionListEntry class_list_members[] = {
    entry::string_property("[Symbol.toStringTag]", "Element.ClassList", JS_PROP_CONFIGURABLE),
    entry::method("item", 1, guarded<class_list_item>),
    entry::method("contains", 1, guarded<class_list_contains>),
    entry::method("add", 1, guarded<class_list_add>),
    entry::method("remove", 1, guarded<class_list_remove>),
    entry::method("toggle", 2, guarded<class_list_toggle>),
    entry::getter("length", guarded_getter<class_list_length>),
    entry::getter_setter("value", guarded_getter<class_list_value>, guarded_setter<class_list_set_value>),
    entry::method("[Symbol.iterator]", 0, guarded<class_list_iterate<class_list_mode::values>>),
    entry::method("entries", 0, guarded<class_list_iterate<class_list_mode::entries>>),
    entry::method("keys", 0, guarded<class_list_iterate<class_list_mode::keys>>),
    entry::method("values", 0, guarded<class_list_iterate<class_list_mode::values>>),
    entry::method("replace", 2, guarded<class_list_replace>),
};
// Computed beside the table because only here is the array's size known; the header declares it
// without one.
const int class_list_member_count = int(std::size(class_list_members));

}  // namespace qjs
