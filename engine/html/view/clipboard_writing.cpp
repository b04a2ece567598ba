// Writing the system clipboard: a data set, text on its own, and a copied selection. A writer
// that replaces the content empties the clipboard and fills it while it holds it open once,
// so the user's clipboard is never left emptied by a second opening that failed. A block the
// clipboard refused is freed here; one it took is its own.
#include "html/dom/document.h"
#include "html/layout/range_markup.h"
#include "html/layout/selection_ctx.h"
#include "html/markup/ostream.h"
#include "html/view/clipboard.h"
#include "html/view/clipboard_blocks.h"
#include "html/view/clipboard_html_format.h"
#include "html/view/clipboard_opening.h"

namespace html::clipboard {

namespace {

bool put_block(UINT format, HGLOBAL block) {
  if (!block) return false;
  if (SetClipboardData(format, block)) return true;
  GlobalFree(block);
  return false;
}

bool put_html(tool::bytes cf_html) {
  tool::array<uint8_t> terminated(cf_html);
  terminated.push(0);
  return put_block(html_format(), bytes_block(terminated.to_slice()));
}

}  // namespace

void write_text_formats(tool::wchars text) {
  put_block(CF_UNICODETEXT, wide_text_block(text));
  put_block(CF_TEXT, ansi_text_block(text));
}

bool put_text(tool::wchars text) {
  clipboard_opening open;
  if (open.is_open()) write_text_formats(text);
  return true;
}

bool write_data(const data& d) {
  clipboard_opening open;
  if (!open.is_open()) return false;
  EmptyClipboard();
  bool written = false;
  for (const tool::handle<item>& i : d.items) {
    switch (i->kind) {
      case kind_text:
        write_text_formats(static_cast<const text_item*>(i.ptr())->text.to_slice());
        written = true;
        break;
      case kind_html: {
        const tool::string& html = static_cast<const html_item*>(i.ptr())->html;
        written |= put_html(tool::bytes(reinterpret_cast<const uint8_t*>(html.c_str()), html.length()));
        break;
      }
      case kind_file:
        if (d.may_give_files()) written |= put_block(CF_HDROP, file_list_block(static_cast<const file_item*>(i.ptr())->paths.to_slice()));
        break;
      case kind_image:
        written |= put_block(CF_DIB, bitmap_to_dib(*static_cast<const image_item*>(i.ptr())->bitmap));
        break;
      default: break;
    }
  }
  return written;
}

namespace {

// The selection as copying makes it: its text and its "HTML Format" bytes.
struct copied_selection {
  ostream_w text;
  tool::array<uint8_t> cf_html;
  tool::string source;
};

void copy_of(element* e, selection_ctx& selection, copied_selection& out) {
  view* v = e->get_document_view();
  ostream_8 markup;
  markup.withholds_passwords = true;
  if (selection.selection_type(v) == selection_ctx::type_cells) {
    elements_to_text(v, out.text, selection.selected.to_slice());
    cells_to_html(markup, selection.selected.to_slice());
  } else {
    bookmark_range r = selection.normalized_range();
    range_to_text(v, out.text, r.start, r.end);
    range_to_html(markup, r.start, r.end, e);
  }
  document* d = e->get_owner_document();
  out.source = d ? d->get_url().compose() : tool::string();
  make_cf_html(markup.buffer.to_slice(), out.source.to_slice(), out.cf_html);
}

}  // namespace

void copy_selection(element* e, selection_ctx& selection) {
  if (!e) return;
  copied_selection copied;
  copy_of(e, selection, copied);
  clipboard_opening open;
  if (!open.is_open()) return;
  EmptyClipboard();
  write_text_formats(copied.text.buffer.to_slice());
  if (!copied.cf_html.is_empty()) put_html(copied.cf_html.to_slice());
}

data_handle selection_data(element* e, selection_ctx& selection) {
  data_handle d(new data());
  if (!e) return d;
  copied_selection copied;
  copy_of(e, selection, copied);
  d->add_item(new text_item(tool::ustring(copied.text.buffer.to_slice())));
  if (!copied.cf_html.is_empty())
    d->add_item(new html_item(tool::string(reinterpret_cast<const char*>(copied.cf_html.data()), copied.cf_html.length()), copied.source));
  return d;
}

}  // namespace html::clipboard
