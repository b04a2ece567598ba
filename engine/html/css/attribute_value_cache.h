// CSS values read from attribute text, remembered by property and text: drawings repeat the
// same presentation attributes on thousands of elements. The values of a text depend only on
// the text and the base URL its references resolve against, so a new base forgets them all;
// texts naming constants (which the sheets define) are never remembered.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "html/css/css_value_parser.h"
#include "tool/text/slice.h"
#include "tool/text/string.h"

namespace html {

class attribute_value_cache {
public:
  // Past this many texts the cache starts again empty.
  static constexpr size_t capacity = 1024;

  // Whether the values of text may be remembered.
  static bool keeps(tool::wchars text);
  // The values remembered for the text; null when there are none. A text that read as
  // nothing is remembered as an empty list.
  const value_list* find(uint32_t property, tool::wchars text) const;
  // The values as remembered; null for a text that is never remembered.
  const value_list* remember(uint32_t property, tool::wchars text, const value_list& values);
  // Forgets everything when the base differs from the one the values were read against.
  void use_base(const tool::string& base);
  size_t size() const { return values_.size(); }

private:
  struct key_view {
    uint32_t property;
    tool::wchars text;
  };
  struct key {
    uint32_t property;
    tool::ustring text;
  };
  struct key_hash {
    using is_transparent = void;
    size_t operator()(const key_view& k) const;
    size_t operator()(const key& k) const { return (*this)(key_view{k.property, k.text.to_slice()}); }
  };
  struct key_equal {
    using is_transparent = void;
    static key_view view_of(const key& k) { return {k.property, k.text.to_slice()}; }
    static key_view view_of(const key_view& k) { return k; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      key_view x = view_of(a), y = view_of(b);
      return x.property == y.property && x.text == y.text;
    }
  };

  std::unordered_map<key, value_list, key_hash, key_equal> values_;
  tool::string base_;
};

}  // namespace html
