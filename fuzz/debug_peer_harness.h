// The debug peer under fuzzing: a debug-mode page on a file: URL whose peer (the built-in
// script, read from the source tree) connects through the real pipe "inspector-js", in a
// runtime folder of the run's own, to this harness, which plays the inspector. The harness
// frames what it sends as the inspector does and counts the answers ("resp") that come back.
#pragma once

#include <uv.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "api/engine_options.h"
#include "html/dom/document_context.h"
#include "quickjs.h"
#include "script_runtime.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/idle_pump.h"

class peer_harness {
public:
  static constexpr char token[] = "0123456789abcdef0123456789abcdef";

  peer_harness() {
    char folder[] = "/tmp/velko-fuzz-peer-XXXXXX";
    if (mkdtemp(folder)) setenv("XDG_RUNTIME_DIR", folder, 1);
    setenv("velko-inspector-token", token, 1);
    // a local document's peer may use the pipe
    engine_api::store_engine_option(engine_api::option::script_features, html::script_feature::sockets);
    std::ifstream in(VELKO_DEBUG_PEER_SCRIPT, std::ios::binary);
    peer_source_.assign(std::istreambuf_iterator<char>(in), {});
    uv_loop_init(&loop_);
    uv_pipe_init(&loop_, &server_, 0);
    server_.data = this;
    uv_pipe_bind(&server_, "\\\\.\\pipe\\inspector-js");
    uv_listen(reinterpret_cast<uv_stream_t*>(&server_), 4, [](uv_stream_t* s, int status) {
      if (status == 0) static_cast<peer_harness*>(s->data)->accept();
    });
    packer_runtime_ = JS_NewRuntime();
    packer_ = JS_NewContext(packer_runtime_);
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
    c->eval_in_context(tool::chars(peer_source_.data(), peer_source_.size()), "trovex:debug-peer.js", true, 1);
    for (int i = 0; i < 2000 && !client_; ++i) pump();
    if (!client_) return false;
    if (authenticate) write_message("auth", false, "\"" + std::string(token) + "\"");
    return true;
  }

  void close_page() {
    drop_client();
    if (view_) view_->on_destroy();
    view_ = nullptr;
    for (int i = 0; i < 10; ++i) pump();
  }

  bool connected() const { return client_ != nullptr; }
  int answers() const { return answers_; }

  void pump() {
    qjs::idle_pump();
    if (view_) view_->fire_due_timers();
    uv_run(&loop_, UV_RUN_NOWAIT);
  }

  // Pumps until `count` answers have come, the connection ended or the rounds ran out.
  void pump_until_answers(int count, int rounds = 400) {
    for (int i = 0; i < rounds && client_ && answers_ < count; ++i) pump();
  }

  void write(const std::string& bytes) {
    if (!client_ || bytes.empty()) return;
    auto* req = new uv_write_t;
    auto* copy = new std::string(bytes);
    req->data = copy;
    uv_buf_t buf = uv_buf_init(copy->data(), unsigned(copy->size()));
    uv_write(req, reinterpret_cast<uv_stream_t*>(client_), &buf, 1, [](uv_write_t* r, int) {
      delete static_cast<std::string*>(r->data);
      delete r;
    });
  }

  static std::string framed(const std::string& body) {
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) out += char((body.size() >> shift) & 0xFF);
    return out + body;
  }

  // [name, needsResponse, data]: data is JSON when it reads as JSON, else a string.
  void write_message(const std::string& name, bool needs_response, const std::string& data) {
    JSValue value = JS_ParseJSON(packer_, data.c_str(), data.size(), "<data>");
    if (JS_IsException(value)) {
      JS_FreeValue(packer_, JS_GetException(packer_));
      value = JS_NewStringLen(packer_, data.data(), data.size());
    }
    write_value(name, needs_response, value);
  }

  // Takes over the value.
  void write_value(const std::string& name, bool needs_response, JSValue data) {
    JSValue message = JS_NewArray(packer_);
    JS_SetPropertyUint32(packer_, message, 0, JS_NewStringLen(packer_, name.data(), name.size()));
    JS_SetPropertyUint32(packer_, message, 1, JS_NewBool(packer_, needs_response));
    JS_SetPropertyUint32(packer_, message, 2, data);
    size_t size = 0;
    uint8_t* bytes = JS_WriteObject(packer_, &size, message, 0);
    JS_FreeValue(packer_, message);
    if (!bytes) {
      JS_FreeValue(packer_, JS_GetException(packer_));
      return;
    }
    write(framed(std::string(reinterpret_cast<char*>(bytes), size)));
    js_free(packer_, bytes);
  }

  JSContext* packer() const { return packer_; }

private:
  void accept() {
    auto* client = new uv_pipe_t;
    uv_pipe_init(&loop_, client, 0);
    client->data = this;
    if (uv_accept(reinterpret_cast<uv_stream_t*>(&server_), reinterpret_cast<uv_stream_t*>(client)) != 0 || client_) {
      uv_close(reinterpret_cast<uv_handle_t*>(client), [](uv_handle_t* h) { delete reinterpret_cast<uv_pipe_t*>(h); });
      return;
    }
    client_ = client;
    received_.clear();
    uv_read_start(
        reinterpret_cast<uv_stream_t*>(client_),
        [](uv_handle_t* h, size_t, uv_buf_t* buf) {
          auto* self = static_cast<peer_harness*>(h->data);
          *buf = uv_buf_init(self->read_buffer_, sizeof self->read_buffer_);
        },
        [](uv_stream_t* s, ssize_t n, const uv_buf_t* buf) {
          auto* self = static_cast<peer_harness*>(s->data);
          if (n < 0) return self->drop_client();
          self->received(buf->base, size_t(n));
        });
  }

  // Counts the answers among the frames that came.
  void received(const char* bytes, size_t size) {
    received_.append(bytes, size);
    while (received_.size() >= 4) {
      auto b = [&](size_t i) { return size_t(static_cast<unsigned char>(received_[i])); };
      size_t length = b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
      if (received_.size() < 4 + length) return;
      if (is_answer(reinterpret_cast<const uint8_t*>(received_.data()) + 4, length)) ++answers_;
      received_.erase(0, 4 + length);
    }
  }

  bool is_answer(const uint8_t* bytes, size_t size) {
    JSValue message = JS_ReadObject(packer_, bytes, size, JS_READ_OBJ_REFERENCE);
    if (JS_IsException(message)) {
      JS_FreeValue(packer_, JS_GetException(packer_));
      return false;
    }
    JSValue name = JS_GetPropertyUint32(packer_, message, 0);
    const char* text = JS_IsString(name) ? JS_ToCString(packer_, name) : nullptr;
    bool answer = text && std::string(text) == "resp";
    JS_FreeCString(packer_, text);
    JS_FreeValue(packer_, name);
    JS_FreeValue(packer_, message);
    return answer;
  }

  void drop_client() {
    if (!client_) return;
    uv_close(reinterpret_cast<uv_handle_t*>(client_), [](uv_handle_t* h) { delete reinterpret_cast<uv_pipe_t*>(h); });
    client_ = nullptr;
  }

  std::string peer_source_, received_;
  uv_loop_t loop_{};
  uv_pipe_t server_{};
  uv_pipe_t* client_ = nullptr;
  char read_buffer_[65536];
  int answers_ = 0;
  tool::handle<qjs::xview> view_;
  JSRuntime* packer_runtime_ = nullptr;
  JSContext* packer_ = nullptr;
};
