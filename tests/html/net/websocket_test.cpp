// The WebSocket client: RFC 6455's examples byte for byte, the handshake and frames against
// crafted servers (split reads, refusals, pings inside fragmented messages, masked server
// frames, bad UTF-8, bounds), and echo round trips with a real peer, plain and over TLS.
#include <atomic>
#include <fstream>
#include <thread>

#include "external/uv-tls/trust_roots.h"
#include "html/net/net_fixture.h"
#include "html/net/websocket_frames.h"
#include "html/net/websocket_handshake.h"
#include "html/net/websocket_peer.h"
#include "support/strings.h"
#include "support/temp_folder.h"

namespace net_test {
namespace {

using tool::async::testing::read_exactly;
using tool::async::testing::send_all;
using tool::async::testing::socket_server;

// Takes ints so that values such as 0x81 can stand in a braced list without a narrowing error.
// Zero bytes are kept, since each value is appended as one char.
std::string frame_bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += char(v);
  return out;
}

using test_support::as_bytes;

// The first pair is the RFC's own example. A key is 24 characters because that is what 16 bytes
// take in base64, and two calls must not give the same one.
TEST(WebSocketConformance, HandshakeAcceptOfRfcExample) {
  EXPECT_EQ(std::string(http::websocket_accept_for("dGhlIHNhbXBsZSBub25jZQ==").c_str()), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
  tool::string key = http::make_websocket_key();
  EXPECT_EQ(key.length(), 24u);
  EXPECT_NE(key, http::make_websocket_key());
}

// Section 5.7: each example written by us and read back.
TEST(WebSocketConformance, FramesOfRfcExamples) {
  // Byte i of a payload is XORed with key[i % 4]: 'H' is 0x48, and 0x48 ^ 0x37 gives the 0x7f that
  // starts the masked payloads below.
  const uint8_t key[4] = {0x37, 0xfa, 0x21, 0x3d};
  struct example {
    const char* name;
    std::string payload;
    uint8_t opcode;
    const uint8_t* mask;
    std::string bytes;  // as the RFC gives them, or their header for the long ones
  };
  // The first byte is the final-frame bit 0x80 plus the opcode; the second is the mask bit 0x80
  // plus the length, so 0x85 is masked with 5 bytes. 0x7E announces a 16-bit length (01 00 is 256)
  // and 0x7F a 64-bit one.
  const example examples[] = {
      {"unmasked text", "Hello", 1, nullptr, frame_bytes({0x81, 0x05, 0x48, 0x65, 0x6c, 0x6c, 0x6f})},
      {"masked text", "Hello", 1, key, frame_bytes({0x81, 0x85, 0x37, 0xfa, 0x21, 0x3d, 0x7f, 0x9f, 0x4d, 0x51, 0x58})},
      {"unmasked ping", "Hello", 9, nullptr, frame_bytes({0x89, 0x05, 0x48, 0x65, 0x6c, 0x6c, 0x6f})},
      {"masked pong", "Hello", 10, key, frame_bytes({0x8a, 0x85, 0x37, 0xfa, 0x21, 0x3d, 0x7f, 0x9f, 0x4d, 0x51, 0x58})},
      {"256 bytes binary", std::string(256, 'b'), 2, nullptr, frame_bytes({0x82, 0x7E, 0x01, 0x00})},
      {"64 KiB binary", std::string(65536, 'b'), 2, nullptr, frame_bytes({0x82, 0x7F, 0, 0, 0, 0, 0, 1, 0, 0})},
  };
  for (const example& e : examples) {
    SCOPED_TRACE(e.name);
    tool::array<uint8_t> out;
    http::write_websocket_frame(as_bytes(e.payload), e.opcode, e.mask, out);
    // Copied before the read below, which is given the buffer itself and yields the payload
    // unmasked.
    std::string written(reinterpret_cast<const char*>(out.data()), out.length());
    EXPECT_EQ(written.substr(0, e.bytes.size()), e.bytes);
    http::websocket_frame f;
    ASSERT_EQ(http::read_websocket_frame(out.target(), http::websocket_connection::max_frame_bytes, f), http::frame_read::frame);
    EXPECT_TRUE(f.fin);
    EXPECT_EQ(f.opcode, e.opcode);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.payload.start), f.payload.length), e.payload);
    // The comparison above covers only as many bytes as the row lists. This one shows that the
    // frame read back spans all that was written, with nothing after it.
    EXPECT_EQ(f.size, written.size());
  }
  // The fragmented text message: two frames that make "Hello".
  std::string fragments = frame_bytes({0x01, 0x03, 0x48, 0x65, 0x6c, 0x80, 0x02, 0x6c, 0x6f});
  tool::array<uint8_t> in(as_bytes(fragments));
  http::websocket_frame first, second;
  ASSERT_EQ(http::read_websocket_frame(in.target(), 1000, first), http::frame_read::frame);
  EXPECT_FALSE(first.fin);
  EXPECT_EQ(first.opcode, 1);
  // The first frame takes 2 + 3 = 5 bytes, so the second read starts at the 0x80 and has 4 bytes
  // left. Opcode 0 marks it as a continuation.
  ASSERT_EQ(http::read_websocket_frame(tool::tslice<uint8_t>(in.data() + first.size, in.length() - first.size), 1000, second),
            http::frame_read::frame);
  EXPECT_TRUE(second.fin);
  EXPECT_EQ(second.opcode, 0);
}

