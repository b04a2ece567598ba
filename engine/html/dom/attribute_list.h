// The attributes of an element: (name id, value) items in insertion order and the count of "@"
// attributes. The names of the "class" attribute are read from its value when asked for, so
// that an element keeps no second list beside its items.
#pragma once

#include <cstdint>
#include <utility>

#include "tool/containers/array.h"
#include "tool/text/slice.h"
#include "tool/text/string.h"

namespace tool {
class value;
}  // namespace tool

namespace html {

class length;
class ostream;

struct attribute_item {
  uint32_t name = 0;
  tool::ustring value;
};

// Ids 0xFFFFFFFE and 0xFFFFFFFF stand for an unknown name, as id 0 does.
constexpr uint32_t normal_name_id(uint32_t id) { return id >= 0xFFFFFFFEu ? 0 : id; }

class attribute_list {
public:
  attribute_list() = default;
  // A copy shares the value strings.
  attribute_list(const attribute_list& o) = default;
  attribute_list& operator=(const attribute_list& o) {
    assign(o);
    return *this;
  }
  attribute_list(attribute_list&& o) noexcept { *this = std::move(o); }
  attribute_list& operator=(attribute_list&& o) noexcept {
    items = std::move(o.items);
    at_count = std::exchange(o.at_count, 0);
    return *this;
  }

  size_t size() const { return items.length(); }
  const attribute_item* find(uint32_t name) const;
  bool has(uint32_t name) const { return find(name) != nullptr; }
  // The value, or the default (empty when none) when absent.
  tool::ustring get(uint32_t name, const char16_t* default_text = nullptr) const;
  bool try_get(uint32_t name, tool::ustring& out) const;
  // The value as a URL against the base: empty when absent or empty; a "#" fragment as it is;
  // anything else joined with the base.
  tool::string get_url(tool::chars base, uint32_t name) const;
  // Absent gives the default; present is false only for exactly "false", "no" or "off".
  bool get_bool(uint32_t name, bool default_value) const;
  // 1, 0, or 255 when absent.
  uint8_t get_bool3(uint32_t name) const;
  // Sets the first item of that name, or appends one; false when the value was already that.
  bool set(uint32_t name, const tool::ustring& value) { return set(name, tool::ustring(value)); }
  bool set(uint32_t name, tool::ustring&& value);
  bool set_slice(uint32_t name, tool::wchars value) { return set(name, tool::ustring(value)); }
  bool remove(uint32_t name);
  // The value read as a CSS length, bare numbers by the mode (html::length::parse_mode); the
  // default when absent or unreadable.
  length get_length(uint32_t name, const length& default_length, int number_mode) const;
  // The value read as words of the "window-corners" table (window_attributes.cpp): not set
  // when absent or unrecognised.
  int32_t get_window_corners(uint32_t name) const;
  // The item at a position; out of range, a shared empty item (unknown name, empty value).
  attribute_item& item_at_mut(size_t position);
  // Sets the number of items: new ones have an unknown name and an empty value.
  void resize(size_t count);
  // Sets attributes from a value: a string names one with an empty value; a pair (an array or
  // a script object of two items) gives a name and its value; a map or a script object with
  // units 1 gives one per key. False, with nothing set, for any other value.
  bool set_from_value(const tool::value& v);
  // Takes the other list's items (sharing their strings) with the "@" count.
  void assign(const attribute_list& o);
  // Lays the other list over this one, its last item first: present names take the new value,
  // absent ones are appended.
  void merge(const attribute_list& o);
  // Whether the lists differ item by item; the "@" count is derived and not compared.
  bool differs(const attribute_list& o) const;
  bool equals(const attribute_list& o) const { return !differs(o); }
  // Every wanted attribute is present, with the same value (compared exactly) where the wanted
  // one has a value: an empty wanted value asks only for presence.
  bool contains_all(const attribute_list& wanted) const;
  void clear();
  // Writes " name" for each item, with ="value" (escaped) when the value is not empty.
  // Every attribute but the one named left_out (0: none).
  void emit_html(ostream& out, uint32_t left_out = 0) const;

  // The names of the "class" value (see class_name_reader); none without one.
  class class_name_range class_names() const;

  tool::array<attribute_item> items;
  // The attributes whose names begin with "@".
  int32_t at_count = 0;
};

// "false", "no" and "off" are false; every other text is true, the empty one included.
bool is_true_text(tool::wchars text);

// Reads the class names of a "class" value: the text is cut at every single space, so adjacent,
// leading and trailing spaces give empty names; an empty value has none.
class class_name_reader {
public:
  explicit class_name_reader(tool::wchars text) : rest_(text), more_(!text.empty()) {}
  bool next(tool::wchars& name);

private:
  tool::wchars rest_;
  bool more_;
};

// The class names of a value as a range: for (tool::wchars name : list.class_names()).
class class_name_range {
public:
  explicit class_name_range(tool::wchars text) : text_(text) {}

  class iterator {
  public:
    explicit iterator(tool::wchars text) : reader_(text) { ++*this; }
    iterator() : reader_({}), done_(true) {}
    tool::wchars operator*() const { return name_; }
    iterator& operator++() {
      done_ = !reader_.next(name_);
      return *this;
    }
    bool operator==(const iterator& o) const { return done_ && o.done_; }

  private:
    class_name_reader reader_;
    tool::wchars name_;
    bool done_ = false;
  };
  iterator begin() const { return iterator(text_); }
  iterator end() const { return iterator(); }
  bool is_empty() const { return text_.empty(); }
  size_t length() const {
    size_t n = 0;
    for (iterator i = begin(); !(i == end()); ++i) ++n;
    return n;
  }

private:
  tool::wchars text_;
};

}  // namespace html
