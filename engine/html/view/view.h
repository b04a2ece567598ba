// The view that shows a document, as the document layer sees it. The windowed views implement it;
// the base bodies here are what a view does when it has nothing of its own to add.
#pragma once

#include <cstdint>

#include "gool/geom.h"
#include "tool/resource.h"
#include "tool/text/string.h"
#include "tool/weak.h"

namespace gool {
class resolution_provider;
}

namespace html {

class animation;
class document;
class element;

class view : public tool::resource, public tool::weakable {
public:
  // Asks for an update of an element: 0 nothing, 1 restyle, 2 to 5 queued (5 re-measures and
  // redraws).
  virtual void request_update(element* e, int kind);
  virtual void request_element_refresh(element*, int) {}
  // False when an open mutation scope covers the element and has recorded the change; true when
  // the caller must report it at once.
  virtual bool defer_to_mutation_scope(element*, int) { return true; }
  // The view's clean-up when an element leaves it.
  virtual void on_element_removed(element* e, bool close_popups);
  virtual void close_popups_inside(element*) {}
  virtual void on_element_geometry_changed(element*) {}
  virtual void dispatch_hover_leave(element*, element*) {}
  virtual void dispatch_hover_enter(element*, element*) {}
  virtual element* get_popup_root_for(element*) { return nullptr; }
  virtual void on_element_script_hook(element*) {}
  virtual void on_element_disposed(element*) {}
  virtual void remove_animation(element*, animation*) {}
  // Adds an element to the pending updates, keeping the highest kind per element.
  virtual void queue_update(element*, int) {}
  virtual document* get_document() const { return nullptr; }
  // Repaints the rectangle of the element; an empty one means its whole box with effects.
  virtual void refresh_element(element*, const gool::rect&) {}
  // The kind of window frame; 0 for none.
  virtual int get_frame_type() const { return 0; }

  // What documents without a reading of their own take from the view; the base has none.
  virtual tool::ustring get_lang() const { return {}; }
  virtual tool::ustring get_theme() const { return {}; }
  virtual bool is_debug_mode() const { return false; }

  // The resolution of the view's window: the process default until views get their own.
  virtual gool::resolution_provider& get_resolution_provider();
  // A script that a style sheet includes; the base view runs none and answers false.
  virtual bool include_script(document*, tool::chars /*url*/, tool::chars /*type*/) { return false; }

  // Set once a style of the view converted a viewport length, so that resizing restyles.
  bool uses_viewport_units = false;

  // The element under the mouse.
  tool::weak_handle<element> hover_element;
  // Changes batched and not yet reported.
  int batched_changes = 0;
};

}  // namespace html
