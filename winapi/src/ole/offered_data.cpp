// The data object of another program's drag, and the steps of such a drag.
#include "ole/offered_data.h"

#include <cstring>

#include "com/object.h"
#include "message/thread_tasks.h"
#include "ole/drop_targets.h"
#include "winbase.h"

namespace winapi::ole {
namespace {

// Serves a fixed list of byte blocks as a data object and plays drags of such an object on the
// registered drop targets. A waiting drag follows a path, remembers the target it is over, and
// turns each point into enter, over or leave calls on that target's thread. The other kind of drag
// packs enter, over and drop into one task for the target's thread and returns at once. Both find
// their target by screen point through drop_target_at.
class offered_data final : public com::object<IDataObject, IID_IDataObject> {
 public:
  explicit offered_data(std::vector<offered_format> formats) : formats_(std::move(formats)) {}

  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (!format || !medium) return E_INVALIDARG;
    const offered_format* f = find(*format);
    if (!f) return DV_E_FORMATETC;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, f->bytes.size());
    void* p = block ? GlobalLock(block) : nullptr;
    if (!p) return E_OUTOFMEMORY;
    if (!f->bytes.empty()) std::memcpy(p, f->bytes.data(), f->bytes.size());
    GlobalUnlock(block);
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = block;
    // With no release object the receiver owns the block, and ReleaseStgMedium frees it with
    // GlobalFree.
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override { return format && find(*format) ? S_OK : S_FALSE; }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) override {
    if (!in || !out) return E_INVALIDARG;
    *out = *in;
    out->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
  }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (direction != DATADIR_GET) return E_NOTIMPL;
    std::vector<FORMATETC> list;
    // Lists the formats in the order they were offered, with the same aspect and medium that find
    // accepts; index -1 stands for the whole content.
    for (const offered_format& f : formats_)
      list.push_back(FORMATETC{CLIPFORMAT(f.format), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
    return SHCreateStdEnumFmtEtc(UINT(list.size()), list.data(), out);
  }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  // tymed is a bit mask, so a request for TYMED_HGLOBAL | TYMED_ISTREAM matches and gets global
  // memory. If a format was offered twice, the first block wins.
  const offered_format* find(const FORMATETC& f) const {
    if (f.dwAspect != DVASPECT_CONTENT || !(f.tymed & TYMED_HGLOBAL)) return nullptr;
    for (const offered_format& o : formats_)
      if (o.format == f.cfFormat) return &o;
    return nullptr;
  }

  std::vector<offered_format> formats_;
};

}  // namespace

IDataObject* make_offered_data(std::vector<offered_format> formats) { return new offered_data(std::move(formats)); }

std::vector<DWORD> drag_from_outside(IDataObject* data, const std::vector<POINT>& path, DWORD allowed, DWORD key_state,
                                     bool drop) {
  std::vector<DWORD> effects;
  drop_target_entry current;
  for (size_t i = 0; i < path.size(); ++i) {
    drop_target_entry under;
    bool found = drop_target_at(path[i], under);
    POINTL at{path[i].x, path[i].y};
    DWORD answer = allowed;
    // Points over A, A, B give enter A, over A, leave A, enter B. The test of found is needed as
    // well: away from any target both handles are null, and comparing them alone would lead to
    // DragOver on an empty target.
    if (!found || under.hwnd != current.hwnd) {
      if (current.target) {
        com::ref<IDropTarget> old = current.target;
        user::run_on_thread(current.thread, [&] { old->DragLeave(); }, true);
      }
      current = found ? under : drop_target_entry();
      if (found)
        user::run_on_thread(current.thread, [&] {
          if (current.target->DragEnter(data, key_state, at, &answer) != S_OK) answer = DROPEFFECT_NONE;
        }, true);
    } else {
      user::run_on_thread(current.thread, [&] {
        if (current.target->DragOver(key_state, at, &answer) != S_OK) answer = DROPEFFECT_NONE;
      }, true);
    }
    // One effect per point, so the result lines up with the path. The final drop or leave adds one
    // more: three points ending on a target give four effects, three points ending off target give
    // three.
    effects.push_back(found ? answer : DROPEFFECT_NONE);
  }
  // If the last point had no target, the loop has already sent DragLeave to the previous one.
  if (!current.target || path.empty()) return effects;
  POINTL at{path.back().x, path.back().y};
  DWORD answer = allowed;
  if (drop)
    user::run_on_thread(current.thread, [&] {
      if (current.target->Drop(data, key_state, at, &answer) != S_OK) answer = DROPEFFECT_NONE;
    }, true);
  else
    user::run_on_thread(current.thread, [&] { current.target->DragLeave(); }, true);
  effects.push_back(drop ? answer : DROPEFFECT_NONE);
  return effects;
}

void drop_from_outside(IDataObject* data, POINT point, DWORD allowed) {
  drop_target_entry target;
  if (!drop_target_at(point, target)) return;
  com::ref<IDataObject> keep(data);
  // Captures by value because the task may run after this function has returned; keep holds the
  // data object until then.
  user::run_on_thread(target.thread, [target, keep, point, allowed] {
    POINTL at{point.x, point.y};
    DWORD answer = allowed;
    if (target.target->DragEnter(keep.get(), 0, at, &answer) != S_OK || !answer) {
      target.target->DragLeave();
      return;
    }
    // DragEnter overwrote answer, so the full set is offered again. Drop, in contrast, starts from
    // what DragOver chose: with copy and move allowed and copy answered, it is given copy.
    answer = allowed;
    target.target->DragOver(0, at, &answer);
    if (!answer) {
      target.target->DragLeave();
      return;
    }
    target.target->Drop(keep.get(), 0, at, &answer);
  }, false);
}

}  // namespace winapi::ole
