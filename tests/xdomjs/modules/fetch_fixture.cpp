/*
 * Sets up and tears down what a fetch test needs, and drives its scripts to a result. Three Python
 * origins are started once and shared by the suite's tests, while the page, trust roots and loader
 * choice are set for each test and undone after it. The ports reach scripts as page globals, so
 * request URLs can be built there. A script's outcome travels back through the global out, which
 * run polls while it turns the job queue, the event loop and the view's posted work.
 */
#include "xdomjs/modules/fetch_fixture.h"

#include <fcntl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "api/engine_options.h"
#include "external/uv-tls/test_certificates.h"
#include "external/uv-tls/trust_roots.h"
#include "tool/async/dispatch.h"
#include "tool/codecs/cabinet.h"
#include "winapi/testing/winapi_testing.h"
#include "winapi/wininet/wininet_fixture.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/uv/xuv-fs/file_class.h"

namespace fetch_test {
namespace {

void write_fixture_file(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string read_fixture_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

std::unique_ptr<wininet_test::python_peer> FetchPage::origin;
std::unique_ptr<tls_fetch_origin> FetchPage::secure, FetchPage::untrusted;

// The peer script takes its certificate and key as file paths, so both are written first; each
// temporary stream closes at the end of its statement, before the peer starts. folder_ is declared
// ahead of peer_, so it outlives the peer on destruction.
tls_fetch_origin::tls_fetch_origin(bool trusted) {
  const auto& certs = tool::async::testing::certificates();
  const auto& id = trusted ? certs.localhost : certs.untrusted;
  std::string certificate = folder_.path() / "server.crt", key = folder_.path() / "server.key";
  std::ofstream(certificate) << id.certificate;
  std::ofstream(key) << id.key;
  peer_ = start_fetch_origin({certificate, key});
}

void FetchPage::SetUpTestSuite() {
  wininet_test::clear_proxy_environment();
  origin = start_fetch_origin();
  secure = std::make_unique<tls_fetch_origin>(true);
  untrusted = std::make_unique<tls_fetch_origin>(false);
}

void FetchPage::TearDownTestSuite() {
  origin.reset();
  secure.reset();
  untrusted.reset();
}

void FetchPage::SetUp() {
  ASSERT_GT(origin->port(), 0);
  ASSERT_GT(secure->port(), 0);
  const std::string& ca = tool::async::testing::certificates().ca;
  tool::async::set_test_root_certificates(tool::chars(ca.c_str(), ca.size()));
  winapi_testing::set_internet_test_root_certificates(ca);
  engine_api::store_engine_option(engine_api::option::network_loader, GetParam());
  std::string dir = folder.path().string();
  write_fixture_file(dir + "/app/data.json", R"({"items": ["one", "two", "three"]})");
  ASSERT_EQ(std::system(("cd '" + dir + "/app' && zip -qr ../app.zip .").c_str()), 0);
  std::string zip = read_fixture_file(dir + "/app.zip");
  tool::handle<tool::cabinet> app(new tool::cabinet());
  tool::array<uint8_t> zip_bytes;
  zip_bytes.assign(tool::bytes(reinterpret_cast<const uint8_t*>(zip.data()), zip.size()));
  ASSERT_GT(app->open_from_memory(std::move(zip_bytes), nullptr), 0u);
  std::string page_url = "file://" + dir + "/page.htm";
  page = std::make_unique<script_test::scripted_page>("<html><body></body></html>", page_url.c_str(), new fetching_view());
  page->view->add_mount("this://app/", app);
  std::string globals = "var U = 'http://127.0.0.1:" + std::to_string(origin->port()) + "', S = 'https://localhost:" +
                        std::to_string(secure->port()) + "', B = 'https://localhost:" + std::to_string(untrusted->port()) +
                        "', D = 'file://" + dir + "';";
  page->eval(globals.c_str());
}

// Requests are aborted while the view still exists. The loader option and the test roots live
// outside the page, so they are put back here and a later test does not inherit them.
void FetchPage::TearDown() {
  page->view->abort_pending_requests();
  page.reset();
  engine_api::store_engine_option(engine_api::option::network_loader, 0);
  tool::async::set_test_root_certificates(tool::chars());
  winapi_testing::set_internet_test_root_certificates("");
}

std::string FetchPage::run(const std::string& body, int limit_ms) {
  // The async wrapper allows await and return in the body. Both outcomes become strings, so a body
  // that returns nothing yields the text "undefined", which still ends the wait. Resetting out
  // first drops the result of an earlier run on the same page.
  std::string wrapped = "var out = undefined; (async () => {" + body +
                        "})().then(v => { out = String(v); }, e => { out = 'threw ' + e; }); 0";
  page->eval(wrapped.c_str());
  JSContext* ctx = page->js();
  tool::handle<tool::async::dispatch> loop = tool::async::dispatch::current();
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
  for (;;) {
    JSContext* job_ctx;
    while (JS_ExecutePendingJob(JS_GetRuntime(ctx), &job_ctx) > 0) {
    }
    qjs::hvalue global = qjs::hvalue::adopt(JS_GetGlobalObject(ctx));
    qjs::hvalue out = qjs::hvalue::adopt(JS_GetPropertyStr(ctx, global.get(), "out"));
    // Checked ahead of the deadline, so a result produced by the last pass is still returned.
    if (!JS_IsUndefined(out.get())) return qjs::js_to_string(ctx, out.get()).c_str();
    if (std::chrono::steady_clock::now() > until) return "timed out";
    bool worked = loop->pump();
    page->view->drain_posted(false);
    if (!worked) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

std::string FetchPage::write_file(const std::string& name, const std::string& bytes) {
  std::string path = folder.path().string() + "/" + name;
  write_fixture_file(path, bytes);
  return path;
}

void FetchPage::define_file(const char* global_name, const std::string& path, bool closed) {
  JSContext* ctx = page->js();
  qjs::uv::init_file_class(ctx);
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0) << path;
  JSValue file = qjs::uv::new_file(ctx, fd, path.c_str());
  ASSERT_FALSE(JS_IsException(file));
  if (closed) qjs::uv::file_closed(ctx, *static_cast<qjs::uv::file*>(JS_GetOpaque(file, JS_GetClassID(file))));
  qjs::hvalue global = qjs::hvalue::adopt(JS_GetGlobalObject(ctx));
  // JS_SetPropertyStr takes over the reference to file, so it must not be released here as well.
  JS_SetPropertyStr(ctx, global.get(), global_name, file);
}

}  // namespace fetch_test
