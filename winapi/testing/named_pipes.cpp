// The testing API of the named pipes: where a name's socket is, and the peer's user as the
// check sees it.
#include "file/private_folder.h"
#include "pipes/peer_user.h"
#include "pipes/pipe_names.h"
#include "winapi_testing.h"

namespace winapi_testing {

std::string named_pipe_socket(const std::string& pipe_name) {
  std::string path;
  return winapi::pipes::socket_path_of(pipe_name, path) == 0 ? path : std::string();
}

void report_pipe_peer_uid(long long uid) { winapi::pipes::report_peer_uid(uid); }

void report_private_folder_owner(long long uid) { winapi::report_folder_owner(uid); }

}  // namespace winapi_testing
