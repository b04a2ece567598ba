// The fetch tests' page: a local document in a script-enabled view that serves its requests
// as a real view does (the network through the loader the parameter names: 0 the system HTTP
// loader, 1 the engine's own client), with the fetch origin running plain and over TLS (the
// test CA trusted) and once more with a certificate nobody trusts, and the application's
// archive mounted at "this://app/". A script runs as an async function whose result the test
// waits for, pumping the event loop, the view's posted work and the script jobs.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/temp_folder.h"
#include "xdomjs/modules/fetch_peer.h"
#include "xdomjs/script_view_fixture.h"

namespace fetch_test {

class fetching_view : public script_test::serving_view {
public:
  bool serve_request(html::request* r) override { return html::view::serve_request(r); }
};

class tls_fetch_origin {
public:
  explicit tls_fetch_origin(bool trusted);
  int port() const { return peer_->port(); }

private:
  winapi_test::temp_folder folder_;
  std::unique_ptr<wininet_test::python_peer> peer_;
};

// A script body and its result, through either loader unless the engine's client answers
// otherwise.
struct fetch_case {
  const char* name;
  const char* body;
  const char* expected;
  const char* by_engines_client = nullptr;
  bool over_tls = false;
};

class FetchPage : public ::testing::TestWithParam<uint64_t> {
protected:
  const char* expected_of(const fetch_case& c) const {
    return GetParam() && c.by_engines_client ? c.by_engines_client : c.expected;
  }
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // Runs the body of an async function; its result as text, "threw <error>" when it threw,
  // "timed out" when it did not settle in time.
  std::string run(const std::string& body, int limit_ms = 15000);
  // A file in the test's folder, its URL.
  std::string write_file(const std::string& name, const std::string& bytes);
  // A global File of "@sys" opened on a file of the test's folder; undefined path when closed.
  void define_file(const char* global_name, const std::string& path, bool closed = false);

  winapi_test::temp_folder folder;
  std::unique_ptr<script_test::scripted_page> page;
  static std::unique_ptr<wininet_test::python_peer> origin;
  static std::unique_ptr<tls_fetch_origin> secure, untrusted;
};

}  // namespace fetch_test
