// The laid-out texts a script graphics object drew last, so that drawing the same text in the
// same style for the same element again reuses its layout instead of laying it out anew. A ring
// of 256 entries: once full, each new entry takes the place of the oldest.
#pragma once

#include <array>
#include <cstdint>

#include "gool/text_layout.h"
#include "html/dom/element.h"
#include "html/style/style.h"
#include "tool/text/string.h"
#include "tool/weak.h"

namespace qjs {

class text_layout_cache {
public:
  static constexpr uint32_t capacity = 256;

  // The layout kept for the text, element and style (the same objects); null when none is.
  gool::text_layout* find(tool::wchars text, const html::element* host, const html::style* style) const;
  // Keeps the layout, in the place of the oldest once the ring is full.
  void add(tool::wchars text, html::element* host, html::style* style, gool::text_layout* layout);
  uint32_t size() const { return count_; }
  void clear();

private:
  struct entry {
    tool::ustring text;
    tool::weak_handle<html::element> host;
    tool::handle<html::style> style;
    tool::handle<gool::text_layout> layout;
  };
  std::array<entry, capacity> entries_;
  uint32_t oldest_ = 0, next_ = 0, count_ = 0;
  bool full_ = false;
};

}  // namespace qjs
