// An outgoing byte stream over TCP, optionally wrapped in TLS, on the event loop of the
// thread that made it. It resolves, connects, reads whatever arrives and hands it up, keeps
// one write in flight with the rest queued in order, and closes. The HTTP and WebSocket
// clients derive from it and receive the stream's events through the on_ operations.
#pragma once

#include <cstdint>
#include <memory>

#include "tool/containers/array.h"
#include "tool/async/entity.h"

namespace tool::async {

class tls_stream;

class pipe_connection : public entity {
public:
  // No operation here enters `ready`; the state tests accept it for the derived clients.
  enum state_code { idle = 0, resolving = 1, ready = 2, connecting = 3, connected = 4, closing = 5, closed = 6 };
  enum kind_code : uint8_t { no_kind = 0, tcp = 2, tls = 3 };

  explicit pipe_connection(dispatch* dispatcher);
  ~pipe_connection() override;

  void shutdown() override { close(); }
  // Resolving counts as alive too: a shutting-down dispatcher must close it to close its loop.
  bool is_alive() override { return state_ >= resolving && state_ <= connected; }
  bool is_finished() override { return state_ == idle || state_ == closed; }
  virtual bool is_ready() { return state_ == ready || state_ == connected; }
  virtual bool is_connecting_or_connected() { return state_ == connecting || state_ == connected; }
  // 0 when closing starts (or the name resolution was cancelled), the cancel's error code
  // when it could not be; 0 while already closing or never opened, 1 once closed.
  virtual int close();

  // Starts connecting; false when that failed at once (reported through on_error, closed).
  bool connect(chars host, int port, bool use_tls);
  // Starts or queues a write of a copy of data; the byte count, or 0 when nothing was taken.
  size_t write(bytes data);
  // The same, taking the bytes over rather than copying them; data may be left holding an
  // empty buffer of the connection's for the caller to fill again.
  size_t write(array<uint8_t>&& data);

  int get_state() const { return state_; }
  // The bytes of the write in flight: handed to the socket, not yet reported written.
  size_t in_flight_bytes() const { return in_flight_.length(); }
  kind_code get_kind() const { return kind_; }

  const void* get_type_id() const override;
  bool is_of_type(const void* id) const override;
  chars get_type_name() const override { return "tool.pipe_connection"; }

protected:
  virtual void on_connected() {}
  virtual void on_data(bytes data) {}
  virtual void on_written() {}
  virtual void on_closed() {}
  virtual void on_error(int code) {}

private:
  struct io;  // the libuv handle, requests and callbacks
  friend struct io;

  bool connect_tcp(const char* host, const char* port);
  bool connect_tls(const char* host, const char* port);
  bool resolve(uv_loop_s* loop, const char* host, const char* port);
  bool fail(int code);
  void finish_connect(int status);
  void deliver(long count, const uint8_t* data);
  size_t start_write();
  void finish_write(int status);
  void finish_close();

  int state_ = idle;
  kind_code kind_ = no_kind;
  std::unique_ptr<io> io_;
  std::unique_ptr<tls_stream> tls_;
  array<uint8_t> in_flight_;         // plain bytes of the write in flight
  array<uint8_t> in_flight_cipher_;  // TLS: its records, kept until the write completes
  array<uint8_t> read_buffer_;
  array<array<uint8_t>> pending_;    // writes queued behind the one in flight
};

}  // namespace tool::async
