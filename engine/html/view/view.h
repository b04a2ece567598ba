// The view that shows a document, as the document layer sees it. The windowed views implement it;
// the base bodies here are what a view does when it has nothing of its own to add.
#pragma once

#include <windef.h>

#include <cstdint>
#include <tuple>
#include <type_traits>
#include <unordered_set>

#include "gool/cursor.h"
#include "gool/font.h"
#include "gool/geom.h"
#include "gool/image.h"
#include "gool/resolution_provider.h"
#include "gool/text_layout.h"
#include "html/layout/floats_ctx.h"
#include "html/behaviors/ctl.h"
#include "html/dom/node.h"
#include "html/paint/box_shadow.h"
#include "html/view/event.h"
#include "html/view/event_handler.h"
#include "html/view/hotkeys.h"
#include "html/view/iwindow.h"
#include "html/view/media_vars.h"
#include "html/view/popup.h"
#include "html/view/timer_list.h"
#include "html/view/pump.h"
#include "html/view/ui_call.h"
#include "html/view/update_queue.h"
#include "html/view/view_callback.h"
#include "tool/async/dispatch.h"
#include "tool/codecs/cabinet_mounts.h"
#include "tool/function_ref.h"
#include "tool/functor.h"
#include "tool/lock.h"
#include "tool/resource.h"
#include "tool/text/string.h"
#include "tool/weak.h"

