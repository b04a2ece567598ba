// libcurl's process-wide parts behind WinINet: the library set up once, the share that holds
// the cookies, name answers and TLS sessions of all requests, and a pool of transfer slots (a
// multi handle with its idle connections, and a new easy handle for each transfer). A slot is
// handed back tagged with the origin of its last transfer, so that the next request to that
// origin takes the slot whose connection it can reuse.
#pragma once

#include <curl/curl.h>

#include <string>

namespace winapi::wininet {

struct curl_slot {
  CURLM* multi = nullptr;
  CURL* easy = nullptr;
};

// The share of every easy handle. The first call sets up OpenSSL and libcurl, so it comes
// before any other use of OpenSSL: set up by another call first, OpenSSL would free at exit
// what the event loop's worker threads still hold.
CURLSH* curl_share();

// A slot for a request to origin (any text naming scheme, host, port and proxy), with a new
// easy handle that carries the share. A slot with null handles when libcurl failed.
curl_slot take_curl_slot(const std::string& origin);
// Gives the slot back (its easy handle out of the multi, and destroyed here); origin names its
// idle connection, or is empty when it has none.
void give_back_curl_slot(curl_slot slot, const std::string& origin);

}  // namespace winapi::wininet
