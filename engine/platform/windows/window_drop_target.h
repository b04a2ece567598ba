// The OLE faces of a window: the drop target that turns the data other programs (or the window
// itself) drag over it into the view's drag steps, and the drop source of the window's own
// drags. One count serves both faces and keeps them alive; they hold the window weakly, and
// once it is gone they refuse everything. Called on the window's thread only.
#pragma once

#include <windows.h>

#include "html/dom/element.h"
#include "html/view/clipboard_data.h"
#include "html/view/view.h"

namespace mswin {

class window;

class drop_target final : public IDropTarget {
public:
  // Starts with the window's reference.
  explicit drop_target(window* w);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++count_); }
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD key_state, POINTL point, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragOver(DWORD key_state, POINTL point, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragLeave() override;
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD key_state, POINTL point, DWORD* effect) override;

  IDropSource* source_face() { return &source_face_; }

  // The effect chosen at the last enter or over; 0 when refused.
  DWORD effect = DROPEFFECT_NONE;
  POINTL point{};
  html::clipboard::data_handle data;
  // The window's own drag: the element dragged and its cursors (null without a picture).
  html::element_handle source_element;
  HICON no_drop_cursor = nullptr, move_cursor = nullptr, copy_cursor = nullptr;

private:
  class drop_source final : public IDropSource {
  public:
    explicit drop_source(drop_target& owner) : owner_(owner) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override { return owner_.QueryInterface(id, out); }
    ULONG STDMETHODCALLTYPE AddRef() override { return owner_.AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return owner_.Release(); }
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape_pressed, DWORD key_state) override;
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override;

  private:
    drop_target& owner_;
  };

  // The step's point in the view, with the data and the source element.
  html::view::exchange_params step(window& w, POINTL screen, DWORD operation);

  tool::weak_handle<window> window_;
  drop_source source_face_;
  int32_t count_ = 1;
};

// The data set read from another program's data object: its HTML (through the sanitizing
// reader), text, link, files and JSON, each within its block.
html::clipboard::data_handle read_dropped_data(IDataObject* data);

}  // namespace mswin
