// The window's drop target and drop source. Dropped data is read in one pass at the enter, in
// the order "HTML Format", ANSI text, Unicode text (which wins over the ANSI text), the link,
// the file list (each path a "file:" URL) and JSON; unreadable formats are skipped, and data
// with nothing readable is refused without telling the view.
#include "platform/windows/window_drop_target.h"

#include "html/view/clipboard.h"
#include "html/view/clipboard_blocks.h"
#include "platform/windows/window.h"
#include "tool/text/string_convert.h"
#include "tool/text/text_ops.h"
#include "tool/url/url.h"

namespace mswin {

namespace {

namespace clip = html::clipboard;

// Hands the format's global block to use, then releases the medium; false when it is not given.
template <class Use>
bool read_format(IDataObject* data, UINT format, Use use) {
  // Asks for the whole content (index -1) as a global memory block; a source offering the format
  // only in another medium counts as not having it.
  FORMATETC f{CLIPFORMAT(format), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  // Compared with S_OK rather than tested by SUCCEEDED, so that S_FALSE also counts as a refusal.
  if (data->QueryGetData(&f) != S_OK || data->GetData(&f, &medium) != S_OK) return false;
  if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal) use(medium.hGlobal);
  // The block may be freed here, so use has to copy what it needs and must not keep the handle.
  ReleaseStgMedium(&medium);
  return true;
}

tool::ustring wide_of_utf8(const tool::string& s) {
  return tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(s.c_str()), s.length()));
}

// Setting bit 0x20 lowers an ASCII letter ('U' 0x55 becomes 'u' 0x75), so ".URL" matches as well
// as ".url".
bool ends_with_url_name(tool::wchars name) {
  if (name.length < 4) return false;
  tool::wchars tail = name.sub(name.length - 4);
  return tail[0] == u'.' && (tail[1] | 0x20) == u'u' && (tail[2] | 0x20) == u'r' && (tail[3] | 0x20) == u'l';
}

// The caption comes from the file descriptor's name without its ending: "Example.url" gives
// "Example". With no descriptor, or a name that is just ".url", the address serves as the caption.
// No address means no link item.
void read_link(IDataObject* data, clip::data& out) {
  tool::ustring url;
  read_format(data, clip::url_format(), [&](HGLOBAL h) { clip::read_wide_block(h, url); });
  if (url.is_empty()) return;
  tool::ustring caption;
  read_format(data, clip::file_descriptor_format(), [&](HGLOBAL h) { caption = clip::read_descriptor_name(h); });
  if (ends_with_url_name(caption.to_slice())) caption = tool::ustring(caption.to_slice().head(caption.length() - 4));
  if (caption.is_empty()) caption = url;
  // The item stores the address as tool::url composes it, while a caption taken from the address
  // keeps the text as it was dropped.
  tool::string parsed = tool::url(tool::to_utf8_bom(url.to_slice(), false).to_slice()).compose();
  out.add_item(new clip::link_item(caption, wide_of_utf8(parsed)));
}

}  // namespace

// Each reader adds an item only when its block could be read, so an empty result is how DragEnter
// recognises a drop with nothing usable. The ANSI text has to be read before the Unicode text for
// the latter to win.
html::clipboard::data_handle read_dropped_data(IDataObject* data) {
  clip::data_handle d(new clip::data());
  read_format(data, clip::html_format(), [&](HGLOBAL h) {
    tool::array<uint8_t> bytes;
    if (clip::read_narrow_block(h, bytes)) d->add_item(clip::html_item::from_cf_html(bytes.to_slice()).ptr());
  });
  read_format(data, CF_TEXT, [&](HGLOBAL h) {
    tool::array<uint8_t> bytes;
    tool::ustring text;
    if (!clip::read_narrow_block(h, bytes)) return;
    tool::ansi_to_wide(text, bytes.to_slice());
    d->add_item(new clip::text_item(text));
  });
  read_format(data, CF_UNICODETEXT, [&](HGLOBAL h) {
    tool::ustring text;
    if (clip::read_wide_block(h, text)) d->add_item(new clip::text_item(text));
  });
  read_link(data, *d);
  read_format(data, CF_HDROP, [&](HGLOBAL h) {
    tool::array<tool::ustring> urls;
    for (const tool::ustring& path : clip::read_file_list(h)) urls.push(wide_of_utf8(tool::url::file_url_from_path(path.to_slice())));
    if (!urls.is_empty()) d->add_item(new clip::file_item(std::move(urls)));
  });
  read_format(data, clip::json_format(), [&](HGLOBAL h) {
    tool::array<uint8_t> bytes;
    if (clip::read_bytes_block(h, bytes)) d->add_item(new clip::json_item(bytes.to_slice()));
  });
  return d;
}

