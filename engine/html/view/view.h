// The view that shows a document, as the document layer sees it. The windowed views implement it;
// the base bodies here are what a view does when it has nothing of its own to add.
#pragma once

#include <cstdint>

#include "gool/font.h"
#include "gool/geom.h"
#include "html/view/media_vars.h"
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
class request;
class style;
struct method_params;

class view : public tool::resource, public tool::weakable {
public:
  // Starts with a copy of the process's media variables.
  view();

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

  // Documents and their resources. Every request a document counted has been delivered; the
  // windowed view sends the document the "complete" event.
  virtual void on_document_complete(document*) {}
  // 1 while the view loads a document, is sized or is destroyed; 0, 255 and -1 mean not busy.
  int32_t busy_state = 0;
  bool is_busy() const { return busy_state != 0 && busy_state != 255 && busy_state != -1; }

  // Diagnostics of work done for this view (html::debug_printf). Until the view keeps messages
  // for a sink of its own, both go to the process channel.
  virtual void debug_output(int source, int severity, tool::wchars text) { debug_output_direct(source, severity, text); }
  virtual void debug_output_direct(int source, int severity, tool::wchars text);

  // Requests (view_requests.cpp). Issues a request: the requester's behaviors see it (the
  // root's first), then the view serves it; true when it was answered at once. With wait set the
  // calling thread then waits, up to 60 seconds of the view's clock, for another thread to
  // complete it.
  virtual bool load_request_sync(request* r, bool wait);
  // The completion of a request on the view's thread; true when a callback consumed it.
  virtual bool on_request_complete(request* r);
  // An element asked for a request (null: the request completed).
  virtual void on_request_issued(element*, request*) {}
  // Offers a request to the element's behaviors that take data, in chain order, until one
  // takes it.
  virtual bool notify_data_requested(element* e, request* r);
  virtual bool notify_data_arrived(element* e, request* r);
  // Serves a request from the view's sources; true when it was answered at once. The base view
  // has no sources.
  virtual bool serve_request(request*) { return false; }
  // The view's clock, in milliseconds.
  virtual uint32_t get_tick_count() const;
  // The parser has built the view's document.
  virtual void on_document_parsed(document*) {}

  // Media variables (media_vars.cpp): the view's own on top of its copy of the process's;
  // changing them makes the document's media queries evaluate again.
  virtual void init_media_vars();
  media_var_table& get_media_vars() { return media_vars; }
  // Stores the items of a map value, or names set to true from a comma-separated list.
  virtual void set_media_vars(const tool::value& map, bool reset, bool force);
  virtual void set_media_vars_text(tool::wchars names, bool reset, bool force);
  void media_changed(bool force);
  // The window's blur-behind mode (low eight bits) and whether its surface is transparent.
  virtual int get_blur_behind() const { return blur_behind; }
  virtual bool is_transparent() const { return false; }

  // The kind of window: 1 tooltip, 2 popup, 3 tool window, 4 child, 5 frame, 6 dialog, 7 print.
  uint8_t window_kind = 0;
  int32_t blur_behind = 0;
  media_var_table media_vars;
  // The element under the mouse.
  tool::weak_handle<element> hover_element;
  // Changes batched and not yet reported.
  int batched_changes = 0;

  // What CSS values ask of a view; neutral until the window layer answers.
  // The font of a computed style.
  virtual tool::handle<gool::font> get_font(const style*) { return nullptr; }
  // The work area of the view's screen: what the root's percentages are of.
  virtual gool::rect get_work_area() { return {}; }
  // Offers a method call to the window's controls; true when one handled it.
  virtual bool notify_window_ctls(method_params&) { return false; }
};

}  // namespace html
