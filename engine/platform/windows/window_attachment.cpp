// What the window sets up with its native window and undoes when that goes: the drop target
// and the DirectManipulation viewports (pan, then zoom) of the process's manager.
#include "api/engine_options.h"
#include "platform/windows/application.h"
#include "platform/windows/window.h"
#include "platform/windows/window_drop_target.h"

namespace mswin {

void window::apply_creation_params(const html::window_params& creation) {
  RegisterDragDrop(hwnd, &ensure_drop_faces());
  application* app = application::instance();
  IDirectManipulationManager* manager = nullptr;
  if (app && engine_api::get_engine_option(engine_api::option::direct_manipulation) != 0)
    manager = app->make_manipulation_manager();
  if (manager) {
    manager->AddRef();
    dm.manager = com::asset<IDirectManipulationManager>::adopt(manager);
    dm.pan_viewport = create_dm_viewport(*this, dm_pan);
    dm.zoom_viewport = create_dm_viewport(*this, dm_zoom);
    dm.manager->Activate(hwnd);
  }
  html::view::apply_creation_params(creation);
}

void window::on_destroy() {
  if (hwnd) RevokeDragDrop(hwnd);
  if (dm.manager && hwnd) dm.manager->Deactivate(hwnd);
  // Abandoned, a viewport tells its handler nothing more.
  for (com::asset<IDirectManipulationViewport>* viewport : {&dm.pan_viewport, &dm.zoom_viewport}) {
    if (*viewport) (*viewport)->Abandon();
    viewport->release();
  }
  dm.contacts.clear();
  dm.manager.release();
  qjs::xview::on_destroy();
}

}  // namespace mswin
