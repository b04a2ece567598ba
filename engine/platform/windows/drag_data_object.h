// The OLE data object of a drag out of a window: the formats of the dragged data set, each
// handed out in a new global block on request. Lives on the window's thread only.
#pragma once

#include <windows.h>

#include "html/view/clipboard_data.h"
#include "tool/containers/array.h"

namespace html {

class drag_data_object final : public IDataObject {
public:
  explicit drag_data_object(clipboard::data* d);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++count_); }
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override;
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override;
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) override;
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override;
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

  // The offered formats, in the order of the data set's items.
  const tool::array<FORMATETC>& offered() const { return formats_; }

private:
  ~drag_data_object() = default;
  void offer(UINT format);
  bool matches(const FORMATETC& request) const;
  // The block for the format, or null when no item of its kind exists.
  HGLOBAL block_for(UINT format) const;

  int32_t count_ = 1;
  tool::array<FORMATETC> formats_;
  clipboard::data_handle data_;
};

}  // namespace html