TEST(WebSocketFrames, LengthsAndBounds) {
  struct length_case {
    const char* name;
    std::string bytes;
    http::frame_read expected;
  };
  // A frame cut at any stage asks for more: after its first byte, in the length, in the mask key
  // or in the payload. Lengths are judged from the header alone, as the last three rows carry no
  // payload. A set top bit is an invalid length, while 0x04000001, or 67,108,865, is valid but
  // past the bound.
  const length_case cases[] = {
      {"one byte", frame_bytes({0x81}), http::frame_read::need_more},
      {"16-bit length cut", frame_bytes({0x82, 0x7E, 0x01}), http::frame_read::need_more},
      {"payload cut", frame_bytes({0x82, 0x03, 1, 2}), http::frame_read::need_more},
      {"mask key cut", frame_bytes({0x82, 0x83, 1, 2}), http::frame_read::need_more},
      {"top bit of 64-bit length", frame_bytes({0x82, 0x7F, 0x80, 0, 0, 0, 0, 0, 0, 1}), http::frame_read::bad_length},
      {"largest 64-bit length", frame_bytes({0x82, 0x7F, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), http::frame_read::too_large},
      {"past the bound", frame_bytes({0x82, 0x7F, 0, 0, 0, 0, 0x04, 0, 0, 1}), http::frame_read::too_large},
  };
  for (const length_case& c : cases) {
    tool::array<uint8_t> in(as_bytes(c.bytes));
    http::websocket_frame f;
    EXPECT_EQ(http::read_websocket_frame(in.target(), http::websocket_connection::max_frame_bytes, f), c.expected) << c.name;
  }
}

class WebSocket : public net_fixture {
protected:
  // Only starts the connection; nothing is reported until the caller pumps. The result of
  // set_target is not looked at, so a refused target shows up as an error event. The scheme "wss"
  // selects TLS.
  tool::handle<recording_socket> open_socket(const std::string& url) {
    tool::handle<recording_socket> s(new recording_socket(d.ptr()));
    tool::url target(tool::chars(url.c_str()));
    s->set_target(target);
    s->connect(target.host, target.port, target.scheme == "wss");
    return s;
  }
  // Returns once at least n events are in. A test that needs exactly n has to compare the list
  // itself.
  bool wait_events(recording_socket* s, size_t n) {
    return pump_until([&] { return s->events.size() >= n; });
  }
};

// The key of a handshake request as the server read it.
std::string key_of(const std::string& head) {
  // "Sec-WebSocket-Key: " is 19 characters and the key after it 24. A head without the header
  // gives an empty key.
  size_t at = head.find("Sec-WebSocket-Key: ");
  return at == std::string::npos ? "" : head.substr(at + 19, 24);
}

// The caller supplies the accept value, so the same response can serve as a right or a wrong
// answer.
std::string switching_response(const std::string& accept) {
  return "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: " + accept + "\r\n\r\n";
}

// Computes the answer with the client's own function, which the RFC example above checks
// independently.
std::string accept_for(const std::string& head) { return http::websocket_accept_for(tool::chars(key_of(head).c_str())).c_str(); }

TEST_F(WebSocket, HandshakeSplitWithFrameAfterIt) {
  std::string head;
  socket_server server([&](int fd) {
    head = read_request_head(fd);
    std::string response = switching_response(accept_for(head));
    // The status line takes 34 bytes, so a cut at 40 falls inside the header name "Upgrade".
    send_all(fd, response.substr(0, 40));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // The first frame comes in the same send as the end of the handshake. Bytes read past the
    // empty line must be kept for the frame reader, or "Hello" would be lost.
    send_all(fd, response.substr(40) + frame_bytes({0x81, 0x05, 0x48, 0x65, 0x6c, 0x6c, 0x6f}));
    read_exactly(fd, 1);  // until the client goes
  });
  auto s = open_socket("ws://127.0.0.1:" + std::to_string(server.port()) + "/chat?room=1#x");
  ASSERT_TRUE(wait_events(s.ptr(), 2));
  EXPECT_EQ(s->events, (std::vector<std::string>{"open", "text"}));
  EXPECT_EQ(s->texts[0], u"Hello");
  // Pins the order of the request's headers and, by the prefix test, that "#x" is not sent.
  EXPECT_EQ(head.rfind("GET /chat?room=1 HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.port()) +
                           "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: ",
                       0),
            0u)
      << head;
  EXPECT_NE(head.find("\r\nSec-WebSocket-Version: 13\r\n\r\n"), std::string::npos);
  s->shutdown();
  ASSERT_TRUE(pump_until([&] { return s->closed; }));
}

struct refusal_case {
  const char* name;
  std::string response;  // "ACCEPT" stands for the right accept value
  // The status line the error text must quote; empty for the row that expects the "too large"
  // message instead.
  std::string error;
};

TEST_F(WebSocket, RefusedHandshakes) {
  // Each row breaks one rule. "wrong accept" answers the RFC's key instead of the one sent. "1010"
  // begins with 101 and has a correct accept value, so a comparison of only the first three digits
  // would let it pass. The 17000-byte header has no end, so the client has to stop on size.
  const refusal_case cases[] = {
      {"wrong accept", switching_response("s3pPLMBiTxaQ9kYGzzhZRbK+xOo="), "HTTP/1.1 101 Switching Protocols"},
      {"status 200", "HTTP/1.1 200 OK\r\nSec-WebSocket-Accept: ACCEPT\r\n\r\n", "HTTP/1.1 200 OK"},
      {"no accept", "HTTP/1.1 101 Switching Protocols\r\n\r\n", "HTTP/1.1 101 Switching Protocols"},
      {"status 1010", "HTTP/1.1 1010 x\r\nSec-WebSocket-Accept: ACCEPT\r\n\r\n", "HTTP/1.1 1010 x"},
      {"response too large", "HTTP/1.1 101 Switching Protocols\r\nX: " + std::string(17000, 'x'), ""},
  };
  for (const refusal_case& c : cases) {
    SCOPED_TRACE(c.name);
    socket_server server([&](int fd) {
      std::string head = read_request_head(fd);
      std::string response = c.response;
      // The value depends on the key in this request, so it can be filled in only now.
      if (size_t at = response.find("ACCEPT"); at != std::string::npos) response.replace(at, 6, accept_for(head));
      send_all(fd, response);
      // Keeps the server's side open, so it is the client that ends the connection after refusing.
      read_exactly(fd, 1);
    });
    std::string url = "ws://127.0.0.1:" + std::to_string(server.port()) + "/";
    auto s = open_socket(url);
    ASSERT_TRUE(pump_until([&] { return s->closed; }));
    ASSERT_EQ(s->events.size(), 2u);
    std::string expected = c.error.empty() ? "error:websocket handshake response too large"
                                           : "error:got bad status connecting to " + url + ": " + c.error;
    EXPECT_EQ(s->events[0], expected);
    EXPECT_EQ(s->events[1], "close");
  }
}

// A target whose path, query or host would add lines to the handshake is refused before any
// connection; an owner that connects anyway gets an error, and nothing reaches the server.
TEST_F(WebSocket, TargetsThatWouldBreakTheHandshakeAreRefused) {
  // The handler overwrites this with what it read. An empty string at the end therefore shows that
  // it ran and got no byte, which a string that began empty could not.
  std::string head = "unread";
  {
    socket_server server([&](int fd) { head = read_request_head(fd); });
    std::string base = "ws://127.0.0.1:" + std::to_string(server.port());
    // Line breaks in the path, the query and the host, and a plain space, which would split the
    // request line.
    const std::string bad[] = {base + "/a HTTP/1.1\r\nX-Injected: yes\r\nX-Pad: b", base + "/a?q=1\r\nX-Injected: yes",
                               base + "/a b", "ws://a\r\nX-Injected/"};
    for (const std::string& url : bad) {
      tool::handle<recording_socket> s(new recording_socket(d.ptr()));
      EXPECT_FALSE(s->set_target(tool::url(tool::chars(url.c_str())))) << url;
    }
    // Uses the first refused target again and connects regardless of the refusal.
    tool::url target(tool::chars(bad[0].c_str()));
    tool::handle<recording_socket> s(new recording_socket(d.ptr()));
    s->set_target(target);
    s->connect(target.host, target.port, false);
    ASSERT_TRUE(wait_events(s.ptr(), 1));
    EXPECT_EQ(s->events[0], "error:websocket target refused");
    ASSERT_TRUE(pump_until([&] { return s->closed; }));
  }
  EXPECT_EQ(head, "");
  tool::handle<recording_socket> s(new recording_socket(d.ptr()));
  // An ordinary target with a query and a fragment is accepted, so the check does not simply
  // refuse everything.
  EXPECT_TRUE(s->set_target(tool::url(tool::chars("ws://127.0.0.1:1/chat?room=1#x"))));
}

struct frames_case {
  const char* name;
  std::string frames;
  std::vector<std::string> events;
  std::string reply;  // what the client must send back, unmasked: opcode byte and payload
};

TEST_F(WebSocket, IncomingFrames) {
  // The pong must carry the ping's "hi" and leave the message around it whole. After bad UTF-8
  // (0xC3 needs a continuation byte, and 0x28 is not one) or a close frame, a further text frame
  // "x" follows, and it must not be reported. A continuation with nothing to continue closes
  // without an error event.
  const frames_case cases[] = {
      {"ping inside a fragmented message",
       frame_bytes({0x01, 0x03, 'H', 'e', 'l', 0x89, 0x02, 'h', 'i', 0x80, 0x02, 'l', 'o'}),
       {"open", "text"},
       "\x8Ahi"},
      {"masked server frame", frame_bytes({0x81, 0x85, 0x37, 0xfa, 0x21, 0x3d, 0x7f, 0x9f, 0x4d, 0x51, 0x58}), {"open", "text"}, ""},
      {"binary in three frames", frame_bytes({0x02, 0x01, 1, 0x00, 0x01, 2, 0x80, 0x01, 3}), {"open", "binary"}, ""},
      {"invalid utf-8", frame_bytes({0x81, 0x02, 0xC3, 0x28, 0x81, 0x01, 'x'}), {"open", "error:invalid utf-8 sequence", "close"}, ""},
      {"unknown opcode", frame_bytes({0x83, 0x00}), {"open", "error:unexpected websocket message, opcode 3 (0x3)", "close"}, ""},
      {"reserved control opcode", frame_bytes({0x8B, 0x00}), {"open", "error:unexpected websocket message, opcode 11 (0xb)", "close"}, ""},
      {"close frame", frame_bytes({0x88, 0x02, 0x03, 0xE8, 0x81, 0x01, 'x'}), {"open", "close"}, ""},
      {"continuation first", frame_bytes({0x80, 0x01, 'x'}), {"open", "close"}, ""},
      {"length with its top bit", frame_bytes({0x82, 0x7F, 0x80, 0, 0, 0, 0, 0, 0, 1}), {"open", "error:websocket frame length out of range", "close"}, ""},
      {"frame past the bound", frame_bytes({0x82, 0x7F, 0, 0, 0, 0, 0x04, 0, 0, 1}), {"open", "error:websocket frame too large", "close"}, ""},
  };
  for (const frames_case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string reply;
    // Set by the handler after it has filled `reply`, so that the test reads the string only once
    // it is complete.
    std::atomic<bool> replied{false};
    socket_server server([&](int fd) {
      std::string head = read_request_head(fd);
      send_all(fd, switching_response(accept_for(head)) + c.frames);
      if (c.reply.empty()) {
        read_exactly(fd, 1);
        return;
      }
      // A client frame this short has 2 header bytes and 4 of mask key before its payload. For
      // "\x8Ahi" that is 6 + 2 = 8 bytes, and the second byte must be 0x82, the mask bit plus
      // length 2. Anything else returns with `replied` unset, and the wait below fails.
      std::string frame = read_exactly(fd, 6 + c.reply.size() - 1);
      if (frame.size() < 6 || uint8_t(frame[1]) != (0x80 | (c.reply.size() - 1))) return;
      reply += frame[0];
      // The key is bytes 2 to 5 of the frame, so payload byte 6 pairs with byte 2, byte 7 with
      // byte 3.
      for (size_t i = 6; i < frame.size(); ++i) reply += char(frame[i] ^ frame[2 + (i - 6) % 4]);
      replied = true;
      read_exactly(fd, 1);
    });
    auto s = open_socket("ws://127.0.0.1:" + std::to_string(server.port()) + "/");
    ASSERT_TRUE(wait_events(s.ptr(), c.events.size()));
    if (c.reply.size()) {
      // The reply is on its way until the server has read it.
      ASSERT_TRUE(pump_until([&] { return replied.load(); }));
      // This shutdown adds a "close" that the row does not list, so it is taken off again before
      // the comparison.
      s->shutdown();
      ASSERT_TRUE(pump_until([&] { return s->closed; }));
      s->events.pop_back();
    }
    EXPECT_EQ(s->events, c.events);
    EXPECT_EQ(reply, c.reply);
    if (!s->texts.empty()) {
      EXPECT_EQ(s->texts[0], u"Hello");
    }
    if (!s->binaries.empty()) {
      EXPECT_EQ(s->binaries[0], std::string("\x01\x02\x03"));
    }
    s->shutdown();
    pump_until([&] { return s->closed; });
  }
}

// The length forms the client writes: 7-bit up to 125, 16-bit up to 65,535, 64-bit past it.
TEST_F(WebSocket, OutgoingLengthForms) {
  std::vector<std::string> headers;
  std::vector<std::string> payloads;
  std::atomic<bool> all_read{false};
  socket_server server([&](int fd) {
    send_all(fd, switching_response(accept_for(read_request_head(fd))));
    // The largest length of the 7-bit form and the smallest of each longer one.
    for (size_t length : {125u, 126u, 65536u}) {
      int extra = length <= 125 ? 0 : length <= 65535 ? 2 : 8;
      // The two fixed bytes, the extended length and the mask key: 6, 8 and 14 bytes for the three
      // frames.
      std::string header = read_exactly(fd, 2 + size_t(extra) + 4);
      std::string payload = read_exactly(fd, length);
      for (size_t i = 0; i < payload.size(); ++i) payload[i] ^= header[header.size() - 4 + i % 4];
      // The mask key is left out of what is compared, since the test cannot know it beforehand.
      headers.push_back(header.substr(0, header.size() - 4));
      payloads.push_back(payload);
    }
    all_read = true;
  });
  auto s = open_socket("ws://127.0.0.1:" + std::to_string(server.port()) + "/");
  // Frames sent before the handshake has been answered wait for it.
  std::string texts[] = {std::string(125, 'a'), std::string(126, 'b'), std::string(65536, 'c')};
  for (const std::string& t : texts) EXPECT_TRUE(s->send_frame(as_bytes(t), http::websocket_connection::text));
  ASSERT_TRUE(pump_until([&] { return all_read.load(); }));
  ASSERT_EQ(payloads.size(), 3u);
  // The second byte is the mask bit plus the 7-bit field: 0x80 | 125, then 0xFE for 126 and 0xFF
  // for 127, with the real length following in network order.
  EXPECT_EQ(headers[0], frame_bytes({0x81, 0x80 | 125}));
  EXPECT_EQ(headers[1], frame_bytes({0x81, 0xFE, 0x00, 0x7E}));
  EXPECT_EQ(headers[2], frame_bytes({0x81, 0xFF, 0, 0, 0, 0, 0, 1, 0, 0}));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(payloads[size_t(i)], texts[i]);
  s->shutdown();
  ASSERT_TRUE(pump_until([&] { return s->closed; }));
  // A closed connection refuses frames and says so by its result.
  EXPECT_FALSE(s->send_frame(as_bytes("late"), http::websocket_connection::text));
}

// One masked client frame as a server reads it: its opcode byte and unmasked payload; empty
// when the client went first.
std::string read_client_frame(int fd) {
  std::string head = read_exactly(fd, 2);
  if (head.size() < 2) return {};
  // The top bit is the mask flag and not part of the length.
  uint64_t length = uint8_t(head[1]) & 0x7F;
  if (length >= 126) {
    std::string extended = read_exactly(fd, length == 126 ? 2 : 8);
    length = 0;
    // The extended length is big-endian: 00 7E gives 0 << 8 | 0x7E, which is 126.
    for (char c : extended) length = length << 8 | uint8_t(c);
  }
  std::string key = read_exactly(fd, 4);
  std::string payload = read_exactly(fd, size_t(length));
  // A short read means the client went in the middle of the frame, and a partial payload is not
  // passed on as a frame.
  if (key.size() < 4 || payload.size() < length) return {};
  for (size_t i = 0; i < payload.size(); ++i) payload[i] ^= key[i % 4];
  return head[0] + payload;
}

struct closing_case {
  const char* name;
  bool peer_answers;
  double least_seconds;  // before the socket closes
};

// Closing sends what was queued behind the write in flight, then the close frame with its code
// and reason; the socket closes on the peer's answer, or after the wait for it.
TEST_F(WebSocket, ClosingHandshake) {
  // The silent peer makes the client wait out its own limit, which must lie between 4.5 and 8
  // seconds.
  const closing_case cases[] = {{"peer answers", true, 0}, {"peer silent", false, 4.5}};
  for (const closing_case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> frames;
    std::atomic<bool> all_read{false};
    socket_server server([&](int fd) {
      send_all(fd, switching_response(accept_for(read_request_head(fd))));
      // The three frames are the large one, "last" and the close frame; they are all read before
      // the peer answers.
      for (int i = 0; i < 3; ++i) frames.push_back(read_client_frame(fd));
      all_read = true;
      // 0x0FA1 is 4001, the client's own code sent back.
      if (c.peer_answers) send_all(fd, frame_bytes({0x88, 0x02, 0x0F, 0xA1}));
      read_exactly(fd, 1);
    });
    auto s = open_socket("ws://127.0.0.1:" + std::to_string(server.port()) + "/");
    ASSERT_TRUE(wait_events(s.ptr(), 1));
    // 4 MiB is meant to keep the first write in flight while "last" and the close frame queue
    // behind it.
    std::string big(4 << 20, 'b');
    EXPECT_TRUE(s->send_frame(as_bytes(big), http::websocket_connection::binary));
    EXPECT_TRUE(s->send_frame(as_bytes("last"), http::websocket_connection::text));
    auto started = std::chrono::steady_clock::now();
    s->start_closing(4001, tool::chars("bye"));
    // A second call changes nothing: the close frame checked below still carries 4001 and "bye".
    s->start_closing(1000, tool::chars("again"));
    EXPECT_TRUE(s->is_closing_handshake());
    EXPECT_FALSE(s->send_frame(as_bytes("after"), http::websocket_connection::text));
    // Called with its own limit of 8000 because the silent row needs more than 4.5 seconds.
    ASSERT_TRUE(tool::async::testing::pump_until(d.ptr(), [&] { return s->closed; }, 8000));
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ASSERT_TRUE(all_read.load());
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0], "\x82" + big);
    EXPECT_EQ(frames[1], "\x81last");
    // "bye" is added separately because 'b' is a hex digit and would be read as part of the \xA1
    // escape.
    EXPECT_EQ(frames[2], std::string("\x88\x0F\xA1", 3) + "bye");
    EXPECT_GE(seconds, c.least_seconds);
    EXPECT_LT(seconds, 8.0);
    EXPECT_EQ(s->events, (std::vector<std::string>{"open", "close"}));
  }
}

