// The rich-text editor's content as scripts load and read it: from a URL, markup or bytes;
// as markup with the selection's offsets and back; as UTF-8 bytes; and written to a file by
// replacement, so that a failed save keeps the old file.
#include "html/behaviors/richtext_ctl.h"
#include "html/behaviors/script_markup.h"
#include "html/dom/document.h"
#include "html/dom/document_context.h"
#include "html/dom/range_emission.h"
#include "html/markup/ostream.h"
#include "html/view/view.h"
#include "tool/os/replace_file.h"
#include "tool/text/string_convert.h"
#include "tool/text/text_ops.h"
#include "tool/unicode/utf16.h"
#include "tool/url/url.h"

namespace html::behavior {

namespace {

constexpr char16_t selection_start_mark = 0x86, selection_end_mark = 0x87;
constexpr tool::chars empty_content("<html><body><p></p></body></html>");

bool is_byte_source(const tool::value& v) {
  constexpr uint32_t byte_buffer_kind = 6;
  return v.type() == tool::value::t_bytes || (v.type() == tool::value::t_object && v.units() == byte_buffer_kind);
}

// Only a number is an offset; anything else, none (-1).
int32_t offset_of(const tool::value& v) {
  bool number = v.type() == tool::value::t_int || v.type() == tool::value::t_float;
  return number ? v.get_int32(-1) : -1;
}

tool::value offset_value(int32_t offset) { return offset >= 0 ? tool::value::make_int(offset) : tool::value(); }

// An offset of the markup at which a mark may go: within it, and not between the two halves
// of a surrogate pair.
bool is_mark_offset(tool::wchars text, int32_t at) {
  if (at < 0 || size_t(at) > text.length) return false;
  return at == 0 || size_t(at) == text.length || !(tool::is_high_surrogate(text[size_t(at) - 1]) && tool::is_low_surrogate(text[size_t(at)]));
}

}  // namespace

view* richtext_ctl::editor_view() const { return element_ ? element_->get_document_view() : nullptr; }

tool::value richtext_ctl::load_source(const tool::value& a, const tool::value& b) {
  view* v = editor_view();
  tool::value source = plain_value(a);
  bool bytes_given = source.type() == tool::value::t_bytes;
  if (!v || !element_) return tool::value::make_bool(false);
  if (source.is_string() && b.is_undefined()) {
    tool::string url = tool::url::combine(element_->get_owner_document()->get_url().href.to_slice(),
                                          tool::string::construct_from_wide(source.get_string().to_slice()).to_slice());
    request_content(v, element_, url.to_slice());
    history.reset_history(v);
    return tool::value::make_bool(true);
  }
  if (!(source.is_string() || bytes_given) || !b.is_string()) return tool::value::make_error("html,url expected");
  tool::string text;
  tool::bytes bytes;
  markup_bytes(source, text, bytes);
  bool loaded = load_document(v, element_, script_url(element_, b.get_string().to_slice()).to_slice(), bytes, tool::chars());
  history.reset_history(v);
  return tool::value::make_bool(loaded);
}

bool richtext_ctl::load_empty() {
  view* v = editor_view();
  if (!v) return false;
  load_document(v, element_, tool::chars("about:blank"), tool::bytes(reinterpret_cast<const uint8_t*>(empty_content.start), empty_content.length),
                tool::chars());
  history.mark_saved(v);
  move_caret_by(v, 8, false);
  return true;
}

tool::ustring richtext_ctl::get_content_url() const {
  element* d = content_document();
  if (!d) return {};
  tool::ustring out;
  tool::ansi_to_wide(out, static_cast<document*>(d)->get_url().href);
  return out;
}

bool richtext_ctl::set_content_url(tool::wchars url) {
  element* d = content_document();
  if (!d) return false;
  static_cast<document*>(d)->set_url(tool::url(tool::string::construct_from_wide(url).to_slice()));
  return true;
}

tool::value richtext_ctl::content_to_source() {
  int32_t anchor_offset = -1, caret_offset = -1;
  ostream_w out;
  range_emission_ctx marks{anchor, caret, [&] { anchor_offset = int32_t(out.length()); }, [&] { caret_offset = int32_t(out.length()); }};
  if (element* root = serialization_root()) root->emit_children(out, &marks);
  tool::value result = tool::value::make_array(0);
  result.push(tool::value::make_string(out.buffer.to_slice()));
  result.push(tool::value::make_string(get_content_url().to_slice()));
  result.push(offset_value(anchor_offset));
  result.push(offset_value(caret_offset));
  return result;
}

tool::value richtext_ctl::source_to_content(const tool::value& markup, const tool::value& url, const tool::value& start, const tool::value& end) {
  view* v = editor_view();
  if (!v) return tool::value::make_bool(false);
  int32_t s = offset_of(start), e = offset_of(end);
  if (s > e) std::swap(s, e);
  tool::ustring source = markup.to_string();
  tool::array<char16_t> marked(source.to_slice());
  // The higher offset first, so that the lower one still names its place.
  if (!source.is_empty() && is_mark_offset(source.to_slice(), s) && is_mark_offset(source.to_slice(), e)) {
    marked.insert(size_t(e), selection_end_mark);
    marked.insert(size_t(s), selection_start_mark);
  }
  content_root.reset();
  // As UTF-8: the markup reader takes a UTF-16 character set for UTF-8, as pages declare it.
  tool::string utf8 = tool::to_utf8_bom(marked.to_slice(), false);
  tool::bytes bytes(reinterpret_cast<const uint8_t*>(utf8.c_str()), utf8.length());
  return tool::value::make_bool(
      load_document(v, element_, script_url(element_, url.to_string().to_slice()).to_slice(), bytes, tool::chars()));
}

tool::value richtext_ctl::content_to_bytes() const {
  ostream_8 out;
  if (element* root = serialization_root()) root->emit_children(out);
  return tool::value::make_bytes(out.buffer.to_slice());
}

tool::value richtext_ctl::bytes_to_content(const tool::value& given, const tool::value& url) {
  if (!is_byte_source(given)) return tool::value::make_error("bad source");
  if (!url.is_string()) return tool::value::make_error("bad document url");
  view* v = editor_view();
  if (!v) return tool::value::make_bool(false);
  tool::value bytes = plain_value(given);
  load_document(v, element_, script_url(element_, url.get_string().to_slice()).to_slice(), bytes.get_bytes(), tool::chars("utf-8"));
  return tool::value::make_bool(true);
}

tool::value richtext_ctl::save_to_file(const tool::value& url) {
  tool::ustring path = tool::url::to_file_path_w(url.to_string().to_slice());
  // Writing needs no view: an editor of a document not shown saves as well.
  if (!element_) return tool::value::make_bool(false);
  if (!document_context(element_).is_feature_enabled(script_feature::file_access)) return tool::value::make_error("file I/O is disabled");
  // The element's children, the content document with its root: a page of its own.
  tool::array<uint8_t> bytes = document_bytes(element_);
  if (path.is_empty() || !tool::save_file_replacing(path.to_slice(), bytes.to_slice())) return tool::value::make_bool(false);
  history.mark_saved(editor_view());
  return tool::value::make_bool(true);
}

}  // namespace html::behavior
