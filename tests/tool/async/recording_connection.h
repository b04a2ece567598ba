// A connection that records what happens to it, for the connection tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tool/async/pipe_connection.h"

namespace tool::async::testing {

// Each callback records its event before it runs the test's hook, so a hook finds its own event
// already in the list and may write or close from there.
class recording_connection : public pipe_connection {
public:
  using pipe_connection::pipe_connection;

  // "connected", "data" (once per run of blocks), "closed", "error <code>".
  std::vector<std::string> events;
  // All blocks joined, because TCP may split the data anywhere.
  std::string received;
  int writes_done = 0;
  // The last code reported; 0 means none, as libuv's error codes are negative.
  int error = 0;
  std::function<void(recording_connection&)> when_connected;
  std::function<void(recording_connection&)> when_data;

  bool has(const std::string& event) const {
    for (auto& e : events)
      if (e == event) return true;
    return false;
  }
  size_t write_text(const std::string& text) {
    return write(bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  }

protected:
  void on_connected() override {
    events.push_back("connected");
    if (when_connected) when_connected(*this);
  }
  void on_data(bytes data) override {
    // Blocks of 100 and 50 bytes in a row give one "data" and 150 bytes received.
    if (events.empty() || events.back() != "data") events.push_back("data");
    received.append(reinterpret_cast<const char*>(data.start), data.length);
    // Runs for each block, even when no new event was added.
    if (when_data) when_data(*this);
  }
  void on_written() override { ++writes_done; }
  void on_closed() override { events.push_back("closed"); }
  void on_error(int code) override {
    events.push_back("error " + std::to_string(code));
    error = code;
  }
};

}  // namespace tool::async::testing
