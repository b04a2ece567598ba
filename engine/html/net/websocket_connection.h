// The client side of the WebSocket protocol over a pipe connection (ws: plain, wss: TLS): the
// opening handshake, frames out (masked) and in, messages assembled and handed to the owner,
// pings answered. The owner sets the target, connects, and overrides the hooks.
#pragma once

#include <cstdint>

#include "tool/async/pipe_connection.h"
#include "tool/async/timer.h"
#include "tool/url/url.h"

namespace http {

class websocket_connection : public tool::async::pipe_connection {
public:
  enum opcode : uint8_t { continuation = 0, text = 1, binary = 2, close_frame = 8, ping = 9, pong = 10 };
  // Bounds of what is held: one frame's payload, one assembled message, the handshake response.
  static constexpr uint64_t max_frame_bytes = uint64_t(64) << 20;
  static constexpr size_t max_message_bytes = size_t(64) << 20;
  static constexpr size_t max_handshake_bytes = 16 << 10;

  explicit websocket_connection(tool::async::dispatch* dispatcher);
  ~websocket_connection() override;

  // The URL the handshake asks for; the owner connects to its host and port. False, with no
  // target kept, when its host, path or query would break the handshake's lines: the owner
  // does not connect, and a connection made anyway sends nothing and fails.
  bool set_target(const tool::url& u);
  const tool::url& get_target() const { return target_; }

  // Queues one final frame; false when the connection is not alive or is closing. Frames
  // queued before the handshake has been answered go out after it.
  bool send_frame(tool::bytes payload, uint8_t code);

  // The closing handshake: the frames already queued go out first, then a close frame with the
  // code and the reason (cut to what a control frame holds); the socket closes when the peer
  // answers with its own close frame, or close_answer_ms after. Before the opening handshake
  // has been answered there is nobody to tell: the socket closes at once. Once only.
  void start_closing(uint16_t code, tool::chars reason);
  static constexpr uint64_t close_answer_ms = 5000;
  static constexpr size_t max_close_reason_bytes = 123;
  // The close frame has been queued and the socket is not closed yet.
  bool is_closing_handshake() const { return close_sent_ && get_state() != closed; }

  void shutdown() override;
  const void* get_type_id() const override;
  bool is_of_type(const void* id) const override;
  tool::chars get_type_name() const override { return "http.websocket_connection"; }

protected:
  // The key of the handshake under way; empty once answered.
  const tool::string& handshake_key() const { return key_; }

  void on_connected() override;
  void on_data(tool::bytes data) override;
  void on_written() override;
  void on_closed() override;
  void on_error(int code) override;

  // The owner's hooks.
  virtual void on_open() {}
  virtual void on_text(tool::wchars text) {}
  virtual void on_binary(tool::bytes data) {}
  virtual void on_close() {}
  virtual void on_error_text(tool::chars text) {}

private:
  void read_handshake();
  void read_frames();
  // False when the frame ended the reading (an error or a close).
  bool take_frame(bool fin, uint8_t code, tool::tslice<uint8_t> payload);
  bool deliver_message(uint8_t code, tool::tslice<uint8_t> message);
  void fail_with(tool::chars text);
  bool is_reading() const { return !ended_ && get_state() != closing && get_state() != closed; }

  tool::url target_;
  uint8_t current_opcode_ = close_frame;
  tool::array<uint8_t> message_;
  tool::array<uint8_t> input_;
  tool::array<uint8_t> output_;
  bool mask_outgoing_ = true;
  bool writing_ = false;
  bool upgraded_ = false;
  bool ended_ = false;  // shut down: nothing more is read
  bool close_sent_ = false;
  tool::handle<tool::async::timer> close_timer_;  // the wait for the peer's answer
  tool::string key_;
};

}  // namespace http
