// List markers: the marker kinds of "list-style-type", the numbering texts, the record a list
// item keeps of the marker text it made, and the item's number in its list.
#pragma once

#include <cstdint>

#include "tool/resource.h"
#include "tool/text/string.h"

namespace html {

class element;
class style;
class view;

namespace list_type {
enum : int32_t {
  none = 0, disc = 1, circle = 2, square = 3, decimal = 4, lower_roman = 5, upper_roman = 6,
  lower_alpha = 7, upper_alpha = 8, index = 9, tree_line = 11,
};
// Stored values of 10 and from 12 on are the character that is the marker.
constexpr bool is_character(int32_t type) { return type == 10 || type >= 12; }
constexpr bool is_bullet(int32_t type) { return type >= disc && type <= square; }
constexpr bool is_counter(int32_t type) { return type >= decimal && type <= index; }
}  // namespace list_type

// The marker text of a type for a number: "%d." for decimal, roman and alphabetic numerals
// with a period, "%d" for index, the character itself for a character type; empty otherwise.
tool::ustring list_marker_text(int32_t type, int64_t number);

// What a list item's marker was made for, kept in its layout data: the text is remade only
// when the type or the number changes.
class list_marker : public tool::resource {
public:
  tool::chars get_type_name() const override { return tool::chars("html.list_marker"); }
  // Refreshes the text for the type and number; true when it changed.
  bool update(int32_t new_type, int32_t new_number);

  int32_t type = 0;
  int32_t number = 0;
  tool::ustring text;
  // The item's ordinal as last counted, valid for the numbering epoch, list type and place
  // among its siblings it was counted at; numbering stops walking back at it.
  int64_t counted = 0;
  uint64_t counted_epoch = 0;
  int32_t counted_type = 0;
  int32_t counted_index = -1;
  bool made = false;
  // The generated ::marker showing the text, and the item's style it was made under.
  tool::handle<element> marker_element;
  tool::handle<style> marker_style;
};

// The item's marker record, made on first need; null without layout data of its own.
list_marker* list_marker_of(element* e);

}  // namespace html
