// The system clipboard: data sets read from it and written to it, its text, HTML, link and
// image on their own, and a selection copied as text and HTML. Each function that touches the
// clipboard opens it without an owner window and closes it before it returns; writers empty
// and fill it within one opening, so that a failed second opening never leaves it emptied.
#pragma once

#include <functional>

#include <windows.h>

#include "html/view/clipboard_data.h"

namespace html {
class element;
class selection_ctx;
class view;
}  // namespace html

namespace html::clipboard {

// The registered numbers of the formats, registered once per process.
UINT html_format();
UINT url_format();              // "UniformResourceLocatorW"
UINT file_descriptor_format();  // "FileGroupDescriptorW"
UINT file_contents_format();    // "FileContents"
UINT json_format();             // "application/json"

// Calls the callback once for each kind available: text, image, files, HTML, link. For text,
// files and images a kind counts as reported once the callback answered true.
void enum_formats(const std::function<bool(uint32_t kind)>& callback);
// The set of items the clipboard holds now; its HTML goes through the sanitizing reader.
data_handle get_data();
// Replaces the clipboard's content with the set's text, HTML, files and image; true when an
// item was written. A set that a remote document made gives no files.
bool write_data(const data& d);

// Whether the element's document may read the clipboard now: a local one always, a remote one
// only while a user gesture is in progress in the view. Every command that reads it asks here.
bool may_read(const view* v, const element* e);

// The text, control characters other than tab, line feed and carriage return shown as "?".
// True also when the format is listed but its data cannot be read (the text is left then).
bool get_text(tool::ustring& out);
// Adds the text in both text formats, without emptying the clipboard first.
bool put_text(tool::wchars text);
// The "HTML Format" bytes as they are, with a zero after them.
bool get_html_bytes(tool::array<uint8_t>& out);
bool get_link(tool::ustring& url, tool::ustring& caption);
bool get_image(tool::handle<gool::bitmap>& out);
// The selection as text and as "HTML Format", with the document's URL as source.
void copy_selection(element* e, selection_ctx& selection);
// The same two as a data set, for dragging the selection out.
data_handle selection_data(element* e, selection_ctx& selection);

// The two text formats of the text, put while the clipboard is open.
void write_text_formats(tool::wchars text);

}  // namespace html::clipboard
