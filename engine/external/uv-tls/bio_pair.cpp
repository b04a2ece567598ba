// The ring arithmetic of the paired pipes: the counts of bytes written and taken only grow,
// their difference is the fill, and each copy lands modulo the ring size, split where it wraps.
#include "external/uv-tls/bio_pair.h"

#include <mbedtls/ssl.h>

#include <cstring>
#include <new>

namespace tool::async {

namespace {

// Full and empty stay distinct without a spare byte: a difference of 1048576 is full, 0 is empty.
size_t used(const bio* b) { return size_t(b->written - b->taken); }

}  // namespace

bio* bio_make_ring() {
  auto* b = new (std::nothrow) bio();
  if (!b) return nullptr;
  b->ring = new (std::nothrow) uint8_t[bio::ring_size];
  if (!b->ring) {
    delete b;
    return nullptr;
  }
  return b;
}

int bio_pair(bio* a, bio* b) {
  // Both sides are checked before either link is set, so a refused call leaves existing pairs
  // intact.
  if (!a || !b || a == b || a->peer || b->peer) return -1;
  a->peer = b;
  b->peer = a;
  return 0;
}

long bio_write(bio* b, bytes data) {
  if (data.length == 0) return 0;
  size_t room = bio::ring_size - used(b);
  if (room == 0) return -1;
  size_t n = data.length < room ? data.length : room;
  size_t at = size_t(b->written % bio::ring_size);
  // With at 1048570 and n 10, 6 bytes go to the ring's end and 4 to its start; without a wrap the
  // second copy has length 0.
  size_t first = n < bio::ring_size - at ? n : bio::ring_size - at;
  std::memcpy(b->ring + at, data.start, first);
  std::memcpy(b->ring, data.start + first, n - first);
  b->written += n;
  return long(n);
}

long bio_read(bio* b, uint8_t* out, size_t n) {
  bio* from = b->peer;
  if (!from) return -2;
  size_t available = used(from);
  if (available == 0) return -1;
  if (n > available) n = available;
  size_t at = size_t(from->taken % bio::ring_size);
  size_t first = n < bio::ring_size - at ? n : bio::ring_size - at;
  std::memcpy(out, from->ring + at, first);
  std::memcpy(out + first, from->ring, n - first);
  // Advancing the count frees this room for the peer's next bio_write.
  from->taken += n;
  return long(n);
}

size_t bio_pending(const bio* b) { return b->peer ? used(b->peer) : 0; }

void bio_free(bio* b) {
  if (!b) return;
  // Unlinking first lets close() free both ends in turn without the second touching the first.
  if (b->peer) b->peer->peer = nullptr;
  delete[] b->ring;
  delete b;
}

int bio_send(void* a, const unsigned char* data, size_t length) {
  long n = bio_write(static_cast<bio*>(a), bytes(data, length));
  // A full ring becomes WANT_WRITE, on which encrypt() drains and retries.
  return n > 0 ? int(n) : MBEDTLS_ERR_SSL_WANT_WRITE;
}

int bio_receive(void* a, unsigned char* out, size_t length) {
  long n = bio_read(static_cast<bio*>(a), out, length);
  // An empty ring and a missing peer both read as WANT_READ, never as end of stream.
  return n > 0 ? int(n) : MBEDTLS_ERR_SSL_WANT_READ;
}

}  // namespace tool::async