// The reason is cut to what a control frame holds, never inside a character.
TEST_F(WebSocket, CloseReasonCutAtCharacters) {
  std::string frame;
  socket_server server([&](int fd) {
    send_all(fd, switching_response(accept_for(read_request_head(fd))));
    frame = read_client_frame(fd);
    // An empty close frame is answer enough, so the client need not wait out its limit.
    send_all(fd, frame_bytes({0x88, 0x00}));
    read_exactly(fd, 1);
  });
  auto s = open_socket("ws://127.0.0.1:" + std::to_string(server.port()) + "/");
  ASSERT_TRUE(wait_events(s.ptr(), 1));
  // A control frame holds 125 bytes, 2 of them the code, which leaves 123 for the reason. "ab" and
  // 60 two-byte characters make 122; the next character would end at 124, so the cut falls at 122
  // and not 123.
  std::string reason = "ab";
  for (int i = 0; i < 70; ++i) reason += "\xC3\xA9";
  s->start_closing(1000, tool::chars(reason.c_str(), reason.size()));
  ASSERT_TRUE(pump_until([&] { return s->closed; }));
  // The opcode byte, the two bytes of the code, then the 122 of the reason.
  ASSERT_EQ(frame.size(), 3u + 122u);
  EXPECT_EQ(frame.substr(3), reason.substr(0, 122));
}

