// Test support for requests: a view with a document whose posted work the test drains, a
// network loader that keeps what it is sent, a host handler driven by a table, and the files,
// archives and commands that real inputs are made with.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "html/dom/document.h"
#include "html/markup/inet_client.h"
#include "html/markup/request.h"
#include "html/view/view.h"
#include "html/view/view_callback.h"

namespace request_test {

std::string text_of(tool::bytes b);
tool::bytes bytes_of(const std::string& s);

// A loader for a machine without a network: every request fails at once, as one whose host
// cannot be found.
class offline_loader : public html::inet_client {
public:
  void send(html::pump*, html::request* r) override;
};

// A view showing a document of its own; it counts the idle passes it was asked for and the
// completions delivered to it. Tests run its posted work with drain_posted. Its network is
// offline unless a test gives it a loader of its own.
class test_view : public html::view {
public:
  explicit test_view(const std::string& document_url = "");
  html::document* get_document() const override { return doc.ptr(); }
  void schedule_idle() override { ++idle_requests; }
  bool on_request_done(html::request* r) override {
    ++deliveries;
    return html::view::on_request_done(r);
  }
  // Replaces the document by an empty one of that URL.
  void show(const std::string& url);

  tool::handle<html::document> doc;
  std::atomic<int> idle_requests{0};
  std::atomic<int> deliveries{0};
};

// A loader that keeps the requests it is sent, for the test to end.
class test_loader : public html::inet_client {
public:
  void send(html::pump*, html::request* r) override;
  std::vector<tool::handle<html::request>> taken();
  std::atomic<int> sends{0};

private:
  std::mutex mutex_;
  std::vector<tool::handle<html::request>> sent_;
};

// A host handler: a URL in `supplies` gets those bytes; one in `delays` is kept for later.
class test_host : public html::view_callback {
public:
  bool load_request(html::view*, html::request* r) override;
  bool request_complete(html::view*, html::request* r) override;
  std::map<std::string, std::string> supplies;
  std::vector<std::string> delays;
  std::vector<std::string> completed;
  bool consume = false;
};

// Runs a shell command in a folder; its exit status.
int run_in(const std::string& folder, const std::string& command);
// Writes a file, making its folders.
void write_file(const std::string& path, const std::string& bytes);

}  // namespace request_test
