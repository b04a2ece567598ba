/*
 * Compares the user id the kernel recorded for a socket's peer, or a reported one from zero up,
 * with this process's effective id.
 */
#include "pipes/peer_user.h"

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>

namespace winapi::pipes {
namespace {

std::atomic<long long> reported_uid{-1};

}  // namespace

bool peer_is_our_user(int socket) {
  ucred peer{};
  socklen_t size = sizeof peer;
  // A failed query counts as a foreign peer.
  if (getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return false;
  long long uid = reported_uid.load();
  return (uid < 0 ? static_cast<long long>(peer.uid) : uid) == static_cast<long long>(geteuid());
}

void report_peer_uid(long long uid) { reported_uid = uid; }

}  // namespace winapi::pipes
