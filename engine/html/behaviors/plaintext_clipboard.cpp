// Pasting into the plain editor: text only. The clipboard's text replaces the selection as
// typing would, each CR LF, CR or LF in it starting a new line; data without text (a file
// list, a picture, markup alone) is refused. Reading asks the clipboard's permission first,
// as every reader does: a remote document reads it only during a user gesture.
#include "html/behaviors/plaintext_ctl.h"
#include "html/view/clipboard.h"

namespace html::behavior {

bool plaintext_ctl::can_paste() {
  if (!caret.is_live() || !element_ || !is_editable(element_)) return false;
  bool offered = false;
  clipboard::enum_formats([&](uint32_t kind) {
    offered = offered || kind == clipboard::kind_text;
    return true;
  });
  return offered;
}

bool plaintext_ctl::paste(view* v) {
  if (!element_ || !is_editable(element_) || !clipboard::may_read(v, element_)) return false;
  tool::ustring chars;
  if (!clipboard::get_text(chars) || chars.is_empty()) return false;
  return run_input_text(v, anchor, caret, chars.to_slice());
}

bool plaintext_ctl::paste_data(view* v, const clipboard::data& d, bookmark at) {
  auto* text = d.find_item<clipboard::text_item>(clipboard::kind_text);
  return text && insert_text_at(v, text->text.to_slice(), at);
}

}  // namespace html::behavior
