/*
 * Tests two joined in-memory byte rings, where what one end writes the other end reads. The
 * fixture pairs a and b; the tests cover partial and refused transfers, wrap-around, pairing and
 * unpairing, and the callbacks that give mbedTLS its retry codes.
 */
#include "external/uv-tls/bio_pair.h"

#include <gtest/gtest.h>
#include <mbedtls/ssl.h>

#include <vector>

namespace tool::async {
namespace {

class BioPairTest : public ::testing::Test {
protected:
  void SetUp() override {
    a = bio_make_ring();
    b = bio_make_ring();
    ASSERT_EQ(bio_pair(a, b), 0);
  }
  void TearDown() override {
    bio_free(a);
    bio_free(b);
  }
  bio* a = nullptr;
  bio* b = nullptr;
};

TEST_F(BioPairTest, WritingFillsOwnRingAndReadingDrainsThePeers) {
  const uint8_t text[] = "record";
  EXPECT_EQ(bio_write(a, bytes(text, 6)), 6);
  // The pending count is what an end can read, so a's write shows up at b and not at a.
  EXPECT_EQ(bio_pending(b), 6u);
  EXPECT_EQ(bio_pending(a), 0u);
  uint8_t out[16];
  EXPECT_EQ(bio_read(a, out, sizeof out), -1);  // b's ring is empty
  EXPECT_EQ(bio_read(b, out, 4), 4);
  EXPECT_EQ(bio_read(b, out + 4, sizeof out), 2);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 6), "record");
  // An empty write returns 0, which sets it apart from the -1 of a full ring.
  EXPECT_EQ(bio_write(a, bytes()), 0);
}

TEST_F(BioPairTest, FullRingTakesWhatFitsThenRefusesAndWrapsAround) {
  std::vector<uint8_t> data(bio::ring_size - 10, 7);
  EXPECT_EQ(bio_write(a, bytes(data.data(), data.size())), long(data.size()));
  std::vector<uint8_t> more(20);
  for (size_t i = 0; i < more.size(); ++i) more[i] = uint8_t(i);
  // The ring has 10 bytes free, so 10 of the 20 are taken and the caller must offer the rest
  // again.
  EXPECT_EQ(bio_write(a, bytes(more.data(), more.size())), 10);
  EXPECT_EQ(bio_write(a, bytes(more.data(), 1)), -1);
  std::vector<uint8_t> out(bio::ring_size);
  // Drains the filler and leaves the first 10 bytes of more at the very end of the ring.
  EXPECT_EQ(bio_read(b, out.data(), data.size()), long(data.size()));
  EXPECT_EQ(bio_write(a, bytes(more.data() + 10, 10)), 10);  // wraps to the ring's start
  // A single read returns both halves in order, although they lie at opposite ends of the ring.
  EXPECT_EQ(bio_read(b, out.data(), out.size()), 20);
  EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 20), more);
}

TEST_F(BioPairTest, PairingRulesAndFreeingUnpairs) {
  bio* c = bio_make_ring();
  EXPECT_EQ(bio_pair(a, c), -1);  // a is paired already
  EXPECT_EQ(bio_pair(c, c), -1);
  EXPECT_EQ(bio_pair(c, nullptr), -1);
  uint8_t out[4];
  // Reading without a peer gives -2, while a paired end with nothing to read gives -1.
  EXPECT_EQ(bio_read(c, out, sizeof out), -2);
  EXPECT_EQ(bio_pending(c), 0u);
  bio_free(b);
  // Cleared so that TearDown does not free the same ring again.
  b = nullptr;
  // Freeing one end resets the other's peer, which is what lets a be paired with c next.
  EXPECT_EQ(a->peer, nullptr);
  EXPECT_EQ(bio_pair(a, c), 0);
  bio_free(c);
}

TEST_F(BioPairTest, TransportCallbacksAskToRetryInsteadOfFailing) {
  uint8_t out[4];
  // An empty or full ring is a passing state, so the callbacks return mbedTLS's want codes and the
  // operation can be repeated once the peer has moved data.
  EXPECT_EQ(bio_receive(a, out, sizeof out), MBEDTLS_ERR_SSL_WANT_READ);
  std::vector<uint8_t> fill(bio::ring_size, 1);
  EXPECT_EQ(bio_send(a, fill.data(), fill.size()), int(fill.size()));
  EXPECT_EQ(bio_send(a, fill.data(), 1), MBEDTLS_ERR_SSL_WANT_WRITE);
  const uint8_t in[] = {9, 8};
  bio_write(b, bytes(in, 2));
  EXPECT_EQ(bio_receive(a, out, sizeof out), 2);
}

}  // namespace
}  // namespace tool::async
