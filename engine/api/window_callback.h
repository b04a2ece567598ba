// The window delegate that a host's callback stands behind: each view notification becomes a
// small record (trovex_host.h) handed to the host's C function with the host's param, on the
// window's thread, and the host's answer and what it wrote into the record go back into the
// view's work. A null function makes a delegate that tells the host nothing.
#pragma once

#include "api/trovex_api.h"
#include "html/markup/request.h"
#include "html/view/view_callback.h"

namespace engine_api {

class window_callback : public html::view_callback {
public:
  window_callback(trovex_host_callback callback, void* param) : callback_(callback), param_(param) {}

  bool load_request(html::view* v, html::request* r) override;
  bool request_complete(html::view* v, html::request* r) override;
  tool::handle<html::ctl> create_behavior(html::view* v, html::element* e, tool::chars name) override;
  void view_destroyed(html::view* v) override;
  void posted_notification(html::view* v, uintptr_t word1, uintptr_t word2) override;
  void paint_failed(html::view* v) override;
  bool on_screen_keyboard(html::view* v, tool::wchars text) override;
  void rect_notification(html::view* v, const int32_t (&values)[4]) override;
  void value_notification(html::view* v, int32_t value, const char16_t* text) override;

  void* param() const { return param_; }
  tool::chars get_type_name() const override { return tool::chars("engine_api.window_callback"); }

  // Slot 3, on the view's thread: the request being handed to the host at this moment takes a
  // copy of the bytes as its data; false when no request is in hand.
  bool supply_in_hand(tool::bytes data);

private:
  // Fills the record's head and calls the host, holding this delegate for the call; 0 without
  // a host function.
  template <class Record>
  uint32_t send(html::view* v, uint32_t code, Record& record);
  void keep_for_host(html::request* r);

  trovex_host_callback callback_;
  void* param_;
  // The request of the load-data record the host is reading now; null between records.
  html::request* in_hand_ = nullptr;
  // Requests the host said it would supply later: kept alive for it until they are done.
  tool::array<tool::handle<html::request>> kept_for_host_;
};

// Slot 9: installs a new delegate for the host's callback on an engine window.
void set_host_callback(trovex_window window, trovex_host_callback callback, void* param);
// Slot 165: the param of the window's installed delegate; null when none.
void* window_host_callback_param(trovex_window window);

}  // namespace engine_api
