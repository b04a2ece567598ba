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

void copy_selection(element* e, selection_ctx& selection) {
  if (!e) return;
  view* v = e->get_document_view();
  ostream_w text;
  ostream_8 markup;
  if (selection.selection_type(v) == selection_ctx::type_cells) {
    elements_to_text(v, text, selection.selected.to_slice());
    cells_to_html(markup, selection.selected.to_slice());
  } else {
    bookmark_range r = selection.normalized_range();
    range_to_text(v, text, r.start, r.end);
    range_to_html(markup, r.start, r.end, e);
  }
  document* d = e->get_owner_document();
  tool::string source = d ? d->get_url().compose() : tool::string();
  tool::array<uint8_t> cf_html;
  make_cf_html(markup.buffer.to_slice(), source.to_slice(), cf_html);
  clipboard_opening open;
  if (!open.is_open()) return;
  EmptyClipboard();
  write_text_formats(text.buffer.to_slice());
  if (!cf_html.is_empty()) put_html(cf_html.to_slice());
}

}  // namespace html::clipboard
