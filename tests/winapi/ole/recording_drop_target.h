// A drop target for the layer's tests: it logs what it hears as "enter(effects) over(...)
// leave drop(...)" (",ctrl" with Ctrl held), answers the effects offered that `answer` allows,
// and keeps what the data of the enter held (its Unicode text and file list), the enter's point
// and the thread of the drop.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "windows.h"

namespace ole_test {

class recording_drop_target final : public IDropTarget {
public:
  explicit recording_drop_target(DWORD answer) : answer(answer) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDropTarget)) {
      *out = this;
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++count; }
  ULONG STDMETHODCALLTYPE Release() override { return --count; }
  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL at, DWORD* effect) override {
    point = at;
    read(data);
    return answer_with("enter", keys, effect);
  }
  HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL, DWORD* effect) override { return answer_with("over", keys, effect); }
  HRESULT STDMETHODCALLTYPE DragLeave() override {
    note("leave");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Drop(IDataObject*, DWORD keys, POINTL, DWORD* effect) override {
    thread = GetCurrentThreadId();
    ++drops;
    return answer_with("drop", keys, effect);
  }

  DWORD answer;
  std::atomic<ULONG> count{1};
  std::string log;
  std::u16string text;
  std::vector<std::u16string> files;
  POINTL point{};
  DWORD thread = 0;
  std::atomic<int> drops{0};

private:
  void note(const std::string& s) {
    if (!log.empty()) log += ' ';
    log += s;
  }
  HRESULT answer_with(const char* what, DWORD keys, DWORD* effect) {
    note(std::string(what) + "(" + std::to_string(*effect) + (keys & MK_CONTROL ? ",ctrl" : "") + ")");
    *effect &= answer;
    return S_OK;
  }
  void read(IDataObject* data) {
    FORMATETC f{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM m{};
    if (data->GetData(&f, &m) == S_OK) {
      text = static_cast<const char16_t*>(GlobalLock(m.hGlobal));
      GlobalUnlock(m.hGlobal);
      ReleaseStgMedium(&m);
    }
    f.cfFormat = CF_HDROP;
    if (data->GetData(&f, &m) != S_OK) return;
    auto drop = static_cast<HDROP>(m.hGlobal);
    files.clear();
    for (UINT i = 0, n = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0); i < n; ++i) {
      std::u16string name(DragQueryFileW(drop, i, nullptr, 0) + 1, u'\0');
      name.resize(DragQueryFileW(drop, i, name.data(), UINT(name.size())));
      files.push_back(name);
    }
    ReleaseStgMedium(&m);
  }
};

}  // namespace ole_test
