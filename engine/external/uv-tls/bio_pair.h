// Two joined in-memory byte pipes between mbedTLS and the socket. Each BIO owns a 1 MiB
// ring: writing into a BIO fills its own ring, reading from a BIO drains its peer's ring. The
// TLS context sends into BIO A and receives from it; the wrapper moves A's output to the
// socket by reading from B and feeds socket input to A by writing into B.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tool/text/slice.h"

namespace tool::async {

struct bio {
  static constexpr size_t ring_size = 1u << 20;

  bio* peer = nullptr;
  uint8_t* ring = nullptr;
  uint64_t written = 0;  // bytes ever stored into the ring
  uint64_t taken = 0;    // bytes ever taken out of it
};

// A new unpaired BIO with its ring; null when out of memory.
bio* bio_make_ring();
// Joins two unpaired BIOs; -1 when either is missing or already paired.
int bio_pair(bio* a, bio* b);
// Stores what fits of data in b's own ring: the count stored, 0 for no data, -1 when full.
long bio_write(bio* b, bytes data);
// Takes up to n bytes from the peer's ring: the count, -1 when it is empty, -2 without a peer.
long bio_read(bio* b, uint8_t* out, size_t n);
// Bytes waiting in the peer's ring.
size_t bio_pending(const bio* b);
// Frees the BIO and its ring; its peer is left unpaired.
void bio_free(bio* b);

// The transport callbacks of an mbedTLS context over BIO A (the context argument).
int bio_send(void* a, const unsigned char* data, size_t length);
int bio_receive(void* a, unsigned char* out, size_t length);

}  // namespace tool::async
