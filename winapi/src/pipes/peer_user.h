// Both ends of a named pipe check that the program at the other end runs as this user, as a
// pipe's default access list allows on Windows.
#pragma once

namespace winapi::pipes {

// True when the peer of the connected socket runs as this user (its credentials from when it
// connected or listened).
bool peer_is_our_user(int socket);

// The testing API's: the user id the check takes for every peer (-1: the peer's own).
void report_peer_uid(long long uid);

}  // namespace winapi::pipes
