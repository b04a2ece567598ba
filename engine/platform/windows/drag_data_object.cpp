// The drag's data object. Formats are offered per item: text as ANSI and Unicode text, HTML as
// "HTML Format", a link as its URL and, with a caption, a virtual "caption.url" file, JSON as
// "application/json", files as a CF_HDROP list (only when no remote document made the set: a
// web page could otherwise hand the user's private files to whatever takes the drop), and an
// image as a virtual "image.png" file whose contents are the PNG.
#include "platform/windows/drag_data_object.h"

#include "gool/image.h"
#include "html/view/clipboard.h"
#include "html/view/clipboard_blocks.h"

namespace html {

namespace {

// Offers a dragged data set to OLE drop targets and builds the data when it is asked for. The
// constructor turns the items into a list of formats, and matches checks requests against that
// list for both QueryGetData and GetData. GetData then has block_for make a new global block, so
// nothing is encoded or copied until a target wants it. A new format needs both an offer in the
// constructor and a branch in block_for.
HGLOBAL png_block(gool::bitmap* bitmap) {
  tool::array<uint8_t> png;
  if (!bitmap || !gool::image::encode(bitmap, png, gool::format_png, 100)) return nullptr;
  return clipboard::bytes_block(png.to_slice());
}

}  // namespace

// d must not be null, as its items are read at once. data_ holds the set for the later GetData
// calls.
drag_data_object::drag_data_object(clipboard::data* d) : data_(d) {
  for (const tool::handle<clipboard::item>& i : d->items) {
    switch (i->kind) {
      case clipboard::kind_text:
        offer(CF_TEXT);
        offer(CF_UNICODETEXT);
        break;
      case clipboard::kind_html: offer(clipboard::html_format()); break;
      case clipboard::kind_link:
        offer(clipboard::url_format());
        if (!static_cast<const clipboard::link_item&>(*i).caption.is_empty()) offer(clipboard::file_descriptor_format());
        break;
      case clipboard::kind_json: offer(clipboard::json_format()); break;
      case clipboard::kind_file:
        if (d->may_give_files()) offer(CF_HDROP);
        break;
      case clipboard::kind_image:
        offer(clipboard::file_descriptor_format());
        offer(clipboard::file_contents_format());
        break;
      default: break;
    }
  }
}

void drag_data_object::offer(UINT format) {
  // Registered clipboard formats lie between 0xC000 and 0xFFFF, so the cast to the 16-bit
  // CLIPFORMAT loses nothing.
  formats_.push(FORMATETC{CLIPFORMAT(format), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
}

HRESULT STDMETHODCALLTYPE drag_data_object::QueryInterface(REFIID id, void** out) {
  if (!out) return E_POINTER;
  if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDataObject)) {
    *out = static_cast<IDataObject*>(this);
    // The caller gets a reference of its own and must release it.
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE drag_data_object::Release() {
  // The count is copied first because count_ no longer exists after the delete. It starts at 1, so
  // the creator's own Release is needed to free the object.
  int32_t left = --count_;
  if (left == 0) delete this;
  return ULONG(left);
}

// tymed is a bit mask, so a request for TYMED_HGLOBAL | TYMED_ISTREAM matches on the shared
// HGLOBAL bit. The target device is not compared.
bool drag_data_object::matches(const FORMATETC& request) const {
  for (const FORMATETC& f : formats_)
    if (f.cfFormat == request.cfFormat && f.dwAspect == request.dwAspect && f.lindex == request.lindex &&
        (f.tymed & request.tymed))
      return true;
  return false;
}

HRESULT STDMETHODCALLTYPE drag_data_object::QueryGetData(FORMATETC* format) {
  return format && matches(*format) ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE drag_data_object::GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) {
  if (!in || !out) return E_INVALIDARG;
  *out = *in;
  // The data does not depend on a target device, so the canonical form has none, and the return
  // value says that the format is otherwise the same.
  out->ptd = nullptr;
  return DATA_S_SAMEFORMATETC;
}

HRESULT STDMETHODCALLTYPE drag_data_object::EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  // SetData is not supported, so there are no formats to list for the other direction.
  if (direction != DATADIR_GET) return E_NOTIMPL;
  return SHCreateStdEnumFmtEtc(UINT(formats_.length()), formats_.data(), out);
}

HGLOBAL drag_data_object::block_for(UINT format) const {
  using namespace clipboard;
  auto* text = data_->find_item<text_item>(kind_text);
  auto* link = data_->find_item<link_item>(kind_link);
  auto* image = data_->find_item<image_item>(kind_image);
  if (format == CF_TEXT) return text ? ansi_text_block(text->text.to_slice()) : nullptr;
  if (format == CF_UNICODETEXT) return text ? wide_text_block(text->text.to_slice()) : nullptr;
  if (format == CF_HDROP) {
    auto* files = data_->find_item<file_item>(kind_file);
    // The permission is checked again here, so the rule also holds when the paths are handed out,
    // not just when the format was offered.
    return files && data_->may_give_files() ? file_list_block(files->paths.to_slice()) : nullptr;
  }
  if (format == html_format()) {
    auto* html = data_->find_item<html_item>(kind_html);
    if (!html) return nullptr;
    tool::array<uint8_t> bytes(tool::bytes(reinterpret_cast<const uint8_t*>(html->html.c_str()), html->html.length()));
    // The block ends with a null byte that c_str's length leaves out: 300 bytes of HTML make a
    // block of 301. JSON goes out without one.
    bytes.push(0);
    return bytes_block(bytes.to_slice());
  }
  if (format == json_format()) {
    auto* json = data_->find_item<json_item>(kind_json);
    return json ? bytes_block(json->json.to_slice()) : nullptr;
  }
  if (format == url_format()) return link ? wide_text_block(link->url.to_slice()) : nullptr;
  if (format == file_descriptor_format()) {
    // Images and links share this format, so in a set with both the image takes the descriptor.
    // Otherwise a link captioned "News" is named "News.url".
    if (image) return file_descriptor_block(u"image.png");
    if (!link || link->caption.is_empty()) return nullptr;
    tool::ustring name = link->caption;
    name.append(tool::wchars(u".url"));
    return file_descriptor_block(name.to_slice());
  }
  if (format == file_contents_format()) return image ? png_block(image->bitmap.ptr()) : nullptr;
  return nullptr;
}

HRESULT STDMETHODCALLTYPE drag_data_object::GetData(FORMATETC* format, STGMEDIUM* medium) {
  if (!format || !medium) return E_INVALIDARG;
  // This check comes first, so a format that was not offered gets DV_E_FORMATETC and does not
  // reach block_for.
  if (!matches(*format)) return DV_E_FORMATETC;
  HGLOBAL block = block_for(format->cfFormat);
  // Any null block is reported as lack of memory, including an image that could not be encoded.
  if (!block) return E_OUTOFMEMORY;
  medium->tymed = TYMED_HGLOBAL;
  medium->hGlobal = block;
  // With no release object, the receiver owns the block and frees it through ReleaseStgMedium, so
  // this object must not keep or reuse it.
  medium->pUnkForRelease = nullptr;
  return S_OK;
}

}  // namespace html
