// One request of the system HTTP loader: a task whose work, on a pool thread of the event
// loop, runs the request through WinINet (connect, send, redirects, headers, body) and ends
// it. Closing its connection handle from any thread ends a blocked call promptly.
#pragma once

#include <atomic>

#include "html/markup/request.h"
#include "html/net/internet_session.h"
#include "tool/async/task.h"

namespace html {

class task : public tool::async::task {
public:
  static constexpr uint32_t max_redirects = 5;
  static constexpr DWORD read_size = 4096;

  task(tool::async::dispatch* dispatcher, request* r, const http::system_loader_options& options);
  ~task() override;

  // Starts a task for the request on this thread's loop; the request fails with 0 when
  // there is no loop to run it.
  static tool::handle<task> send(request* r, const http::system_loader_options& options);

  // From any thread: closes the connection handle, so that the request ends, and cancels
  // the work when it has not started.
  void shutdown() override;

  const void* get_type_id() const override;
  bool is_of_type(const void* id) const override;
  tool::chars get_type_name() const override { return "html.task"; }

protected:
  void run() override;
  void completed(bool cancelled) override;

private:
  enum class attempt_result { done, redirected };

  attempt_result attempt(HINTERNET internet);
  bool send_with_ca_policy(HINTERNET request_handle, const tool::string& headers);
  bool follow_redirect(HINTERNET request_handle, int status);
  void read_response(HINTERNET request_handle, int status);
  // The previous connection handle is closed; false when the task was stopped meanwhile.
  bool adopt_connection(HINTERNET connection);
  void close_connection();
  void end(int32_t code, bool failed);

  tool::handle<request> request_;
  http::system_loader_options options_;
  std::atomic<HINTERNET> connection_{nullptr};
  std::atomic<bool> stopped_{false};
};

}  // namespace html
