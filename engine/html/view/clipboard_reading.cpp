// Reading the system clipboard: the kinds it holds, each kind's item, and the data set of them
// all. Every block is read within its size; HTML becomes an item through the sanitizing
// reader, and a link's caption comes from its file descriptor when it has one.
#include "html/view/clipboard.h"
#include "html/view/clipboard_blocks.h"
#include "html/view/clipboard_opening.h"
#include "tool/text/string_convert.h"
#include "tool/url/url.h"

namespace html::clipboard {

namespace {

// Longer text is cut to 268,435,455 UTF-16 units before its characters are checked.
constexpr size_t largest_clipboard_text = 0xFFFFFFF;

// Control characters other than tab, line feed and carriage return shown as "?".
tool::ustring shown_text(tool::wchars text) {
  tool::ustring out(text.head(largest_clipboard_text));
  for (char16_t& c : out.target())
    if (c < 32 && c != u'\t' && c != u'\n' && c != u'\r') c = u'?';
  return out;
}

// True for ".url" in either letter case: setting bit 0x20 turns 'U' (0x55) into 'u' (0x75). The
// length test comes first because length - 4 is unsigned and would wrap for a shorter caption.
bool ends_with_url_extension(tool::wchars caption) {
  if (caption.length < 4) return false;
  tool::wchars tail = caption.sub(caption.length - 4);
  return tail[0] == u'.' && (tail[1] | 0x20) == u'u' && (tail[2] | 0x20) == u'r' && (tail[3] | 0x20) == u'l';
}

tool::ustring file_url_of(tool::wchars path) {
  tool::string url = tool::url::file_url_from_path(path);
  return tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(url.c_str()), url.length()));
}

// Opens the clipboard for itself; a failed opening and an absent file list both give an empty
// array.
tool::array<tool::ustring> clipboard_file_list() {
  clipboard_opening open;
  HANDLE drop = open.is_open() ? GetClipboardData(CF_HDROP) : nullptr;
  return drop ? read_file_list(drop) : tool::array<tool::ustring>();
}

}  // namespace

// Calls back while the clipboard is held open, in the order the system lists the formats. The
// callback's result does not stop the walk; it only says whether that kind is settled.
void enum_formats(const std::function<bool(uint32_t kind)>& callback) {
  UINT html = html_format(), link = url_format();
  if (CountClipboardFormats() == 0) return;
  clipboard_opening open;
  if (!open.is_open()) return;
  uint32_t reported = 0;
  for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f)) {
    uint32_t kind = 0;
    if (f == CF_TEXT || f == CF_UNICODETEXT) kind = kind_text;
    else if (f == CF_BITMAP) kind = kind_image;
    else if (f == CF_HDROP) kind = kind_file;
    else if (f == html) kind = kind_html;
    else if (f == link) kind = kind_link;
    // CF_UNICODETEXT and CF_TEXT both map to text, so a callback that takes the first is not
    // called for the second; one that returns false is offered text again.
    if (!kind || (reported & kind)) continue;
    bool taken = callback(kind);
    if (taken || kind == kind_html || kind == kind_link) reported |= kind;
  }
}

bool get_text(tool::ustring& out) {
  clipboard_opening open;
  if (!open.is_open()) return false;
  // The wide text is preferred, since the ANSI form can lose characters. True means that a text
  // format is present: if its block can't be read, out stays as the caller passed it.
  if (IsClipboardFormatAvailable(CF_UNICODETEXT)) {
    tool::ustring text;
    HANDLE h = GetClipboardData(CF_UNICODETEXT);
    if (h && read_wide_block(h, text)) out = shown_text(text.to_slice());
    return true;
  }
  if (!IsClipboardFormatAvailable(CF_TEXT)) return false;
  tool::array<uint8_t> bytes;
  HANDLE h = GetClipboardData(CF_TEXT);
  if (h && read_narrow_block(h, bytes)) {
    tool::ustring text;
    tool::ansi_to_wide(text, bytes.to_slice());
    out = shown_text(text.to_slice());
  }
  return true;
}

bool get_html_bytes(tool::array<uint8_t>& out) {
  clipboard_opening open;
  HANDLE h = open.is_open() ? GetClipboardData(html_format()) : nullptr;
  if (!h || !read_narrow_block(h, out)) return false;
  // The added zero counts in the length of out, so a caller that wants only the text must drop the
  // last byte, as get_data does.
  out.push(0);
  return true;
}

bool get_link(tool::ustring& url, tool::ustring& caption) {
  clipboard_opening open;
  if (!open.is_open() || !IsClipboardFormatAvailable(url_format())) return false;
  tool::ustring text;
  if (HANDLE h = GetClipboardData(url_format())) read_wide_block(h, text);
  url = text.is_empty() ? tool::ustring() : file_url_of(text.to_slice());
  caption = text;
  // A name from the file descriptor replaces the link's own text as caption, and also supplies the
  // URL when that text was empty.
  if (HANDLE h = GetClipboardData(file_descriptor_format())) {
    tool::ustring name = read_descriptor_name(h);
    if (!name.is_empty()) {
      caption = name;
      if (url.is_empty()) url = file_url_of(name.to_slice());
    }
  }
  // "News.url" (8 characters) becomes "News"; a bare ".url" becomes empty and then takes the URL
  // as its caption.
  if (ends_with_url_extension(caption.to_slice())) caption = tool::ustring(caption.to_slice().head(caption.length() - 4));
  if (caption.is_empty()) caption = url;
  return !url.is_empty() && !caption.is_empty();
}

bool get_image(tool::handle<gool::bitmap>& out) {
  clipboard_opening open;
  if (!open.is_open()) return false;
  if (HANDLE dib = GetClipboardData(CF_DIB)) out = read_dib(dib);
  // The bitmap handle is tried only when the DIB gave no object; a DIB object that is not valid
  // makes the result false without this second attempt.
  if (!out)
    if (HANDLE bitmap = GetClipboardData(CF_BITMAP)) out = new gool::bitmap(static_cast<HBITMAP>(bitmap), false);
  return out && out->is_valid();
}

// The kinds are collected first, and the clipboard is closed again before the getters below each
// open it. A kind whose getter fails is left out, so the data set may be empty but is never null.
data_handle get_data() {
  tool::array<uint32_t> kinds;
  enum_formats([&](uint32_t kind) {
    kinds.push(kind);
    return true;
  });
  data_handle d(new data());
  // Runs from the last kind to the first, so kinds listed as text, html are added as html, text.
  for (size_t i = kinds.length(); i-- > 0;) {
    switch (kinds[i]) {
      case kind_text: {
        tool::ustring text;
        if (get_text(text)) d->add_item(new text_item(text));
        break;
      }
      case kind_html: {
        tool::array<uint8_t> bytes;
        if (get_html_bytes(bytes)) d->add_item(html_item::from_cf_html(bytes.to_slice().head(bytes.length() - 1)).ptr());
        break;
      }
      case kind_link: {
        tool::ustring url, caption;
        if (get_link(url, caption)) d->add_item(new link_item(caption, url));
        break;
      }
      case kind_file: {
        tool::array<tool::ustring> paths = clipboard_file_list();
        if (!paths.is_empty()) d->add_item(new file_item(std::move(paths)));
        break;
      }
      case kind_image: {
        tool::handle<gool::bitmap> bitmap;
        if (get_image(bitmap)) d->add_item(new image_item(bitmap));
        break;
      }
      default: break;
    }
  }
  return d;
}

}  // namespace html::clipboard
