// An element's HTML and text through the function table: written out as UTF-8 or UTF-16 to
// the host's receiver (followed by a 0 that the count leaves out), replaced by text, or
// changed by a parsed fragment.
#include "api/element_content_entries.h"
#include "api/entry_frame.h"
#include "html/markup/ostream.h"

namespace engine_api {

namespace {

// The highest insertion code: 0 replaces the content, 1 and 2 insert at its start and end, 3
// replaces the element, 4 and 5 insert before and after it.
constexpr uint32_t last_insertion_code = 5;

}  // namespace

int32_t element_serialize(trovex_handle element, int32_t outer, trovex_narrow_receiver receiver, void* param) {
  if (!receiver) return invalid_argument;
  tool::handle<html::element> e = resolve_element(element);
  if (!e) return invalid_handle;
  html::ostream_8 out;
  if (outer)
    e->emit_html(out);
  else
    e->emit_children(out);
  size_t count = out.buffer.length();
  out.buffer.push(0);
  receiver(reinterpret_cast<const char*>(out.buffer.data()), uint32_t(count), param);
  return ok;
}

int32_t element_text_to_callback(trovex_handle element, trovex_wide_receiver receiver, void* param) {
  if (!receiver) return invalid_argument;
  tool::handle<html::element> e = resolve_element(element);
  if (!e) return invalid_handle;
  tool::array<char16_t> text;
  if (tool::handle<html::view> v = view_of(e.ptr()))
    text.append(e->get_value_text(v.ptr()).to_slice());
  else
    e->append_text(text);
  size_t count = text.length();
  text.push(0);
  receiver(text.data(), uint32_t(count), param);
  return ok;
}

int32_t element_replace_text(trovex_handle element, const trovex_wchar* text, uint32_t count) {
  bool remove = text == nullptr;
  return element_view_entry(element, true, arguments_test::first, not_shown,
                            [remove, content = tool::ustring(tool::wchars(text, remove ? 0 : count))](html::element* e,
                                                                                                     html::view* v) {
    if (remove)
      e->dispose_children(v);
    else
      e->set_text_content(content.to_slice(), v);
    return int32_t(ok);
  });
}

int32_t element_put_html(trovex_handle element, const uint8_t* bytes, uint32_t count, uint32_t where) {
  tool::array<uint8_t> markup;
  if (bytes) markup.append(tool::bytes(bytes, count));
  return element_view_entry(element, bytes && count, arguments_test::first, unknown_window,
                            [where, markup = std::move(markup)](html::element* e, html::view* v) {
    if (where > last_insertion_code) return int32_t(ok);
    int32_t parsed = 0;
    return int32_t(v->insert_html(e, markup.to_slice(), int(where), {}, parsed) ? ok : failed);
  });
}

}  // namespace engine_api
