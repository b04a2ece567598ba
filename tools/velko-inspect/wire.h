// The debug channel's framing as the inspector speaks it: each message is [name, needsResponse,
// data] in the script engine's binary object form behind its 4-byte big-endian length. Received
// messages are printed as one line of JSON each; a snapshot's PNG bytes become their count, and
// are written to a file of their own, which the line names, when a folder was given.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "quickjs.h"

namespace inspect {

class wire {
public:
  // Larger declared lengths end the connection: the peer never sends them.
  static constexpr uint32_t max_message_bytes = 64u << 20;

  explicit wire(std::string snapshot_folder);
  ~wire();
  wire(const wire&) = delete;
  wire& operator=(const wire&) = delete;

  // The frame of [name, needsResponse, data]; false when `json` is no JSON.
  bool frame(const std::string& name, bool needs_response, const std::string& json, std::string& out);
  // The same with data of any type, a value of context() that the call takes over.
  bool frame_value(const std::string& name, bool needs_response, JSValue data, std::string& out);
  JSContext* context() const { return context_; }

  // The 4-byte big-endian length before the bytes.
  static std::string framed(const std::string& body);

  // Takes received bytes and gives each complete message to `each` as a line of JSON (an
  // unreadable one as {"inspector":"unreadable"}); false when a declared length is over the limit.
  bool feed(const char* bytes, size_t size, const std::function<void(const std::string&)>& each);

  // Forgets the bytes of an unfinished message (the connection ended).
  void reset() { pending_.clear(); }

private:
  std::string line_of(const uint8_t* bytes, size_t size);

  JSRuntime* runtime_;
  JSContext* context_;
  std::string pending_;
  std::string snapshot_folder_;
  int snapshots_ = 0;
};

}  // namespace inspect