// The source face is a member of this object, so the reference for either interface is counted on
// the drop target, which stays alive while OLE holds its source side.
HRESULT STDMETHODCALLTYPE drop_target::QueryInterface(REFIID id, void** out) {
  if (!out) return E_POINTER;
  if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDropTarget)) {
    *out = static_cast<IDropTarget*>(this);
  } else if (IsEqualIID(id, IID_IDropSource)) {
    *out = static_cast<IDropSource*>(&source_face_);
  } else {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

drop_target::drop_target(window* w) : window_(w), source_face_(*this) {}

ULONG STDMETHODCALLTYPE drop_target::Release() {
  // Kept in a local because count_ is gone once the object has deleted itself.
  int32_t left = --count_;
  if (left == 0) delete this;
  return ULONG(left);
}

// OLE reports screen positions, the view works in client coordinates. The pointers put in are
// borrowed from this object's handles and serve for the one call. The source is null unless
// do_drag_drop of this window has a drag running.
html::view::exchange_params drop_target::step(window& w, POINTL screen, DWORD operation) {
  POINT p{screen.x, screen.y};
  MapWindowPoints(nullptr, w.get_hwnd(), &p, 1);
  html::view::exchange_params s;
  s.operation = int32_t(operation);
  s.data = data.ptr();
  s.point = {p.x, p.y};
  s.source = source_element.ptr();
  return s;
}

HRESULT STDMETHODCALLTYPE drop_target::DragEnter(IDataObject* dropped, DWORD, POINTL at, DWORD* answer) {
  if (!answer) return E_INVALIDARG;
  tool::handle<window> w(window_.ptr());
  effect = *answer;
  // A missing window leaves data null as well, so the test of data further down also guards the
  // use of w.
  data = dropped && w ? read_dropped_data(dropped) : nullptr;
  point = at;
  // Nothing readable: refused, and the view never hears of it.
  if (data && data->is_empty()) data = nullptr;
  // A refusal by the view answers "no effect" but keeps the data, so the following DragOver calls
  // ask the view again.
  if (!data || !w->on_drag_enter(step(*w, at, *answer))) *answer = DROPEFFECT_NONE;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE drop_target::DragOver(DWORD key_state, POINTL at, DWORD* answer) {
  if (!answer) return E_INVALIDARG;
  tool::handle<window> w(window_.ptr());
  if (!data || !w) {
    *answer = effect = DROPEFFECT_NONE;
    return S_OK;
  }
  point = at;
  // When both copying and moving are allowed, Ctrl decides: an answer of 3 (copy 1, move 2)
  // becomes 1 with Ctrl held and 2 without. An answer that allows only one of them passes
  // unchanged.
  if ((*answer & DROPEFFECT_COPY) && (*answer & DROPEFFECT_MOVE))
    *answer = (key_state & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
  // Remembered because Drop limits its own answer to this value.
  effect = *answer;
  if (!w->on_drag_over(step(*w, at, *answer))) *answer = effect = DROPEFFECT_NONE;
  // Paints at once what the view invalidated for this position, instead of waiting for a WM_PAINT
  // while the drag loop is running.
  UpdateWindow(w->get_hwnd());
  return S_OK;
}

HRESULT STDMETHODCALLTYPE drop_target::DragLeave() {
  // The view is told before the data and effect are cleared.
  if (tool::handle<window> w = window_.ptr()) w->on_drag_leave(source_element.ptr());
  data = nullptr;
  effect = DROPEFFECT_NONE;
  return S_OK;
}

// Works on the data read at the enter and ignores the object passed here. If the last DragOver
// settled on move (2) and the drop allows 3, the answer is 2; if it allows only copy (1), it is 0.
HRESULT STDMETHODCALLTYPE drop_target::Drop(IDataObject*, DWORD, POINTL at, DWORD* answer) {
  if (!data || !answer) return E_INVALIDARG;
  tool::handle<window> w(window_.ptr());
  // The effect chosen over the target, within what the drop still allows.
  *answer = w ? effect & *answer : DROPEFFECT_NONE;
  // An exception must not travel through OLE's COM call, so a handler that throws counts as a drop
  // without effect.
  try {
    if (w && !w->on_drop(step(*w, at, *answer))) *answer = DROPEFFECT_NONE;
  } catch (...) {
    *answer = DROPEFFECT_NONE;
  }
  data = nullptr;
  return S_OK;
}

// The drag goes on while either the left or the right button is down and drops when both are up.
// Escape is decided first: the view hears of the cancel, then the target's data and effect are
// cleared.
HRESULT STDMETHODCALLTYPE drop_target::drop_source::QueryContinueDrag(BOOL escape_pressed, DWORD key_state) {
  if (!escape_pressed) return (key_state & (MK_LBUTTON | MK_RBUTTON)) ? S_OK : DRAGDROP_S_DROP;
  if (tool::handle<window> w = owner_.window_.ptr()) w->on_drag_cancel(owner_.source_element.ptr());
  owner_.data = nullptr;
  owner_.effect = DROPEFFECT_NONE;
  return DRAGDROP_S_CANCEL;
}

// Only the exact single effects have a cursor of their own. A link, or a value with
// DROPEFFECT_SCROLL added, gets the system's default cursors, as does a drag without composed
// cursors.
HRESULT STDMETHODCALLTYPE drop_target::drop_source::GiveFeedback(DWORD effect) {
  HICON cursor = effect == DROPEFFECT_COPY   ? owner_.copy_cursor
                 : effect == DROPEFFECT_MOVE ? owner_.move_cursor
                 : effect == DROPEFFECT_NONE ? owner_.no_drop_cursor
                                             : nullptr;
  if (!cursor) return DRAGDROP_S_USEDEFAULTCURSORS;
  // An HICON can be set as a cursor directly, as both are the same handle type. S_OK tells OLE to
  // leave the cursor alone.
  SetCursor(cursor);
  return S_OK;
}

}  // namespace mswin
