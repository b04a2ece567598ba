// What the three kinds of WinINet handle hold: the internet handle its user agent and proxy
// choice, the connection handle its server and credentials, the request handle its request
// line, flags, security flags and the transfer of its last send.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "wininet/internet_handles.h"
#include "wininet/proxy_choice.h"

namespace winapi::wininet {

class http_transfer;

class internet_session : public internet_object {
public:
  static constexpr kind_code object_kind = session_kind;
  internet_session() : internet_object(session_kind) {}

  std::string agent;
  proxy_choice proxies;
};

class internet_connection : public internet_object {
public:
  static constexpr kind_code object_kind = connection_kind;
  internet_connection() : internet_object(connection_kind) {}

  std::shared_ptr<internet_session> session;
  std::string host;  // as given; checked when a request is sent
  INTERNET_PORT port = INTERNET_INVALID_PORT_NUMBER;
  std::string user_name, password;
};

class http_request : public internet_object {
public:
  static constexpr kind_code object_kind = request_kind;
  http_request() : internet_object(request_kind) {}
  ~http_request() override;

  bool is_secure() const { return (flags & INTERNET_FLAG_SECURE) != 0; }

  std::shared_ptr<internet_connection> connection;
  std::string verb;
  std::string target;  // path and query, ready for the request line
  bool http10 = false;
  std::string referrer;
  std::string accept;  // the Accept value; empty sends none
  DWORD flags = 0;
  std::atomic<DWORD> security_flags{0};

  // One call at a time works on the request; a close does not wait for it.
  std::mutex call_lock;
  // The transfer of the last send; replaced under transfer_lock, used under call_lock.
  std::shared_ptr<http_transfer> transfer() const;
  void set_transfer(std::shared_ptr<http_transfer> transfer);

protected:
  void on_closed() override;

private:
  mutable std::mutex transfer_lock_;
  std::shared_ptr<http_transfer> transfer_;
};

}  // namespace winapi::wininet