namespace html {

class animation;
class document;
class event_exchange;
class event_gesture;
struct gesture_step;
namespace clipboard {
class data;
}
class element;
class event_behavior;
class event_mouse;
class event_focus;
class istream;
class request;
struct window_params;
struct window_attributes;
class style;
class view_debug_output;
class ancestor_memo;
struct method_params;
class node;
class selection_ctx;
namespace tflow {
class text_flow;
struct text_run;
struct text_span_piece;
}

class view : public iwindow,
             public tool::resource,
             public tool::weakable,
             public event_handler,
             public hotkeys<view>,
             public pump,
             public gool::resolution_provider {
public:
  // Starts with a copy of the process's media variables.
  view();
  ~view() override;
  // Cuts the weak handles off before anything of the view dies, so that a loader thread
  // posting to the view through its weak handle either finishes first or finds it gone.
  void before_final_release() override;

  // Asks for an update of an element: 0 nothing, 1 restyle, 2 to 5 queued (5 re-measures and
  // redraws).
  virtual void request_update(element* e, int kind);
  virtual void request_element_refresh(element*, int) {}
  // False when an open mutation scope covers the element and has recorded the change; true when
  // the caller must report it at once.
  virtual bool defer_to_mutation_scope(element* e, int flags);
  // The view's clean-up when an element leaves it.
  virtual void on_element_removed(element* e, bool close_popups);
  virtual void on_element_geometry_changed(element*) {}
  virtual void dispatch_hover_leave(element*, element*) {}
  virtual void dispatch_hover_enter(element*, element*) {}
  virtual void on_element_script_hook(element*) {}
  // An element's style was computed (or the ready phase announces a style that declares script
  // classes); the script-enabled view attaches them.
  virtual void on_element_style_resolved(element*, const style* /*old_style*/) {}
  virtual void on_element_disposed(element*) {}
  // ---- Animations that style changes start (element_animations.cpp) ----
  virtual bool animations_suspended() const { return false; }
  // The element whose animations are being updated; not held.
  element* updating_animations_of = nullptr;
  // Adds an element to the pending updates, keeping the highest kind per element.
  virtual void queue_update(element* e, int kind);
  virtual document* get_document() const;
  // Repaints the rectangle of the element (own coordinates); an empty one means its whole box
  // with its outline (view_refresh.cpp).
  virtual void refresh_element_area(element* e, const gool::rect& area);

  // What documents without a reading of their own take from the view; the base has none.
  virtual tool::ustring get_lang() const { return {}; }
  virtual tool::ustring get_theme() const { return {}; }
  // The view's own setting, else the process default (engine option 10).
  virtual bool is_debug_mode() const;
  // True for the views that print and preview documents (print_view.h).
  virtual bool is_print_view() const { return false; }

  // The resolution of the view's window: the view itself, which answers the screen's until a
  // resolution is set on it (view_resolution.cpp).
  virtual gool::resolution_provider& get_resolution_provider() { return *this; }
  // Stores the override; a loaded document re-resolves its styles.
  void set_resolution(int x, int y) override;
  // The screen's resolution while no override is set; markers in the override read as 0.
  gool::point get_resolution() override;
  void query_resolution() override;
  // Forgets the override; a loaded document is queued for a full update.
  void reset_resolution();
  bool uses_dips_scaling() const { return dips_scaling != 0; }
  static constexpr int32_t resolution_unset = INT32_MIN;
  int32_t dpi_override[2] = {resolution_unset, resolution_unset};
  // The physical resolution media queries report; nothing sets it yet ("physical-resolution"
  // is 1 while unset). Forgotten with the override.
  int32_t physical_resolution = resolution_unset;
  uint8_t dips_scaling = 0;
  // A script that a style sheet includes; the base view runs none and answers false.
  virtual bool include_script(document*, tool::chars /*url*/, tool::chars /*type*/) { return false; }

  // Set once a style of the view converted a viewport length, so that resizing restyles.
  bool uses_viewport_units = false;

  // 1 while the view loads a document, is sized or is destroyed; 0, 255 and -1 mean not busy.
  int32_t busy_state = 0;
  bool is_busy() const { return busy_state != 0 && busy_state != 255 && busy_state != -1; }

  // Diagnostics of work done for this view (html::debug_printf). Until the view keeps messages
  // for a sink of its own, both go to the process channel.
  virtual void debug_output(int source, int severity, tool::wchars text);
  // The same for UTF-8 text.
  virtual void debug_output_utf8(int source, int severity, tool::bytes text);
  virtual void debug_output_direct(int source, int severity, tool::wchars text);

  // Requests (view_requests.cpp). Issues a request: the requester's behaviors see it (the
  // root's first), then the view serves it; true when it was answered at once. With wait set the
  // calling thread then waits, up to 60 seconds of the view's clock, for another thread to
  // complete it. A wait that cannot end (the loader works on this very thread) or that runs
  // out aborts the request and answers false; its data is then never changed again.
  virtual bool load_request_sync(request* r, bool wait);
  // The completion of a request on the view's thread; true when a callback consumed it.
  virtual bool on_request_complete(request* r);
  // An element asked for a request (null: the request completed).
  virtual void on_request_issued(element*, request*) {}
  // A request is about to be served: the requester's script (the view's without one) may
  // complete it first.
  virtual void on_request_script_hook(element*, request*) {}
  // Offers a request to the element's behaviors that take data, in chain order, until one
  // takes it.
  virtual bool notify_data_requested(element* e, request* r);
  virtual bool notify_data_arrived(element* e, request* r);
  // Serves a request from the view's sources in their order (view_serving.cpp): the archives
  // mounted here and on the parent views, the host handler, the document's aliases and
  // archives, the parent view, the application's hook, the network, the local schemes. True
  // when it was answered (or refused) at once, false when it was left pending.
  virtual bool serve_request(request* r);
  // Mounts the data of a document or style-sheet request that is a zip archive; false for
  // other kinds and for an archive that could not be mounted.
  virtual bool mount_archive_data(request* r);
  // Serves the request from the view's own sources and completes it at once; false when it
  // was not answered at once.
  virtual bool load_request_async(request* r);
  // The completion of a served request on the view's thread (view_completion.cpp): the
  // callbacks, the host, the requesting element or the document take it.
  bool on_request_done(request* r) override;
  // The view's clock, in milliseconds.
  virtual uint32_t get_tick_count() const;

  // Mounts (view_mounts.cpp): an archive under a URL prefix (made to end in "/"), replacing
  // one mounted there before.
  void add_mount(const tool::string& prefix, const tool::handle<tool::cabinet>& archive);
  // Looks the URL up in the archives mounted here, else on the parent views: true once a
  // prefix matched, with a copy of the item's bytes in out when it is a file there.
  bool find_mounted_data(tool::chars url, tool::array<uint8_t>& out) const;

  void set_parent_view(view* parent) { parent_view = parent; }
  view* get_parent_view() const { return parent_view.ptr(); }
  void set_window_delegate(view_callback* delegate) { host_delegate = delegate; }

  // Posted work (view_posted.cpp). Queues a functor for the view's thread and asks for an
  // idle pass; false when only_once is set and this very functor is queued already, and when
  // the view is being destroyed (the functor is then dropped unrun).
  bool post_functor(tool::functor* f, bool only_once);
  bool post_functor_handle(tool::handle<tool::functor>&& f, bool only_once);
  // Drops every queued functor unrun.
  void drop_posted_functors();
  // With wait, run_on_ui_thread; without, the function is queued whatever the thread.
  void call(std::function<void()> f, bool wait) override;
  // Runs the queued functors on the view's thread, oldest first, in at most 32 passes; with
  // requeue set, a functor that is not done is queued again.
  void drain_posted(bool requeue);
  // Asks the window for an idle pass, under the view's lock.
  void schedule_idle_locked();
  // The window's wake-up; from any thread. The base view has no window.
  virtual void schedule_idle() {}
  // Records the element as the pending restyle root (an enclosing root wins), asking for an
  // idle pass when there was none; false when the element has no style of its own yet.
  virtual bool request_restyle(element* e);

  // Runs the work on the view's thread: at once when called there, else posted as a ui_call
  // and waited for up to 20 seconds of the clock. False when the wait gave up (work not yet
  // started then never runs) or the view dropped the work unrun. The work is moved into the
  // call, so it owns what it uses; the second form hands the work's result to out only when
  // the work ran, so that work finishing after the caller left writes nothing of the caller's.
  template <class F>
  bool run_on_ui_thread(F&& work) {
    if (is_ui_thread()) {
      work();
      return true;
    }
    return wait_for_call(new ui_plain_call<std::decay_t<F>>(std::forward<F>(work)));
  }
  template <class R, class F>
  bool run_on_ui_thread(F&& work, R& out) {
    if (is_ui_thread()) {
      out = work();
      return true;
    }
    tool::handle<ui_result_call<R, std::decay_t<F>>> c(new ui_result_call<R, std::decay_t<F>>(std::forward<F>(work)));
    if (!wait_for_call(c.ptr())) return false;
    out = std::move(c->result);
    return true;
  }
  // The same for work(out...) that answers a code and fills outputs of the call's own, which
  // reach *out only when the work ran for this caller; given_up, with nothing written, when
  // the wait gave up.
  template <class R, class F, class... Out>
  R run_on_ui_thread_into(R given_up, F&& work, Out*... out) {
    struct answer {
      R code{};
      std::tuple<Out...> values{};
    };
    auto step = [w = std::forward<F>(work)]() mutable {
      answer a;
      a.code = std::apply([&](Out&... values) { return w(&values...); }, a.values);
      return a;
    };
    answer got;
    if (!run_on_ui_thread(std::move(step), got)) return given_up;
    std::apply([&](Out&... values) { ((*out = std::move(values)), ...); }, got.values);
    return got.code;
  }
  // Whether the calling thread is the view's.
  bool is_ui_thread() const;
  // Posts the call and polls it every millisecond, giving up after 20 seconds.
  bool wait_for_call(ui_call* c);
  // The dispatcher of the thread that made the view, which the view belongs to.
  tool::handle<tool::async::dispatch> dispatcher;

  // The registry of views (view_registry.h): the view registered under a window handle, or
  // null; and the wake-up of the root of the most recently registered view, the dispatchers'
  // hook for a thread whose loop needs pumping.
  static tool::handle<view> from_hwnd(HWND hwnd);
  static void wake_last_root_view();
  // Ends the view's window; the base view has none.
  virtual void destroy_window() {}
  // The parent view became the parent by default, not by the window's creator's choice.
  bool has_implicit_parent() const { return implicit_parent != 0; }
  uint8_t implicit_parent = 0;
  void set_detached_from_owner(bool on) { detached_from_owner = on; }
  bool is_detached_from_owner() const { return detached_from_owner != 0; }
  void set_quit_on_destroy(bool on) { quit_on_destroy = on; }
  bool is_quit_on_destroy() const { return quit_on_destroy != 0; }
  uint8_t detached_from_owner = 0;
  uint8_t quit_on_destroy = 0;

  // The first boolean window flag, kept for the style code.
  bool get_flag_1() const { return flag_1 != 0; }
  void set_flag_1(bool on) { flag_1 = on; }
  uint8_t flag_1 = 0;

  // Events handed to the view (view_events.cpp). Delivers a behavior event now: one that
  // does not propagate to its target only, else through the tree; true when handled.
  virtual bool send_event(event& e);
  // How deeply script dispatches of events are nested in each other.
  int dispatch_depth = 0;
  // Queues a copy of the event for the next idle pass, from any thread; coalescing first drops
  // a queued duplicate, so the newest copy waits at the end.
  void post_event(const event_behavior& e, bool coalesce);
  // Posts "visualstatechange" for the element, coalesced, with the visibility as reason.
  virtual void notify_visibility_change(element* e, uint8_t visible);
  // Element notifications (view_notifications.cpp). Calls the view-notification hook of each
  // behavior of the element, in chain order.
  void notify_element_ctls(element* e, int arg);
  // Takes the "current" state from every layout child of the element (generated ones
  // included), so that "current" stays exclusive among siblings; true.
  bool clear_current_children(element* e);
  // The window moved: the popups and child windows follow it. The base view has none.
  virtual void on_move() { move_child_windows(); }
  virtual void move_child_windows() {}
  // One drained record: a direct record to its target's own entry, else run_script_task.
  void run_task(event& e);
  // Sends the record; the script-enabled view runs it as a script task.
  virtual void run_script_task(event& e);

  // Idle work (view_idle.cpp). The posted events and functors, plus one each for pending
  // restyle-free work of the thread's dispatcher.
  size_t count_pending();
  // The idle pass: the pending restyle, then the drain and the dispatcher's work; true when
  // nothing is pending afterwards.
  virtual bool on_idle();
  // Whether the view's dispatcher has queued or loop work; false without a dispatcher.
  virtual bool has_pending_async_work();
  // Runs the dispatcher once; true when work ran. False without a dispatcher.
  virtual bool run_pending_async_work();
  // The idle pass unless the view is being destroyed (then true at once).
  bool do_idle();
  // The end of an input batch that flushes: pending restyles and updates run, and when that
  // laid elements out the hover is checked again at the pointer (input_batch_scope.cpp).
  virtual void on_input_batch_end();
  // The pending restyle, then the pending updates; true when the updates laid something out.
  bool process_pending_updates();
  // Styles the pending restyle root's subtree, taking the root.
  void style_restyle_root();
  bool rechecking_after_batch = false;
  bool destroying = false;
  bool stepping = false;

  // Timers (view_timers.cpp). Arms a timer of the element (replacing one of the same key and
  // kind) whose record holds extra, and answers its id, unique in the process and above 1000.
  uint64_t set_element_timer(element* e, uint32_t ms, uint64_t key, uint32_t kind,
                             tool::handle<tool::resource> extra = {});
  void kill_element_timer(element* e, uint64_t key, uint32_t kind);
  // Stops and removes the element's timers (null: the view's own) whose key and kind the
  // predicate accepts; the one being delivered, if accepted, is not armed again.
  void kill_element_timers_if(element* e, tool::function_ref<bool(uint64_t key, uint32_t kind)> accept);
  // Kills every timer; answers how many there were.
  size_t clear_element_timers();
  // A window timer expired; false when it is not one of the view's or ended now.
  bool on_timer(uint64_t timer_id);
  // The same for a record found in the list.
  bool on_listed_timer(timer_record& listed);
  // Fires the timers due now, oldest due first; those they arm wait for the next call.
  void fire_due_timers();
  // The window's timer: a zero interval stops it. The base view has no window.
  virtual void set_window_timer(uint64_t /*id*/, uint32_t /*ms*/, uint64_t* /*cookie*/) {}
  // The view's own timers (no element); true keeps them armed.
  // The mouse timers 11 to 14 (view_mouse.cpp).
  virtual bool on_view_timer(uint64_t key, uint32_t kind);
  using timer_record = html::timer_record;
  timer_list element_timers;
  // An element timer came due: true keeps it armed. The base offers it to the element's
  // controls.
  virtual bool on_element_timer(element* e, timer_record& record);
  // The record of the element timer being delivered (out of the list meanwhile), or null.
  timer_record* current_timer = nullptr;
  // A listed timer stopped and out of the list; the delivered one marked killed when accepted.
  void drop_listed_timer(uint64_t id);
  void mark_delivered_killed(element* e, tool::function_ref<bool(uint64_t key, uint32_t kind)> accept);

  // Markup put into a live document (view_fragments.cpp) with a fragment mode; empty input
  // and 8-bit input read as UTF-8, input whose first byte is 0 and second is not as UTF-16LE.
  // An empty base URL is the document's. The result slot is set to not set (0x80000000).
  // Markup from outside this machine (remote_source, or a remote base URL) makes requests that
  // are judged as a remote document's.
  bool insert_html(element* at, tool::bytes markup, int mode, tool::chars base_url, int32_t& result,
                   bool remote_source = false);
  // Wide markup in place of the element's content, as UTF-8 (each surrogate pair one character,
  // a lone surrogate U+FFFD).
  bool insert_html_text(element* at, tool::wchars markup, tool::chars base_url);

  // Media variables (media_vars.cpp): the view's own on top of its copy of the process's;
  // changing them makes the document's media queries evaluate again.
  virtual void init_media_vars();
  media_var_table& get_media_vars() { return media_vars; }
  // Stores the items of a map value, or names set to true from a comma-separated list.
  virtual void set_media_vars(const tool::value& map, bool reset, bool force);
  virtual void set_media_vars_text(tool::wchars names, bool reset, bool force);
  void media_changed(bool force);
  // Whether any name of a comma-separated list is a true variable of the view.
  bool media_vars_match(tool::wchars list) const;
  // The system's settings changed: the view's variables are made again, the document's media
  // queries evaluate again and the document gets "mediachange", posted.
  virtual bool on_media_change();
  // The user switched virtual desktops; the script view tells the document ("spacechange").
  virtual void on_space_change() {}
  // Queues on_media_change for the view's thread (from the window layer).
  void post_media_update();
  // The window's resolution changed: the document's styles are invalidated and the media
  // variables made again later. A resolution below 1 is unknown: the screen's applies again.
  virtual void on_resolution_change(int x_dpi, int y_dpi);
  // The window's blur-behind mode (low eight bits) and whether its surface is transparent.
  virtual int get_blur_behind() const { return blur_behind; }
  virtual bool is_transparent() const { return false; }

  // Event routing (dispatch.h). The element hook of every group: its behaviors subscribed to
  // the group, in chain order, until the element leaves the view (a disabled element's only for
  // behavior and gesture records); true when one took the event.
  virtual bool on_element_event(element* e, event& ev);
  // ---- Offering records to controls (view_offering.cpp) ----
  // Each subscribed control of the element in chain order; true when one took the record.
  bool offer_to_controls(element* e, event& ev, bool even_disabled);
  // One per group: whether a control took the record, which then carries the handled bit.
  // Disabled elements are offered gestures only.
  bool offer_group_to_controls(element* e, event& ev, bool even_disabled);
  virtual bool offer_mouse_to_controls(element* e, event& ev);
  virtual bool offer_key_to_controls(element* e, event& ev);
  virtual bool offer_focus_to_controls(element* e, event& ev);
  virtual bool offer_scroll_to_controls(element* e, event& ev);
  virtual bool offer_command_to_controls(element* e, event& ev);
  virtual bool offer_gesture_to_controls(element* e, event& ev);
  // ---- Control defaults (view_control_defaults.cpp) ----
  // Behavior records: a content change of a live region queues its announcement, then the
  // controls are offered the record, disabled elements included.
  virtual bool handle_behavior_event(element* e, event& ev);
  // An element timer: each control subscribed to timers until one answers true.
  bool offer_timer_to_controls(element* e, uint64_t key, uint32_t kind);
  // The element's value: the first control that gives one, else an input's "value" attribute,
  // else the element's own; setting goes to the first control that takes it, else the element.
  virtual bool get_control_value(element* e, tool::value& out);
  virtual bool set_control_value(element* e, const tool::value& val);
  // The element's value as scripts may define it; the controls' here.
  virtual bool get_element_value(element* e, tool::value& out) { return get_control_value(e, out); }
  virtual bool set_element_value(element* e, const tool::value& val) { return set_control_value(e, val); }
  // The element that takes every propagating event aimed outside it; null for none.
  void set_modal_root(element* e);
  // Window-level behaviors (view_window_ctls.cpp): attached to the view with its document, then
  // kept after those added before; removing one not in the chain changes nothing.
  void add_window_ctl(ctl* c);
  void remove_window_ctl(ctl* c);
  // The same for the first control whose name is exactly the given one.
  void remove_window_ctl_by_name(tool::chars name);
  tool::handle<ctl> window_behaviors;
  tool::weak_handle<element> modal_root;
  // Raised whenever an element leaves the view, so that walks know their cached answers aged.
  uint32_t removal_count = 0;

  // The root of the pending style re-resolution.
  tool::weak_handle<element> restyle_root;
  // Elements a restyle request found inside that root (view_posted.cpp). The root only moves up
  // to an ancestor until it is taken, so they stay inside it, unless something left the view
  // (the removal count they hold for).
  std::unordered_set<const element*> restyle_inside;
  uint32_t restyle_inside_removals = 0;
  // While a restyle pass runs, the clip boxes its repaints found; while the hover changes, the
  // boxes its state restyles repaint (ancestor_memo.h). Null outside those passes.
  ancestor_memo* clip_searches = nullptr;
  ancestor_memo* state_repaint_searches = nullptr;
  // Guards posted_functors, posted_events and the idle scheduling.
  tool::mutex lock;
  tool::array<tool::handle<tool::functor>> posted_functors;
  tool::array<tool::handle<event>> posted_events;
  // The host's window delegate.
  tool::handle<view_callback> host_delegate;
  tool::weak_handle<view> parent_view;
  // Archives mounted under URL prefixes ending in "/".
  tool::cabinet_mounts mounts;
  int32_t blur_behind = 0;
  media_var_table media_vars;
  // The element under the mouse.
  tool::weak_handle<element> hover_element;
  // Changes batched and not yet reported.
  int batched_changes = 0;

  // Document loading (view_loading.cpp). A URL served at once (archive, mount, host, data,
  // file) becomes the view's document; false when nothing was served. The host's load, which
  // no document judges; or a navigation, which names the element that started it: its
  // document judges what may be loaded (none judges it remote), and a remote one passes its
  // origin on to the new document.
  bool load_url(tool::chars url);
  bool load_url(tool::chars url, element* initiator);
  // Turns a request's data into the view's document; always true.
  virtual bool load_request(request* r);
  // Applies the window's creation parameters and loads its first document.
  void apply_creation_params(const window_params& params);
  // The first document: the given data under the URL, else the URL loaded and waited for.
  virtual bool load_initial_document(const window_params& params);
  // Replaces the document by one parsed from the stream, unless the old one refuses to close.
  void load_document_from_stream(istream& in);
  // Closes and unloads the document; false when it refused to close (only when not forced).
  bool unload_document(bool forced);
  // The window is being destroyed: child windows, requests, behaviors and the document go.
  virtual void on_destroy();
  // The document notifications, in loading order.
  virtual bool on_close_request(element* target, int reason);
  virtual bool on_document_before_unload(document* d);
  virtual bool on_document_unload(document* d);
  virtual void on_document_created(document* d);
  void send_unload_event(document* d, int code);
  virtual void on_document_parsed(document* d);
  virtual void on_document_ready(document* d, bool replaced);
  // Every request the document counted has been delivered.
  virtual void on_document_complete(document* d);
  // ---- Window setup from the document (view_window_setup.cpp) ----
  // Frame, resizability, blur-behind, size limits, size, position, icon, caption and corners
  // from the root's window attributes, in one batch; popups, tool windows, frames and dialogs.
  virtual void update_window_from_document(document* d);
  // The root's "window-state": "shown", "hidden", "minimized", "maximized", "full-screen"; any
  // other text shows the window.
  virtual void apply_root_attribute(document* d);
  // The window, of that client size (else its own), placed by the alignment: 1 to 9 on the
  // work area, -1 to -9 against the parent window.
  void place_window(int alignment, const gool::size* client);
  // ---- A window that takes its content's size (view_content_size.cpp) ----
  // Set by fit_window_to_content: state and resolution changes set the minimum size again.
  bool fits_content = false;
  // The root's max-content width, at most its "max-width" (text wraps past it), and its height
  // at that width, in device pixels.
  gool::size measure_content_size();
  // The window takes its content's size, placed by the alignment, and keeps it as its minimum.
  void fit_window_to_content(int alignment);
  // The content's size in 1/96 inch becomes the window's minimum size.
  void keep_content_min_size();
  // The icon at the URL (against the document's) becomes the window's when it arrives.
  virtual void load_window_icon(tool::wchars url);
  // What the setup asks of the window; a view without a window keeps none of it.
  virtual bool set_window_icon(gool::image*) { return false; }
  virtual bool set_caption(tool::wchars) { return false; }
  virtual void set_minimizable(bool) {}
  virtual void set_maximizable(bool) {}
  virtual bool is_maximizable() { return false; }
  virtual void set_blur_behind(int value) { blur_behind = value; }
  // Size limits in 1/96 inch; a zero side clears the limit.
  virtual void set_min_size(gool::size) {}
  virtual void set_max_size(gool::size) {}
  virtual void set_window_corners(int) {}
  // The window's surface keeps alpha (true) or is opaque.
  virtual void set_transparent(bool) {}
  // Open view_batch scopes.
  int32_t batch_count = 0;
  // The script layer's global object; the plain view has none.
  virtual tool::value get_script_global() { return {}; }
  // The value a closing window hands back (a modal window's result): one close value, which
  // "close" sets and the modal run reads and clears; the plain view keeps none.
  virtual tool::value get_close_value() { return {}; }
  virtual bool has_close_value() const { return false; }
  // Sets (an undefined value clears) the close value; false where none is kept.
  virtual bool set_close_value(const tool::value& /*v*/) { return false; }
  virtual void clear_close_value() {}
  // ---- The window's loops at the view; the plain view has no window ----
  // Runs the window modally over its parent chain until it is closed or hidden; true when it
  // ended with a close value set.
  virtual bool run_modal() { return false; }
  // Set while the window runs modally: its close value outlives the window's end, for the run
  // to read.
  bool in_modal_run = false;
  // Asks the window to close as its user would (WM_CLOSE posted); at once true for a child
  // window; false without a document or a window.
  virtual bool request_close() { return false; }
  // One step of the window's message loop: 0 waits for one message, 1 dispatches one if any
  // (else sleeps 1 ms), 2 every queued one (then sleeps 1 ms), 3 follows the mouse until the
  // button goes up (completed false after Escape), 4 runs the thread's pending work. Nothing
  // runs, false, when the window or its document is gone or the window is closing; false
  // also when a WM_QUIT ended the step (posted again).
  virtual bool do_event(int /*mode*/, bool& completed) {
    completed = true;
    return false;
  }
  // Globals of the document's script context; the plain view has no scripts.
  virtual bool get_global_variable(const char* /*name*/, tool::value& /*out*/) { return false; }
  virtual bool set_global_variable(const char* /*name*/, const tool::value& /*value*/) { return false; }
  // Calls the global script function a dotted name reaches in the current document's script
  // context (xdomjs/runtime/named_calls.cpp); true when the name gave a function and it was called.
  bool call_named_function(const char* name, size_t argc, const tool::value* argv, tool::value* out);
  // The view has started closing: scripts of a document becoming ready stop running.
  virtual bool is_closing() const { return destroying; }
  void set_debug_mode(bool on) { debug_mode = on ? 1 : 0; }

  tool::handle<document> current_document;
  // The request whose data is being turned into a document.
  tool::handle<request> current_request;
  // Right-to-left window layout, from the creation parameters.
  uint8_t rtl = 0;
  // Neither 0, 255 nor -1: a resize restyles the document; a new document sets 0.
  int32_t restyle_on_resize = 255;
  // 1 on, 0 off, 255 the process default.
  int32_t debug_mode = 255;

  // Locale, theme and default font (view_locale.cpp). The process's language and country as
  // "language-country", lower case, computed once.
  virtual tool::ustring get_system_locale();
  // The parent view's theme; none without a parent.
  virtual tool::ustring get_view_theme();
  // The view's own locale, else the system's.
  virtual tool::ustring get_locale();
  // Stores the locale and posts "inputlangchange" to the focused element, else the document.
  virtual void set_locale(tool::wchars name);
  // The style every font of the view's documents starts from: the application's "system" font,
  // right-to-left in a right-to-left window; made once.
  virtual style* get_default_font();
  // A behavior of that name the view makes for the element (view_create_behavior.cpp): the
  // host's for a plain name, a behavior library's for "name:library"; null when none.
  virtual tool::handle<ctl> create_behavior(element* e, tool::chars name);
  tool::ustring locale;
  tool::handle<style> default_style;
  tool::weak_handle<element> focus_element;

  // The debugging highlight (view_highlight.cpp): the highlighter moves to the element, which
  // must be shown by this view; null, or an element of another view, only removes the current
  // highlight and answers false.
  virtual bool highlight_element(element* e);
  // The highlighted element; null when none is or it is gone.
  virtual element* get_highlighted_element() const;
  // The highlighter, made on the first highlight and kept for the view's life.
  tool::handle<ctl> debug_highlight;
  // The view's number for a debugging client, taken from the nodes' counter when first asked.
  int32_t debug_container_id = 0;
  // The view's Window script object, made on first use by the script runtime.
  script_link window_object;

  // Debug output (view_debug_output.cpp). Attaches the sink, which first gets the kept
  // messages, oldest first; null detaches.
  void set_debug_output(view_debug_output* sink);
  struct debug_record {
    int subsystem = 0;
    int severity = 0;
    tool::ustring text;
  };
  static constexpr size_t debug_queue_size = 200;
  tool::array<debug_record> debug_queue{debug_queue_size};
  size_t debug_read = 0;
  size_t debug_write = 0;
  size_t debug_count = 0;
  bool debug_full = false;
  tool::handle<view_debug_output> debug_sink;
  tool::handle<view_debug_output> host_debug_sink;
  // A text a host keeps with the window, in the system code page; the engine never reads it.
  tool::string host_text;

  // What CSS values ask of a view; neutral until the window layer answers.
  // The font of a computed style.
  virtual tool::handle<gool::font> get_font(const style* s) { return make_style_font(s); }
  // The work area of the view's screen: what the root's percentages are of.
  virtual gool::rect get_work_area() { return {}; }
  // Window attributes of the root element (view_window_rect.cpp). The record from the root;
  // untouched without one.
  void read_window_attributes(window_attributes& out);
  // The outer rectangle, in screen pixels, that a new window for the parameters starts with.
  gool::rect compute_initial_window_rect(const window_params& params);
  // The window operations the first rectangle uses; a view without a window has no frame,
  // draws no caption controls and keeps no rectangle.
  virtual void set_window_rect(const gool::rect&) {}
  // The rectangle is the client area's when client is true.
  virtual bool set_window_rect(const gool::rect& r, bool /*client*/) {
    set_window_rect(r);
    return true;
  }
  // Non-zero: the document draws the frame through a window-level "window-frame" behavior
  // (view_window_ctls.cpp); 0 takes it away.
  virtual bool enable_window_frame(int kind);
  // GetSystemMetrics at the view's resolution; the base view asks the system's default.
  virtual int get_metric(int index);
  // 0: the system draws the frame; else the window draws its own and works in window
  // coordinates.
  virtual int get_window_controls_mode() const { return 0; }
  // The frame's thickness on each side (left, top, right, bottom).
  virtual gool::rect get_frame_margins() { return {}; }
  // The work area of a monitor (monitor 0 when it does not exist; a negative number the whole
  // virtual screen), and of the monitor that holds the point.
  virtual gool::rect get_screen_work_area(int screen);
  virtual gool::rect get_work_area_at(gool::point p);
  // The window's show state: 0 no window yet, 1 shown, 2 minimized, 3 maximized, 4 not
  // visible, 5 full screen. The base view has no window.
  virtual int get_window_state() { return 0; }
  virtual bool set_window_state(int /*state*/) { return false; }
  // The show state changed: popups close and the root's "window-state" attribute tells it
  // (view_window_state.cpp).
  virtual void on_state_change();
  // The element that takes every propagating event aimed outside it; null for none.
  element* get_modal_root() const;
  // The delegate that answers the view's requests: its own, else its parent view's.
  view_callback* get_host_delegate(request* /*r*/) {
    if (host_delegate) return host_delegate.ptr();
    view* parent = get_parent_view();
    return parent ? parent->get_host_delegate(nullptr) : nullptr;
  }
  // While set, the script layer runs no further script elements of a document becoming ready.
  void set_halt_scripts(bool on) { halt_scripts = on ? 1 : 0; }
  bool get_halt_scripts() const { return halt_scripts != 0; }
  uint8_t halt_scripts = 0;
  // An interactive move or resize of the window is in progress.
  virtual bool is_in_size_move() const { return in_size_move != 0; }
  virtual void on_replacement_start() { in_size_move = 1; }
  virtual void on_replacement_end() { in_size_move = 0; }
  uint8_t in_size_move = 0;
  virtual int get_default_font_weight() { return 400; }
  // System hot keys of the window: registers the combination under the id and answers the
  // registration (0 when refused); a view without a window registers none.
  virtual uint32_t register_hotkey(uint32_t /*id*/, int32_t /*key_code*/, uint32_t /*modifiers*/) { return 0; }
  virtual bool unregister_hotkey(uint32_t /*registration*/) { return false; }
  // The system's file dialog, modal over the window: mode 0 opens a file, 1 several, 2 saves
  // one; the filter is pairs of description and patterns separated by '|'. The chosen paths,
  // none when cancelled; a view without a window shows none.
  virtual tool::array<tool::ustring> show_file_dialog(int /*mode*/, tool::wchars /*caption*/, tool::wchars /*initial_path*/,
                                                      const char16_t* /*default_extension*/, tool::wchars /*filter*/) {
    return {};
  }
  // The system's folder dialog: path is the initial folder, and the chosen one when it answers
  // true; left as it was otherwise.
  virtual bool show_folder_dialog(tool::wchars /*caption*/, tool::ustring& /*path*/) { return false; }
  // The window's notification-area icon (view_tray.cpp): the image (may be null) and the
  // tooltip (may be empty) to show; a view without a window shows none.
  struct tray_icon_params {
    tool::handle<gool::image> image;
    tool::ustring tooltip;
  };
  virtual bool set_tray_icon(const tray_icon_params&) { return false; }
  virtual bool remove_tray_icon() { return false; }
  // The icon's place on the screen; false when it cannot be told.
  virtual bool get_tray_icon_rect(gool::rect& /*out*/) { return false; }
  // A click (count 255) or double click (5) on the icon, button 1 left or 2 right: posts
  // "trayiconclick" or "trayicondoubleclick" with the point in DIPs; false for other counts.
  virtual bool on_tray_icon_click(gool::point screen, int button, int count);
  // Flashes the taskbar button (1), caption and button (2), or stops (other kinds).
  virtual bool flash_window(int /*kind*/) { return false; }
  // Offers a method call to the window-level controls that take method calls, in chain order;
  // true when one handled it, its result in the record (view_window_ctls.cpp).
  virtual bool notify_window_ctls(method_params& call);
  // A behavior method called by name by scripts and hosts: the element's controls (null: the
  // window-level ones), then "_applied_style_rules_", "_used_style_properties_" and
  // "_notifyWinEvent" (one integer: the accessibility event for the element); false when
  // nothing answered (view_named_methods.cpp).
  virtual bool call_behavior_method_by_name(element* e, tool::chars name, tool::slice<tool::value> args,
                                            tool::value& result);

  // ---- Parsed elements that element resources ask for (view_elements.cpp) ----
  // Parses UTF-8 markup against the document's URL into a new, parentless element: the first
  // element the markup makes. False without a document or when the markup makes no element.
  virtual bool parse_element(tool::bytes markup, tool::handle<element>& out);

  // Layout services (view_fonts.cpp, view_floats.cpp). The font of a computed style at the
  // view's resolution, kept in the style.
  tool::handle<gool::font> make_style_font(const style* s);
  // The block whose floats context is in use; set by block layout while it lays out a
  // formatting context, else taken from the element asking.
  tool::weak_handle<element> floats_cache;
  // The span at y (element coordinates) left free by the floats of the element's block.
  float_span get_float_free_span(element* e, int32_t y);
  // The element's floats block and its offset from it, found once for all the lines of one
  // layout of the element, and the span at y from them.
  floats_place get_floats_place(element* e);
  float_span get_float_free_span(element* e, const floats_place& place, int32_t y);
  // The part of the element's own span that the base of its floats place leaves, before any
  // float narrows it: the whole span unless the element is wider than that place's block.
  float_span get_floats_base_span(element* e, const floats_place& place);
  // Place a float at or below y and answer the free span for the element at y.
  float_span place_left_float(element* f, int32_t y, element* e);
  float_span place_right_float(element* f, int32_t y, element* e);
  // Side 1 left, 2 right.
  float_span place_float(element* f, int32_t y, element* e, int side);

  // Text analysis: the graphics back end itemizes and shapes a paragraph's nodes into its text
  // flow; false when it cannot.
  virtual bool analyze_text_flow(element*, tflow::text_flow&, tool::slice<tool::handle<node>>) { return false; }
  // The same for a span of the paragraph's text alone, given as pieces of its text nodes: an
  // edit analyses the paragraphs it changed.
  virtual bool analyze_text_span(element*, tflow::text_flow&, tool::slice<tflow::text_span_piece>) { return false; }
  // Around a root's first layout: the back end may analyse the paragraphs it forecasts ahead.
  virtual void start_text_prefetch(element*) {}
  virtual void end_text_prefetch() {}
  // Geometry (view_geometry.cpp). Defers the measurement of the large scrollable containers
  // within depth levels of the element: each is measured once, by timer 5 after 20 ms; true
  // when one was deferred.
  bool defer_measurement(element* e, int flags, int depth);
  // Marks the element as deferred and arms its timer, once.
  void defer_element_measurement(element* e);
  static constexpr uint64_t deferred_measure_timer = 5;
  static constexpr uint32_t deferred_measure_delay = 20;
  // A height was asked of the element that differs from the notified one.
  virtual void on_element_height_requested(element*, int) {}
  // The element is about to be laid out for a width (horizontal) or height that differs from
  // its laid-out one, in device pixels.
  virtual void on_element_size_changing(element*, bool /*horizontal*/, int /*size*/) {}
  // Whether a behavior or a script of the element listens to size changes.
  virtual bool wants_size_notification(element* e);
  // Tells the element's behaviors that take size changes (on_size), then sends "sizechange".
  virtual void notify_size_changed(element* e);
  // The last word on a hit of the element's box; the base view accepts every hit.
  virtual bool confirm_hit(element*, gool::point) { return true; }
  // The element the view shows at the top: the document.
  virtual element* get_root_element() const;
  tool::weak_handle<element> mouse_capture;
  // Painting: the shadow bitmaps of this view's boxes, by shadow key.
  box_shadow_cache box_shadows;

  // Animations (view_animations.cpp). Starts one with the element's used style as the new
  // style and its previous computed style as the old one.
  virtual void start_element_animation(element* e, animation* a);
  // Links the animation at the head of the element's chain and starts it; true when it runs,
  // false when it finished at once (it is removed again).
  virtual bool add_animation(element* e, animation* a, const style* new_style, const style* old_style);
  // Removes one animation of the element, or all of them when a is null.
  virtual void remove_animation(element* e, animation* a);
  // Removes the element's animations that the predicate accepts.
  virtual void remove_element_animations(element* e, tool::function_ref<bool(animation*)> accept);
  virtual void stop_all_animations();
  virtual void stop_stoppable_animations();
  // Steps every due animation at view time now; 16 when something was stepped in a window.
  virtual int step_animations(uint32_t now);
  // The per-frame entry: visibility, the dispatcher's work, then a step per 8 ms quantum.
  virtual void check_visibility();
  virtual bool has_animations() const { return !animated_elements.is_empty(); }
  // Asks for a frame; the base view only keeps the flag (true when it was not yet set).
  virtual bool request_animation_frame();
  // Clears the request and runs the frame's work; whether a frame was requested meanwhile.
  virtual bool on_animation_frame();
  virtual uint32_t get_time() const { return get_tick_count(); }
  // The window's side of frames: whether it is shown, its visibility changed, and the
  // repaint of what a step invalidated. The base view has no window.
  virtual bool is_shown() { return false; }
  virtual void on_visibility_changed(bool) {}
  virtual void update_now() {}
  // Elements with animations; an element is listed once per animation added.
  tool::array<tool::handle<element>> animated_elements;
  uint32_t last_step_quantum = 0;
  int32_t visibility_state = 255;
  uint8_t frame_requested = 0;

  // Glyph runs: draws one shaped run of the text flow at its baseline origin in the colour,
  // with the style's text shadows. The base view has no back end and draws nothing.
  virtual void draw_text_run(gool::graphics* /*g*/, const tflow::text_flow& /*flow*/, const tflow::text_run& /*run*/,
                             gool::pointf /*origin*/, gool::argb /*color*/, const style* /*s*/) {}
  // A standalone text holding the text, styled as a child of the document
  // (layout/view_text_layout.cpp).
  tool::handle<gool::text_layout> create_text_layout(tool::wchars text);
  // The native window (iwindow): registered under its handle while attached.
  void attach_hwnd(HWND handle) override;
  void detach_hwnd(HWND handle) override;
  // Serves the due timers and the idle work of every view of the calling thread, on every
  // 16th call: the safety pump of paints and frame ticks.
  static void tick_thread_views();

  // Layout: the width a child may take, its parent's reference width or, for an element
  // without a parent, the client width (layout/used_sizes.cpp).
  int available_width(element* e);
  // ---- Size and paint entry (view_paint.cpp) ----
  // The client area has a new size: the media variables "width" and "height" (1/96 inch under
  // DIP scaling), then the document laid out again and repainted.
  void on_size(gool::size size) override;
  virtual void on_size_notify(gool::size) {}
  // Draws the element (the document when null) on the surface of the paint in progress, after
  // the document is laid out as needed.
  virtual void paint(element* e, bool with_popups);
  // The surface the paint in progress draws on; the base view has none.
  virtual gool::graphics* paint_graphics() { return nullptr; }
  // Runs the pending updates and lays the root out as needed; paints at once when asked.
  virtual void update(bool paint_now);
  // Lays the document out as the root at the client size unless it is laid out at that size.
  void layout_document(bool force);
  // A popup root is drawn by its popup's window, so the view's own surface leaves it out.
  virtual bool is_root_element_of(gool::graphics* gx, element* e);
  // The content pass of an element: its layout class's content, clipped to its rounded border
  // box when overflow clips and a corner is rounded (paint/element_passes.cpp).
  void draw_element_content(element* e, gool::graphics* gx, gool::point origin);
  // Script painters of an element's layers, asked only for a layer whose painter flag the
  // element carries; true: the layer's default drawing is not done. The plain view has none.
  virtual bool on_paint_background(gool::graphics*, element*, gool::point) { return false; }
  virtual bool on_paint_content(gool::graphics*, element*, gool::point) { return false; }
  virtual bool on_paint_foreground(gool::graphics*, element*, gool::point) { return false; }
  virtual bool on_paint_outline(gool::graphics*, element*, gool::point) { return false; }
  // Makes the surface the one of the paint in progress, answering the one it replaces; the
  // plain view paints on none of its own.
  virtual tool::handle<gool::graphics> exchange_paint_graphics(gool::graphics*) { return nullptr; }
  gool::size laid_out_size{};
  // ---- end of size and paint entry ----
  // ---- Popup placement (layout/popup_placement.cpp) ----
  // Sizes an out-of-flow element or popup root to fit the work area against its anchor's box,
  // keeping its position; any other element just brings the layout up to date.
  void layout_positioned_element(element* e);
  // A copy of clipped lines shown over them (role "overflow-multiline-tooltip") is laid out at
  // the width of its anchor's text, so that its lines break as the text's do, and at the height
  // of all of them; false, and nothing laid out, for any other popup.
  bool fit_over_clipped_lines(element* p, element* anchor);
  // The element or its nearest ancestor that is block-like or inline-level; null when none.
  element* find_inline_ancestor(element* e);
  // The border-box size of the anchor's inline box, else of the anchor: what a popup's edges
  // resolve against.
  gool::size popup_container_size(element* anchor);

  // ---- Element states and focus (view_states.cpp) ----
  // Queues the function for the view's thread among the posted functors.
  void post_callback(std::function<void()> f);
  // Whether the view's window is the active one; the base view has no window.
  virtual bool is_active_window() const { return false; }
  // Focuses the element (null: none) for a reason (0 code, 1 mouse, 2 and 3 keyboard, 4 access
  // key). The base view moves the focus element and its focus states; the focus manager adds
  // its records, vetoes and navigation.
  virtual bool set_focus_guarded(element* e, int reason, bool force);
  // The focus element lies inside a subtree being disabled: focus moves away, looking from
  // start on; the base view has no navigation and leaves nothing focused.
  virtual void move_focus_out_of(element* disabled_root, element* start);

  // ---- Popups (view_popups.cpp, view_popup_closing.cpp) ----
  // Shows the element in a popup window belonging to the anchor (null: to the element), or
  // places it again when it is shown; false when the anchor lies inside it, no window hosts
  // it or none could be made, and then nothing stays changed.
  virtual bool show_popup(element* p, element* anchor, popup_placement& r);
  // Closes the popup whose root is the element, the popups anchored inside it first.
  virtual bool close_popup(element* e, bool restore_focus);
  // The shown popups anchored inside the element that do not hold it, each after those
  // anchored inside it; the element's own popup stays.
  void close_popups_anchored_inside(element* e);
  // The popups anchored inside the element, then its own popup.
  virtual bool close_popups_inside(element* e);
  // Every shown popup that does not hold the element on its owner chain.
  void close_unrelated_popups(element* e);
  bool close_popups_inside_deferred();
  // All popups close on the next pump.
  void post_close_popups();
  // Closes the tooltips, newest first.
  virtual void dismiss_popups();
  // Popups anchored at the element close, newest first; true when there was one.
  virtual bool close_popups_anchored_at(element* e);
  // ---- Taken-off elements (view_take_off.cpp) ----
  // Lifts the element out of the flow to the point (view pixels; on return the position used),
  // at the size given, and floats it in the view or shows it in a tool window of its own by the
  // mode: 1 floats while it fits, 2 attached at the point, 3 attached in its place, 4 detached,
  // 5 a popup window; ref 1-9 names the element's point that goes to the point (0 its content
  // corner). False for an element this view does not show.
  virtual bool take_off_element(element* e, gool::point& at, const gool::size* size, int mode, int ref);
  // The element goes back into the flow; a window of its own closes first.
  virtual void land_element(element* e);
  // Whether the element, floating where it is, would leave its container's box or cover a popup.
  bool needs_own_window(element* e);
  // Where a taken-off element stands in the view; (0, 0) for one that is not taken off.
  gool::point inline_popup_position(element* e);
  // Taken-off elements, the newest last.
  tool::array<element_handle> inline_popups;
  // The taken-off elements that float in the view, drawn over the document in list order.
  void draw_inline_popups(gool::graphics* gx);
  // Whether a taken-off element, newest first, covers the view point; then hit is its answer
  // (null on none of its children).
  bool find_inline_popup_element_at(gool::point p, int flags, element*& hit);

  // ---- Tooltips (view_tooltips.cpp) ----
  // The tooltip for the element at the point (view pixels), its owner and its position code;
  // false when there is none or a handler asked for none.
  bool find_tooltip(gool::point at, element_handle& tooltip, element_handle& owner, int& code);
  // The mouse rested at the point unhandled: the tooltip found there shows below the pointer,
  // unless one is shown already.
  bool show_tooltip_at(gool::point at);
  // Every popup window goes, the view being destroyed.
  void close_all_popups();
  // The popup window of the element follows its disabled state.
  virtual void enable_popup_of(element* e, bool on);
  // The popup window whose root is the element; null when none.
  virtual popup* find_popup(element* e);
  // The anchor of the newest tooltip or popup that shows the element; null when none.
  virtual element* get_popup_root_for(element* e);
  // The window that shows the element: the popup of it or of its nearest layout ancestor, else
  // the view of its document (this view for an element without one).
  iwindow* get_host_window(element* e);
  // The windowing layer destroyed the popup's native window: its element is no longer shown.
  virtual bool on_popup_closed(popup* w);
  // The popup windows of the element's descendants take its host window as their parent.
  void reparent_child_windows(element_handle e);
  // The windowing layer's window for the popup, placed by place and listed by adopt_popup; a
  // view without a window makes none.
  virtual tool::handle<popup> create_popup_window(element* /*p*/, element* /*anchor*/, popup_place_function /*place*/,
                                                  popup_placement& /*r*/) {
    return nullptr;
  }
  // Lists the new popup window with its root, anchor and kind, then runs the placement; the
  // window rectangle in screen pixels.
  gool::rect adopt_popup(popup* w, element* p, element* anchor, popup_place_function& place, const popup_placement& r);
  // Native child windows that elements host (behavior::windowed), listed with the popups so
  // that they follow their elements; removing takes the first occurrence (view_child_windows.cpp).
  void add_child_window(popup* w);
  void remove_child_window(popup* w);
  // The popup windows, oldest first, under pending_lock.
  tool::array<tool::handle<popup>> popups;

  // ---- Pending updates and mutation scopes (view_update.cpp, view_mutations.cpp) ----
  update_queue updates;
  // Runs the pending updates and repaints the window that shows the element now.
  virtual void flush_updates_for(element* e);
  // Drops the cached styles of the element's subtree; false when it held none.
  bool drop_subtree_styles(element* e);
  // A group of DOM changes records its change flags here and reports them once at its end.
  struct mutation_entry {
    element_handle element;
    int32_t flags = 0;
  };
  tool::array<mutation_entry> mutation_stack;
  size_t push_mutation_scope(const mutation_entry& entry);
  // The innermost entry; an empty one when no scope is open.
  const mutation_entry& top_mutation_scope() const;
  // Ends the innermost scope; recorded flags reach its element's children-changed report,
  // marked outermost when no open scope holds flags any more.
  void pop_mutation_scope();

  // ---- The window's own scroll bars ----
  // The document root scrolls with the window frame's bars instead of bars drawn inside it
  // when the window has them; the base view has none. Setting a bar's range (minimum,
  // maximum) answers whether the other dimension of the client area changed, with the client
  // size after it.
  virtual bool set_hscrollbar(int32_t /*minimum*/, int32_t /*maximum*/, bool /*always_show*/, gool::size& /*client*/) { return false; }
  virtual bool set_vscrollbar(int32_t /*minimum*/, int32_t /*maximum*/, bool /*always_show*/, gool::size& /*client*/) { return false; }
  virtual void get_scroll_pos(gool::point& /*out*/) {}
  virtual bool set_scroll_pos(gool::point /*p*/) { return false; }
  // False when the bar cannot be read; else whether its page is shorter than its range.
  virtual bool get_hscroll_info(bool& /*scrollable*/) { return false; }
  virtual bool get_vscroll_info(bool& /*scrollable*/) { return false; }

  // ---- Smooth and inertial scrolling (view_scroll_animation.cpp) ----
  // The element's running scroll animator is reused, else a new one is started: a smooth move
  // of an axis to a position, or a fling of an axis with a velocity from an input source
  // (sources 2, 3 and 5 are elastic).
  void smooth_scroll_axis_to(element* e, int axis, int to);
  void smooth_scroll_x_to(element* e, int x) { smooth_scroll_axis_to(e, 0, x); }
  void smooth_scroll_y_to(element* e, int y) { smooth_scroll_axis_to(e, 1, y); }
  void start_inertial_scroll(element* e, int axis, float velocity, int source);
  void start_inertial_scroll_x(element* e, float velocity, int source) { start_inertial_scroll(e, 0, velocity, source); }
  void start_inertial_scroll_y(element* e, float velocity, int source) { start_inertial_scroll(e, 1, velocity, source); }

  // ---- Scrolling elements and scrolling into view (view_scrolling.cpp) ----
  using event_handler::on_scroll;
  // Scroll modes: from the element's scroll manner, at once, animated.
  enum scroll_mode : int { scroll_from_style = 0, scroll_instant = 2, scroll_animated = 3 };
  // Moves the element's scroll position to p and tells the element on each axis that moved;
  // close_popups closes the popups anchored inside it, flag lets the position pass the ends.
  virtual bool on_scroll(gool::point p, element* e, int mode, bool close_popups, bool flag);
  // Scrolls e, then each scrollable ancestor, until the area (view coordinates) shows; false
  // when an ancestor to ask was missing.
  virtual bool scroll_to_view(element* e, const gool::rect& area, bool align_to_start, int mode, bool no_propagate);
  // The same for the element, once the pending updates are laid out; a later request of the
  // element replaces an earlier one. With no_propagate only its nearest scrollable ancestor
  // scrolls, not the ones around that.
  bool request_scroll_into_view(element* e, bool align_to_start, int mode, bool no_propagate = false);
  // Animated scrolling happens only while this is not 0.
  uint8_t scroll_flag = 1;

  // ---- Named commands (view_commands.cpp) ----
  // Asks whether the command can run; true when a handler answered, with the value it left (2
  // when it reported the command unavailable).
  bool query_command(element* source, element* target, tool::wchars name, tool::value& value);
  // The query, then, when answered and available, the command run; whether it ran.
  bool check_and_exec_command(element* source, element* target, tool::wchars name, const tool::value& value);

  // ---- The ellipsis glyph (view_ellipsis.cpp) ----
  // Three square dots in a row, which text overflow draws as its ellipsis; made on first use.
  gool::image* get_ellipsis_image();
  tool::handle<gool::image> ellipsis_image;

  // ---- Selection painting (layout/text_block_paint.cpp) ----
  // The selection context text blocks paint from; an editor sets it while its content draws.
  selection_ctx* current_selection_ctx = nullptr;
  // Set while an editor paints its selection alone: text outside the selection is left out
  // (0, -1 and 255 mean off).
  int32_t paint_selection_only = 0;
  bool is_painting_selection_only() const { return tristate_true(paint_selection_only); }
  // When asked for, the first text block a paint draws inside the clip is kept here.
  bool first_text_block_wanted = false;
  tool::handle<element> first_text_block;

  // ---- Pointer targeting, capture and the context menu (view_input_entry.cpp) ----
  using event_handler::on_mouse;
  using event_handler::on_key;
  // The deepest element of the newest popup whose outline box holds the view point; popups
  // whose element is gone leave the list on the way.
  element* find_popup_element_at(gool::point p, int flags);
  // The element at a view point: popups, taken-off elements, the capturing element, then the
  // document; flags 1 asks for enabled elements only. Null without a root element.
  virtual element* find_element_at(gool::point p, int flags);
  virtual element* element_under_cursor(gool::point p) { return find_element_at(p, 1); }
  // The element under the system's mouse cursor when the cursor is over this view's window;
  // the base view has no window.
  virtual element* element_under_cursor() { return nullptr; }
  // Null releases the capture and re-checks the hover at the last mouse position.
  virtual void set_capture(element* e);
  // A strict capture keeps the hover on the capturing element.
  void set_capture_flagged(element* e, bool strict);
  element* get_capture() const;
  // Releases the capture when e holds it.
  void release_capture_of(element* e) {
    if (e && get_capture() == e) set_capture(nullptr);
  }
  // The element a keyboard request acts on: from the focus element (or e) the nearest focusable
  // one, then its innermost "current" descendant.
  element* find_current_element(element* e);
  // Both coordinates negative ask from the keyboard; on return the point used.
  virtual bool on_context_menu(gool::point& p);
  virtual bool on_composition_start();
  // Kind 0 an update, 1 the end of a composition; attributes: the target clause's first and
  // last character (empty: none); caret: event_key::no_caret when none.
  virtual bool on_composition(int kind, tool::wchars text, tool::slice<uint32_t> attributes, int32_t caret);
  uint8_t strict_capture = 0;

  // ---- Drag and drop (view_drag_drop.cpp, view_drag_element.cpp) ----
  // What one drag step carries: the operation offered (1 copy, 2 move, 3 either), the data,
  // the point in view pixels and the element this process drags from (null for another
  // program's data).
  struct exchange_params {
    int32_t operation = 0;
    clipboard::data* data = nullptr;
    gool::point point;
    element* source = nullptr;
  };
  // The window's drop target calls these; true when an element took the step.
  virtual bool on_drag_enter(const exchange_params& p);
  virtual bool on_drag_over(const exchange_params& p);
  virtual bool on_drop(const exchange_params& p);
  virtual bool on_drag_leave(element* source);
  virtual bool on_drag_cancel(element* source);
  // Kinds: the exchange codes (0 enter, 1 leave, 2 over, 3 drop, 6 cancel); the drop target
  // follows the element that accepts the data.
  bool dispatch_exchange_event(int kind, const exchange_params& p, element* e);
  // The element that accepts the data at e (an ancestor accepting while sinking wins), or null
  // when the query is refused.
  element* accept_target(element* e, const exchange_params& p);
  // The sinking or bubbling stages of an exchange record, by its sinking bit.
  bool send_exchange_event(element* target, event_exchange& e);
  // Drags the element out: its picture under the pointer, the data and the operations allowed;
  // the window's drag loop runs it (do_drag_drop). effect: in the operations allowed, out the
  // one performed (0 cancelled). False when nothing was dragged.
  bool drag_element(element* e, clipboard::data* data, int32_t& effect);
  // Drags the data out with the image as its picture, the hot spot the point of the image under
  // the pointer; root stands for the source. effect as for drag_element.
  bool start_image_drag(clipboard::data* data, int32_t& effect, element* root, gool::bitmap* image,
                        gool::point hot_spot);
  // Drags the selected text of an element out, its picture the selection's box drawn with the
  // selection current. effect: in the operations allowed, out the one performed (0 cancelled).
  bool drag_selection(element* e, selection_ctx* selection, clipboard::data* data, int32_t& effect);
  // The window's drag loop; the base view has no window. effect: in the operations allowed,
  // out the one performed (0 when cancelled).
  virtual bool do_drag_drop(clipboard::data*, int32_t& /*effect*/, element* /*source*/, gool::bitmap* /*picture*/,
                            gool::point /*hot_spot*/) {
    return false;
  }
  // Element exchange records (view_control_defaults.cpp): the drag-over state follows the
  // controls that take a drag.
  virtual bool handle_behavior_state_event(element* e, event& ev);
  virtual bool offer_exchange_to_controls(element* e, event& ev);
  tool::weak_handle<element> drop_target;
  // 1 while this view's own drag runs.
  uint8_t outgoing_drag = 0;

  // ---- Gestures (view_gestures.cpp) ----
  using event_handler::on_gesture;
  // A step from the window's gesture source (device kind 2 touch, 5 touchpad) or the press
  // timer (0); for a start, whether an element accepted the gesture.
  bool on_gesture(const gesture_step& step, uint32_t device_kind);
  // The two passes of a gesture record through its target's chain.
  bool dispatch_gesture(element* target, event_gesture& e);
  // The press timer ran out: a touch held still is a press.
  void on_gesture_press_timer();
  uint32_t gesture_active = 0;
  uint32_t gesture_start_tick = 0;
  float gesture_moved_x = 0, gesture_moved_y = 0;
  // The gestures the handlers of the last start accepted.
  uint8_t gesture_accepted = 0;

  // ---- Mouse input (view_mouse.cpp) ----
  // One mouse input of the window layer: kind is the mouse event code, buttons the button
  // state (the packed wheel movement for kind 6), point in view pixels; true when handled.
  virtual bool on_mouse(int kind, uint32_t buttons, uint32_t key_state, gool::point p, int device);
  // Runs the hover logic again at the last position (event_mouse::mouse_recheck).
  void recheck_hover(bool force);
  void post_recheck_hover(bool force);
  // One mouse record to the target: sinking or bubbling stages by the record's sinking bit.
  bool send_mouse_event(element* target, event& e);
  // One input after the timer bookkeeping of on_mouse; the kind's own steps.
  bool process_mouse(int kind, uint32_t buttons, uint32_t key_state, gool::point p, int device);
  bool mouse_move_input(element* e, event_mouse& rec);
  bool mouse_down_input(element* e, event_mouse& rec, uint32_t buttons);
  // Sets the operating system's cursor; the base view has no window.
  virtual void set_os_cursor(gool::cursor*) {}
  // The pointer position in client pixels and whether a screen point lies over the window; the
  // base view has no window.
  virtual gool::point get_cursor_position() { return last_mouse_pos; }
  virtual bool is_point_in_window(gool::point) { return false; }
  // While false the view takes no input and remembers focus requests.
  virtual bool is_enabled() { return !tristate_true(window_disabled); }
  virtual void enable(bool on);
  static bool tristate_true(int32_t v) { return v != 0 && v != 255 && v != -1; }
  bool is_touch_emulating() const { return tristate_true(touch_emulation); }
  static constexpr uint64_t mouse_leave_timer = 11, mouse_idle_timer = 12, mouse_tick_timer = 13,
                            mouse_repeat_timer = 14, gesture_press_timer = 15;
  // The kind of the view's own timers (no element) among the element timers.
  static constexpr uint32_t view_timer_kind = 1;
  static constexpr uint32_t triple_click_ms = 400;
  gool::point last_mouse_pos{};
  uint32_t last_mouse_button = 0;
  uint32_t last_mouse_kind = 0;
  uint32_t dblclick_time = 0;
  tool::weak_handle<element> pressed_element;
  gool::point mouse_down_pos{};
  int32_t drag_requested = 255;
  tool::weak_handle<element> tooltip_owner;
  int32_t mouse_inside = 255;
  int32_t touch_emulation = 255;
  uint32_t last_wheel_time = 0;
  uint8_t cursor_locked = 0;
  int32_t focus_request_redirected = 255;
  int32_t window_disabled = 255;

  // A press, release, double click, key down or character of the window is being handled
  // (html/view/user_gesture.h).
  bool is_user_gesture_in_progress() const { return user_gestures > 0; }
  int32_t user_gestures = 0;

  // ---- Keyboard input and access keys (view_keys.cpp) ----
  // Kind 0 down, 1 up (engine key codes), 2 a character; true when handled.
  virtual bool on_key(int kind, uint32_t key_code, uint32_t key_state, int platform_key_code);
  // Escape, Enter, Tab and access keys of unhandled key downs.
  virtual bool on_access_key(int kind, uint32_t key_code, uint32_t key_state);
  int32_t alt_char_handled = 0;

  // ---- Focus management (view_focus.cpp) ----
  // Moves the focus (null removes it) for a reason (0 code, 1 mouse, 2 and 3 Tab, 4 access
  // key); false only while the window is disabled, which remembers the request.
  virtual bool set_focus(element* e, int reason, bool force);
  virtual void on_focus_changed(element* e, bool is_new);
  // Accessibility clients hear that the element took the focus; nothing in the base view.
  virtual void notify_accessibility(element*) {}
  // The focus moved between an element that takes text input and one that does not: the text
  // is one character, 1 when e takes it and 0 when it does not. The base offers the notice to
  // the host's delegate (code 8: showing, or with an empty text hiding, the touch keyboard) and
  // answers whether it took it.
  virtual bool notify_text_input(element* e, tool::wchars text);
  // After each completed focus move: whether the focus element asked for the input method.
  // Nothing in the base view.
  virtual bool enable_ime(bool) { return false; }
  // The window was activated (true) or deactivated.
  virtual bool set_initial_focus(bool activating);
  // The window was activated or deactivated: the root's "owns-focus" state follows, a
  // laid-out document paints at once, and the window repaints (view_activation.cpp).
  // The kind: 0 deactivated, 1 activated, 2 activated by a click.
  virtual bool on_activate(int kind);
  virtual bool is_dialog_window() const { return false; }
  // Routes one focus record, the modal root first for records aimed outside it.
  bool focus_dispatch(element* e, event_focus& r);
  // The element focus goes to instead of e: the one its "for" selector names.
  element* focus_delegate(element* e);
  // Kinds: 0 next, 1 previous, 2 and 8 first, 3 and 9 last; wrapped_out set on wrapping.
  element* navigation_target(int kind, element* from, int& wrapped_out);
  bool navigate_focus(int kind);
  void post_set_focus(element* e);
  tool::weak_handle<element> remembered_focus;
  int32_t focus_guard = 255;
};

}  // namespace html