class WebSocketEcho : public WebSocket {
protected:
  // Shared by the plain and the TLS test, so that both send the same traffic. A failed ASSERT here
  // leaves only this helper, not the test that called it.
  void echo_round_trips(const std::string& url) {
    auto s = open_socket(url);
    ASSERT_TRUE(wait_events(s.ptr(), 1));
    ASSERT_EQ(s->events[0], "open");
    std::string big(1 << 20, 'z');
    // The pattern repeats every 251 bytes, which is out of step with the 4-byte mask and with
    // power-of-two buffers, so misplaced or wrongly unmasked blocks show up in the comparison.
    for (size_t i = 0; i < big.size(); ++i) big[i] = char(i * 31 % 251);
    EXPECT_TRUE(s->send_frame(as_bytes("h\xC3\xA9llo"), http::websocket_connection::text));
    EXPECT_TRUE(s->send_frame(as_bytes(big), http::websocket_connection::binary));
    // The three events are the open, the text and the binary message.
    ASSERT_TRUE(wait_events(s.ptr(), 3));
    EXPECT_EQ(s->texts.at(0), u"h\u00e9llo");
    EXPECT_EQ(s->binaries.at(0), big);
    s->shutdown();
    ASSERT_TRUE(pump_until([&] { return s->closed; }));
  }
};

TEST_F(WebSocketEcho, Plain) {
  // The peer ends itself after 30 seconds, should the test not close its input first.
  wininet_test::python_peer peer(websocket_echo_server, {"30"});
  ASSERT_GT(peer.port(), 0);
  echo_round_trips("ws://127.0.0.1:" + std::to_string(peer.port()) + "/echo");
}

TEST_F(WebSocketEcho, OverTls) {
  const auto& certs = tool::async::testing::certificates();
  tool::async::set_test_root_certificates(tool::chars(certs.ca.c_str()));
  winapi_test::temp_folder folder;
  std::string certificate = folder.path() / "server.crt", key = folder.path() / "server.key";
  // The unnamed streams are closed at the end of their statements, so both files are complete
  // before the peer, which takes paths, loads them.
  std::ofstream(certificate) << certs.localhost.certificate;
  std::ofstream(key) << certs.localhost.key;
  wininet_test::python_peer peer(websocket_echo_server, {"30", certificate, key});
  ASSERT_GT(peer.port(), 0);
  echo_round_trips("wss://localhost:" + std::to_string(peer.port()) + "/echo");
  tool::async::set_test_root_certificates(tool::chars());
}

}  // namespace
}  // namespace net_test
