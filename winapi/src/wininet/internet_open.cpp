// InternetOpenA, InternetConnectA and InternetCloseHandle: the internet and connection
// handles, which hold settings only; nothing goes over the network before a request is sent.
#include "wininet/internet_objects.h"
#include "wininet/request_text.h"

#include "winerror.h"

using namespace winapi;
using namespace winapi::wininet;

namespace {

// Builds the two handles that hold settings: a session from the agent and proxy choice, then a
// connection that keeps its session alive through a shared pointer and starts with the session's
// options. Arguments are checked before add_handle runs, so a refused call leaves no entry in the
// handle table. Null optional strings are stored as empty ones.
std::string optional_text(LPCSTR text) { return text ? std::string(text) : std::string(); }

}  // namespace

HINTERNET InternetOpenA(LPCSTR agent, DWORD access_type, LPCSTR proxy, LPCSTR proxy_bypass, DWORD flags) {
  auto session = std::make_shared<internet_session>();
  session->agent = optional_text(agent);
  if (!is_one_line(session->agent) || flags != 0) return fail(ERROR_INVALID_PARAMETER, HINTERNET(nullptr));
  switch (access_type) {
    case INTERNET_OPEN_TYPE_PRECONFIG: session->proxies = proxy_choice::from_environment(); break;
    case INTERNET_OPEN_TYPE_DIRECT: break;
    case INTERNET_OPEN_TYPE_PROXY:
      // set_lists may have stored some entries before it meets a bad one; that does no harm, as
      // the session has no handle yet and is dropped.
      if (!proxy || !*proxy || !session->proxies.set_lists(proxy, optional_text(proxy_bypass)))
        return fail(ERROR_INVALID_PARAMETER, HINTERNET(nullptr));
      break;
    default: return fail(ERROR_INVALID_PARAMETER, HINTERNET(nullptr));
  }
  return add_handle(std::move(session), nullptr);
}

HINTERNET InternetConnectA(HINTERNET internet, LPCSTR server, INTERNET_PORT port, LPCSTR user_name,
                           LPCSTR password, DWORD service, DWORD flags, DWORD_PTR context) {
  auto session = find_handle_of<internet_session>(internet);
  if (!session) return nullptr;
  if (service != INTERNET_SERVICE_HTTP || !server) return fail(ERROR_INVALID_PARAMETER, HINTERNET(nullptr));
  auto connection = std::make_shared<internet_connection>();
  connection->session = session;
  connection->host = server;
  connection->port = port;
  connection->user_name = optional_text(user_name);
  connection->password = optional_text(password);
  // Copied once: setting either option on the session later does not change connections that
  // already exist.
  connection->connect_timeout_ms = session->connect_timeout_ms.load();
  connection->http_decoding = session->http_decoding.load();
  // Recorded as a child of the internet handle, so closing that one closes this connection too.
  return add_handle(std::move(connection), internet);
}

BOOL InternetCloseHandle(HINTERNET handle) { return close_handle(handle) ? TRUE : FALSE; }
