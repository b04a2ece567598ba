/*
 * Supplies request tests with a view, loaders and a host that use no network. A test_view begins
 * with a loader that fails a request as soon as it is sent. A test_loader holds requests until
 * taken() collects them, leaving the test to end them, and test_host answers from its supplies and
 * records completions.
 */
#include "request_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <wininet.h>

#include "html/markup/name_registries.h"
#include "html/markup/tags.h"

namespace request_test {

std::string text_of(tool::bytes b) { return std::string(reinterpret_cast<const char*>(b.start), b.length); }

// Points into s, so s must outlive the use of the result.
tool::bytes bytes_of(const std::string& s) { return tool::bytes(reinterpret_cast<const uint8_t*>(s.data()), s.size()); }

void offline_loader::send(html::pump*, html::request* r) { r->fail(ERROR_INTERNET_NAME_NOT_RESOLVED); }

test_view::test_view(const std::string& document_url) {
  loader = new offline_loader();
  html::init_name_registries(true);
  init_media_vars();
  if (!document_url.empty()) show(document_url);
}

void test_view::show(const std::string& url) {
  // The old document must let go of the view before it is replaced.
  if (doc) doc->attach_view(nullptr);
  tool::ustring wide;
  // The cast keeps a byte such as 0xE9 from widening to 0xFFE9.
  for (char c : url) wide += char16_t(uint8_t(c));
  doc = new html::document(wide, html::tag::id_html);
  doc->attach_view(this);
}

void test_loader::send(html::pump*, html::request* r) {
  std::lock_guard<std::mutex> guard(mutex_);
  sent_.push_back(r);
  ++sends;
}

std::vector<tool::handle<html::request>> test_loader::taken() {
  std::lock_guard<std::mutex> guard(mutex_);
  // Moving empties sent_, so the next call returns only later requests; sends keeps counting.
  return std::move(sent_);
}

bool test_host::load_request(html::view*, html::request* r) {
  std::string url(r->url.c_str());
  if (auto found = supplies.find(url); found != supplies.end()) {
    r->data.assign(bytes_of(found->second));
    return true;
  }
  for (const std::string& d : delays)
    if (d == url) r->host_delay = 1;
  return false;
}

bool test_host::request_complete(html::view*, html::request* r) {
  completed.push_back(r->url.c_str());
  return consume;
}

int run_in(const std::string& folder, const std::string& command) {
  std::string line = "cd '" + folder + "' && " + command;
  return std::system(line.c_str());
}

void write_file(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace request_test
