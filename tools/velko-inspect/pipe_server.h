// The inspector's end of a named pipe: a server that holds one connection at a time (a second
// client is closed at once), hands on what arrives and writes what it is given.
#pragma once

#include <uv.h>

#include <functional>
#include <string>

namespace inspect {

class pipe_server {
public:
  struct events {
    std::function<void()> connected;
    std::function<void(const char* bytes, size_t size)> received;
    std::function<void()> closed;  // the connection ended, from either side
  };

  pipe_server(uv_loop_t* loop, events e);
  // Binds and listens (on the loop, which is ready by now): 0, or the libuv code of the failure.
  int listen(const char* name);
  bool connected() const { return client_ != nullptr; }
  void write(const std::string& bytes);
  // Ends the connection, if any.
  void drop_client();
  // Stops listening; a connection made goes on.
  void stop_listening();
  // Ends the connection and stops listening.
  void close();

private:
  void accept();

  uv_loop_t* loop_;
  events events_;
  uv_pipe_t server_{};
  uv_pipe_t* client_ = nullptr;
  bool open_ = false;
  char read_buffer_[65536];
};

}  // namespace inspect
