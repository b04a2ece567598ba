// The data set and its items' text forms.
#include "html/view/clipboard_data.h"

#include "tool/text/text_ops.h"

namespace html::clipboard {

tool::bytes item::text_form() const {
  // A flag rather than an empty array tells whether the form was made, so a kind without text is
  // asked once. The slice points into the item and lives no longer than it.
  if (!text_form_made_) {
    make_text_form(text_form_);
    text_form_made_ = true;
  }
  return text_form_.to_slice();
}

void text_item::make_text_form(tool::array<uint8_t>& out) const { tool::append_utf8(text.to_slice(), out); }

void link_item::make_text_form(tool::array<uint8_t>& out) const {
  tool::append_utf8(url.to_slice(), out);
  out.push(0);
  tool::append_utf8(caption.to_slice(), out);
}

void file_item::make_text_form(tool::array<uint8_t>& out) const {
  for (size_t i = 0; i < paths.length(); ++i) {
    // Separators stand between paths only, with none after the last.
    if (i) out.push(0);
    tool::append_utf8(paths[i].to_slice(), out);
  }
}

void data::add_item(item* i) {
  if (!i) return;
  for (tool::handle<item>& existing : items)
    if (existing->kind == i->kind) {
      // The new item takes the old one's place in the order.
      existing = i;
      return;
    }
  items.push(tool::handle<item>(i));
}

item* data::find(uint32_t kind) const {
  for (const tool::handle<item>& i : items)
    if (i->kind == kind) return i.ptr();
  return nullptr;
}

// An empty origin matches neither scheme and so may give files.
bool data::may_give_files() const { return origin.scheme != tool::chars("http") && origin.scheme != tool::chars("https"); }

}  // namespace html::clipboard
