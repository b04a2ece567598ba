// The frame: an element that hosts a document of its own, loaded from its "src", from values
// and from links that name it, shown in the element's box. Links clicked inside it load into
// it or into the frame they name; anchors scroll; method 254 exchanges its state with a
// history. Every request it makes names the frame element as requester, so the document that
// holds the frame judges what it may reach.
#pragma once

#include "gool/geom.h"
#include "html/behaviors/ctl.h"
#include "html/dom/document.h"
#include "html/markup/request.h"

namespace html::behavior {

namespace control_type {
enum : int { frame = 31 };
}

// The state a frame exchanges with a history through method 254: given the state to show,
// it answers with the state it left.
struct frame_state : method_params {
  static constexpr int exchange = 254;
  frame_state() { call_kind = exchange; }
  tool::handle<element> doc;
  tool::handle<element> focus;
  gool::point scroll;
  gool::size dimension;
};

// The frame is the variables provider of every document it hosts: its media variables come
// ahead of the view's.
class frame_ctl : public ctl, public variables_provider {
public:
  // Frames inside frames deeper than this load nothing: a page that frames itself ends here.
  static constexpr int max_nesting = 16;
  // Sent to the nearest history before the frame leaves its document; one that takes it keeps
  // the document.
  static constexpr int push_state_event = 153;
  // Sent down a document that unloads.
  static constexpr int unload_event = 200;
  static constexpr int navigate_event = 127;

  explicit frame_ctl(tool::chars name = "frame") : name_(name) { subscriptions = ~0u; }
  ~frame_ctl() override;

  tool::string get_name() const override { return name_; }
  int get_type() const override { return control_type::frame; }
  bool attach(view* v, element* e) override;
  void detach(view* v, element* e) override;
  bool on_method_call(view* v, element* e, method_params& call) override;
  bool on_data_arrived(view* v, element* e, request* r) override;
  bool on_data_request(view* v, element* e, request* r) override;
  void on_size(view* v, element* e) override;
  bool wants_size_notification(view*, element*) override { return true; }
  void on_attribute_changed(view* v, element* e, uint32_t attribute_id) override;
  bool is_focusable(const element* e) const override;
  bool set_value(view* v, element* e, const tool::value& val) override;
  bool get_value(view* v, element* e, tool::value& out) override;
  bool on_event(view* v, element* e, event& ev) override;
  // The script class "frame" and the older calls by name (frame_script.cpp).
  void* get_passport(view* v, element* e) override;
  bool call_method_by_name(view* v, element* e, tool::chars name, const tool::value* argv, size_t argc,
                           tool::value& out) override;

  // The frame element's document child, or null.
  static document* hosted_document(element* frame);
  // Requests "src" for the frame; false without a frame element in a document.
  bool load_src(view* v);
  // Requests the URL into the frame as a document; the initiator, when given, started it.
  bool request_document(view* v, element* frame, tool::chars url, element* initiator);
  // Puts the bytes into the frame as its new document.
  bool load_document(view* v, element* frame, tool::chars url, tool::bytes bytes, tool::chars encoding);
  bool unload_document(view* v, document* d);
  // Stores the map's items as media variables (emptied first when asked); the hosted document
  // evaluates its media queries again.
  void set_media_vars(view* v, element* frame, const tool::value& map, bool clear_first);
  const media_var_table& get_variables() override { return media_vars; }
  // The sheet applied to every document the frame hosts after its own: the "content-style"
  // setting resolved against the frame's document; empty without one.
  virtual tool::string get_content_style_url(element* frame);
  void detach_element() { frame_.reset(); }
  element* frame_element() const { return frame_.ptr(); }

  // Counted: the frame uses them after the element's handlers ran.
  tool::handle<request> pending;
  tool::handle<request> document_request;
  bool debug_mode = false;
  media_var_table media_vars;

private:
  bool replace_document(view* v, element* frame, tool::chars url, tool::bytes bytes, tool::chars encoding);
  void settle_document(view* v, element* frame, document* d, bool replaced);
  void load_content_style(view* v, element* frame, document* d);
  // The hosted document stops asking this frame for variables.
  void release_document(element* frame);
  bool follow_link(view* v, element* frame, event& ev);
  bool exchange_state(view* v, element* frame, frame_state& record);

  tool::string name_;
  tool::weak_handle<element> frame_;
};

// A script's or link's URL text as the frame's narrow URLs.
tool::string frame_narrow(const tool::ustring& s);

// Makes the frame family's factories; the name picks the row.
void register_frame_behaviors(const char* name);

}  // namespace html::behavior
