// Cut and paste in the rich-text editor. A paste takes the clipboard's HTML first (as the
// page it came from wrote it, through the sanitizing reader), else its image, else its text;
// the text-only paste takes the text alone. Reading asks the clipboard's permission first: a
// remote document reads it only during a user gesture.
#include "html/behaviors/richtext_ctl.h"
#include "html/view/clipboard.h"
#include "html/view/view.h"

namespace html::behavior {

bool richtext_ctl::can_paste() {
  if (!caret.is_live() || !element_ || !is_editable(element_)) return false;
  bool offered = false;
  clipboard::enum_formats([&](uint32_t kind) {
    offered = offered || kind == clipboard::kind_text || kind == clipboard::kind_html || kind == clipboard::kind_image;
    return true;
  });
  return offered;
}

bool richtext_ctl::paste(view* v) {
  if (!element_ || !clipboard::may_read(v, element_)) return false;
  clipboard::data_handle d = clipboard::get_data();
  return d && paste_data(v, *d, {});
}

bool richtext_ctl::paste_text(view* v) {
  if (!element_ || !clipboard::may_read(v, element_)) return false;
  clipboard::data_handle d = clipboard::get_data();
  clipboard::item* text = d ? d->find(clipboard::kind_text) : nullptr;
  if (!text) return false;
  tool::handle<clipboard::data> only_text(new clipboard::data());
  only_text->add_item(text);
  return paste_data(v, *only_text, {});
}

bool richtext_ctl::paste_data(view* v, const clipboard::data& d, bookmark at) {
  if (auto* html = d.find_item<clipboard::html_item>(clipboard::kind_html))
    return run_insert_html(v, html->markup(), at, tool::handle<clipboard::html_item>(html));
  if (auto* image = d.find_item<clipboard::image_item>(clipboard::kind_image); image && image->bitmap)
    return paste_image(v, image->bitmap.ptr(), at);
  if (auto* text = d.find_item<clipboard::text_item>(clipboard::kind_text)) return insert_text_at(v, text->text.to_slice(), at);
  return false;
}

bool richtext_ctl::cut(view* v) {
  if (!can_cut(v) || !copy(v)) return false;
  bookmark left = run_delete_range(v, anchor, caret, false);
  if (!left.is_live()) return false;
  select(v, left, {});
  return true;
}

}  // namespace html::behavior
