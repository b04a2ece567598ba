// The debug peer under fuzzing: a debug-mode page on a file: URL whose peer (the built-in
// script, read from the source tree) connects through the real pipe "inspector-js", in a
// runtime folder of the run's own, to this harness, which plays the inspector with
// velko-inspect's channel and counts the answers ("resp") that come back.
#pragma once

#include <sys/stat.h>
#include <uv.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "api/engine_options.h"
#include "html/dom/document_context.h"
#include "pipe_server.h"
#include "script_runtime.h"
#include "wire.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/idle_pump.h"

class peer_harness {
public:
  static constexpr char token[] = "0123456789abcdef0123456789abcdef";

  peer_harness() {
    // a runtime folder of the run's own, which holds the pipe only while a page connects: runs
    // end without tearing down, so nothing is left behind
    char made[] = "/tmp/velko-fuzz-peer-XXXXXX";
    if (mkdtemp(made)) folder_ = made;
    std::filesystem::remove(folder_);
    setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
    setenv("velko-inspector-token", token, 1);
    // a local document's peer may use the pipe
    engine_api::store_engine_option(engine_api::option::script_features, html::script_feature::sockets);
    std::ifstream in(VELKO_DEBUG_PEER_SCRIPT, std::ios::binary);
    peer_source_.assign(std::istreambuf_iterator<char>(in), {});
    uv_loop_init(&loop_);
  }

  // A page with the peer, connected to the harness (and authenticated unless told otherwise);
  // false when no connection came.
  bool open_page(bool authenticate) {
    html::init_name_registries(true);
    fuzz_script_runtime();
    view_ = new qjs::xview();
    view_->set_debug_mode(true);
    view_->init_media_vars();
    view_->on_size({320, 240});
    const char markup[] = "<html><body><div #a class=x>a<span>b</span></div><ul><li>1</li><li key='k'>2</li></ul></body></html>";
    html::istream in(tool::bytes(reinterpret_cast<const uint8_t*>(markup), sizeof markup - 1), "file:///fuzz/page.htm", false);
    view_->load_document_from_stream(in);
    qjs::context* c = qjs::context_of(view_->get_document());
    if (!c) return false;
    mkdir(folder_.c_str(), 0700);
    server_.listen("\\\\.\\pipe\\inspector-js");
    c->eval_in_context(tool::chars(peer_source_.data(), peer_source_.size()), "trovex:debug-peer.js", true, 1);
    for (int i = 0; i < 2000 && !server_.connected(); ++i) pump();
    server_.stop_listening();
    pump();
    std::filesystem::remove_all(folder_);
    if (!server_.connected()) return false;
    if (authenticate) write_message("auth", false, JS_NewString(wire_.context(), token));
    return true;
  }

  void close_page() {
    server_.drop_client();
    if (view_) view_->on_destroy();
    view_ = nullptr;
    for (int i = 0; i < 10; ++i) pump();
  }

  bool connected() const { return server_.connected(); }
  int answers() const { return answers_; }
  JSContext* values() const { return wire_.context(); }

  void pump() {
    qjs::idle_pump();
    if (view_) view_->fire_due_timers();
    uv_run(&loop_, UV_RUN_NOWAIT);
  }

  // Pumps until `count` answers have come, the connection ended or the rounds ran out.
  void pump_until_answers(int count, int rounds) {
    for (int i = 0; i < rounds && server_.connected() && answers_ < count; ++i) pump();
  }

  void write(const std::string& bytes) { server_.write(bytes); }

  // [name, needsResponse, data], data a value of values() that the call takes over.
  void write_message(const std::string& name, bool needs_response, JSValue data) {
    std::string frame;
    if (wire_.frame_value(name, needs_response, data, frame)) server_.write(frame);
  }

private:
  void received(const char* bytes, size_t size) {
    wire_.feed(bytes, size, [&](const std::string& line) {
      if (line.rfind("[\"resp\",", 0) == 0) ++answers_;
    });
  }

  std::string folder_, peer_source_;
  uv_loop_t loop_{};
  inspect::wire wire_{""};
  inspect::pipe_server server_{&loop_, {[this] { wire_.reset(); }, [this](const char* b, size_t n) { received(b, n); }, {}}};
  int answers_ = 0;
  tool::handle<qjs::xview> view_;
};
