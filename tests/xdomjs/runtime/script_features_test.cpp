// The script features of engine option 8 as contexts get them: a local document and a
// standalone script get every bit the option sets; a remote document (by its URL, by the
// remote document that opened it or by the remote document whose frame holds it) gets none of
// files, sockets and processes whatever the option says. Every module and class that a bit
// gates is a row of the gated table, tested in both kinds of document, and so is every export
// that a remote document is refused whatever the option says (environment variables, the shell
// opening files).
#include <gtest/gtest.h>

#include <winapi_testing.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "api/engine_options.h"
#include "html/behaviors/plaintext_ctl.h"
#include "html/dom/document.h"
#include "html/markup/tags.h"
#include "html/markup/user_agent.h"
#include "support/temp_folder.h"
#include "tool/codecs/cabinet.h"
#include "support/written_arguments.h"
#include "xdomjs/runtime/bootstrap_context.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/module_loader.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/script_features_fixture.h"
#include "xdomjs/script_view_fixture.h"
#include "html/view/window_params.h"

namespace {

using engine_api::option::script_features;
namespace feature = html::script_feature;

class ScriptFeatures : public script_test::every_script_feature {};

// A document of a URL; with `opened_by_remote` it came from a remote document, with `framed_in`
// it is the document of a frame element in that outer document.
struct page_case {
  const char* name;
  const char16_t* url;
  bool opened_by_remote;
  const char16_t* framed_in;
  bool remote;
};

const page_case pages[] = {
    {"file", u"file:///app/index.htm", false, nullptr, false},
    {"application archive", u"this://app/main.htm", false, nullptr, false},
    {"home folder", u"home://ui/main.htm", false, nullptr, false},
    {"http", u"http://example.org/index.htm", false, nullptr, true},
    {"https", u"https://example.org/index.htm", false, nullptr, true},
    {"another scheme", u"foo://example.org/index.htm", false, nullptr, true},
    {"data page a local one opened", u"data:text/html,<p>x</p>", false, nullptr, false},
    {"data page a remote one opened", u"data:text/html,<p>x</p>", true, nullptr, true},
    {"local page a remote one opened", u"file:///app/index.htm", true, nullptr, true},
    {"local frame of a local page", u"file:///app/frame.htm", false, u"file:///app/index.htm", false},
    {"local frame of a remote page", u"file:///app/frame.htm", false, u"https://example.org/index.htm", true},
    {"remote frame of a local page", u"https://example.org/frame.htm", false, u"file:///app/index.htm", true},
};

// The page's document and the script context made for it, released at the end.
class page_context {
public:
  explicit page_context(const page_case& c) {
    d_ = new html::document(c.url, html::tag::id_html);
    d_->remote_origin = c.opened_by_remote;
    if (c.framed_in) {
      outer_ = new html::document(c.framed_in, html::tag::id_html);
      frame_ = new html::element(html::tag::id_div);
      outer_->append_child(frame_, nullptr);
      frame_->append_child(html::node_handle(d_.ptr()), nullptr);
    }
    context_ = new qjs::context(nullptr, d_.ptr());
  }
  ~page_context() {
    context_->release_script_state();
    if (frame_) frame_->remove_from_parent(true, nullptr);
  }
  qjs::context& context() { return *context_; }

private:
  tool::handle<html::document> outer_;
  html::element_handle frame_;
  tool::handle<html::document> d_;
  tool::handle<qjs::context> context_;
};

TEST_F(ScriptFeatures, RemoteDocumentsGetNoFilesSocketsOrProcesses) {
  for (const page_case& c : pages) {
    page_context page(c);
    qjs::xcontext asked(page.context().engine_context());
    for (uint32_t bit : {feature::file_access, feature::sockets, feature::processes})
      EXPECT_EQ(asked.is_feature_enabled(bit), !c.remote) << c.name << ", bit " << bit;
    EXPECT_TRUE(asked.is_feature_enabled(4)) << c.name << ": the remaining bit is not withheld";
    EXPECT_EQ(asked.is_feature_enabled(feature::file_access | 4), true) << c.name;
  }
}

TEST_F(ScriptFeatures, TheOptionStillDecidesForLocalCode) {
  tool::handle<qjs::bootstrap_context> standalone(new qjs::bootstrap_context(nullptr));
  page_context local(pages[0]);
  for (qjs::context* c : {static_cast<qjs::context*>(standalone.ptr()), &local.context()}) {
    EXPECT_TRUE(c->is_feature_enabled(feature::local_only));
    engine_api::store_engine_option(script_features, feature::sockets);
    EXPECT_FALSE(c->is_feature_enabled(feature::file_access | feature::processes));
    EXPECT_TRUE(c->is_feature_enabled(feature::sockets));
    engine_api::store_engine_option(script_features, 15);
  }
  standalone->release_script_state();
}

// A document context whose document has gone has nothing to vouch for its code.
TEST_F(ScriptFeatures, AContextWhoseDocumentWentGetsNone) {
  tool::handle<html::document> d(new html::document(u"file:///app/index.htm", html::tag::id_html));
  tool::handle<qjs::context> c(new qjs::context(nullptr, d.ptr()));
  EXPECT_TRUE(c->is_feature_enabled(feature::file_access));
  d = nullptr;
  EXPECT_FALSE(c->is_feature_enabled(feature::file_access));
  c->release_script_state();
}

// A window that a remote page's script made from a vnode is remote too, though its opener's URL
// (a data: page here) is not.
TEST_F(ScriptFeatures, AWindowARemotePageMadeIsRemote) {
  script_test::scripted_page page("<html><body></body></html>", "data:text/html,opener");
  page.doc->remote_origin = true;
  page.eval("var content = <html><body><p>made</p></body></html>;");
  qjs::hvalue global = qjs::hvalue::adopt(JS_GetGlobalObject(page.js()));
  qjs::hvalue content = qjs::hvalue::adopt(JS_GetPropertyStr(page.js(), global.get(), "content"));
  tool::handle<script_test::serving_view> window(new script_test::serving_view());
  html::window_params params;
  params.parent = page.view;
  params.content = qjs::js_to_value(page.js(), content.get());
  ASSERT_TRUE(window->load_initial_document(params));
  html::document* d = window->get_document();
  ASSERT_TRUE(d);
  EXPECT_TRUE(d->is_remote());
  qjs::context* c = qjs::context_of(d);
  ASSERT_TRUE(c);
  EXPECT_FALSE(c->is_feature_enabled(feature::file_access));
  window->unload_document(true);
}

// Whether the gated module or class works in the context: each row asks the way a page would.
// A row without a bit follows the document's origin alone.
struct gated_case {
  const char* name;
  uint32_t bit;
  bool (*reachable)(JSContext* ctx, const std::string& folder);
};

// Calls the function of "@env" with string arguments; undefined when the module is missing.
qjs::hvalue call_env(JSContext* ctx, const char* function, std::initializer_list<std::string> arguments) {
  qjs::hvalue ns = qjs::hvalue::adopt(qjs::import_module_sync(ctx, "@env"));
  if (!JS_IsObject(ns.get())) return qjs::hvalue();
  qjs::hvalue f = qjs::hvalue::adopt(JS_GetPropertyStr(ctx, ns.get(), function));
  std::vector<JSValue> argv;
  for (const std::string& a : arguments) argv.push_back(JS_NewStringLen(ctx, a.data(), a.size()));
  qjs::hvalue result = qjs::hvalue::adopt(JS_Call(ctx, f.get(), ns.get(), int(argv.size()), argv.data()));
  for (JSValue v : argv) JS_FreeValue(ctx, v);
  return result;
}

bool env_exec_starts(JSContext* ctx, const std::string& folder) {
  std::string written = folder + "/argv";
  winapi_test::environment_guard output("VELKO_ARGV_FILE", written);
  std::remove(written.c_str());
  qjs::hvalue result = call_env(ctx, "exec", {winapi_test::argv_writer_path().string(), "gated"});
  bool started = JS_VALUE_GET_TAG(result.get()) == JS_TAG_INT && JS_VALUE_GET_INT(result.get()) == 0;
  if (!started) {
    // refused at once: had it started anything, the writer would have written by now
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return std::filesystem::exists(written);
  }
  return winapi_test::written_arguments(written).size() == 2;
}

bool env_variable_reads(JSContext* ctx, const std::string&) {
  winapi_test::environment_guard secret("VELKO_GATED", "token");
  qjs::hvalue result = call_env(ctx, "variable", {"VELKO_GATED"});
  return qjs::js_to_string(ctx, result.get()) == tool::string("token");
}

bool env_variable_sets(JSContext* ctx, const std::string&) {
  winapi_test::environment_guard secret("VELKO_GATED", "token");
  call_env(ctx, "variable", {"VELKO_GATED", "changed"});
  return std::string(std::getenv("VELKO_GATED")) == "changed";
}

bool env_launch_opens_a_file(JSContext* ctx, const std::string& folder) {
  winapi_testing::clear_shell_requests();
  qjs::hvalue result = call_env(ctx, "launch", {folder + "/report.pdf"});
  return JS_IsBool(result.get()) && JS_ToBool(ctx, result.get()) && winapi_testing::shell_requests().size() == 1;
}

bool storage_opens(JSContext* ctx, const std::string& folder) {
  qjs::hvalue ns = qjs::hvalue::adopt(qjs::import_module_sync(ctx, "@storage"));
  if (!JS_IsObject(ns.get())) return false;
  qjs::hvalue open = qjs::hvalue::adopt(JS_GetPropertyStr(ctx, ns.get(), "open"));
  std::string path = folder + "/gated.db";
  JSValue argv[] = {JS_NewString(ctx, path.c_str())};
  qjs::hvalue storage = qjs::hvalue::adopt(JS_Call(ctx, open.get(), ns.get(), 1, argv));
  JS_FreeValue(ctx, argv[0]);
  if (JS_IsException(storage.get())) {
    JS_FreeValue(ctx, JS_GetException(ctx));
    return false;
  }
  qjs::hvalue close = qjs::hvalue::adopt(JS_GetPropertyStr(ctx, storage.get(), "close"));
  JS_FreeValue(ctx, JS_Call(ctx, close.get(), storage.get(), 0, nullptr));
  std::remove(path.c_str());
  return true;
}

bool process_env_reads(JSContext* ctx, const std::string&) {
  winapi_test::environment_guard secret("VELKO_GATED", "token");
  qjs::hvalue ns = qjs::hvalue::adopt(qjs::import_module_sync(ctx, "@process"));
  if (!JS_IsObject(ns.get())) return false;
  qjs::hvalue process = qjs::hvalue::adopt(JS_GetPropertyStr(ctx, ns.get(), "default"));
  qjs::hvalue env = qjs::hvalue::adopt(JS_GetPropertyStr(ctx, process.get(), "env"));
  qjs::hvalue value = qjs::hvalue::adopt(JS_GetPropertyStr(ctx, env.get(), "VELKO_GATED"));
  return qjs::js_to_string(ctx, value.get()) == tool::string("token");
}

bool navigator_sets_user_agent(JSContext* ctx, const std::string&) {
  tool::string saved = html::user_agent();
  const char* source = "navigator.userAgent = 'Gated/1'";
  JS_FreeValue(ctx, JS_Eval(ctx, source, strlen(source), "gated.js", JS_EVAL_TYPE_GLOBAL));
  JS_FreeValue(ctx, JS_GetException(ctx));
  bool set = html::user_agent() == tool::string("Gated/1");
  html::set_user_agent(saved.to_slice());
  return set;
}

// Audio.load of a local file settles with a player (without a view, at once and on its jobs).
bool audio_loads_a_file(JSContext* ctx, const std::string& folder) {
  const std::string path = folder + "/gated.wav";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fputs("RIFF", f);
  std::fclose(f);
  const std::string text = "var loaded = false; Audio.load('file://" + path + "').then(() => loaded = true)";
  JS_FreeValue(ctx, JS_Eval(ctx, text.c_str(), text.size(), "gated.js", JS_EVAL_TYPE_GLOBAL));
  for (JSContext* job = nullptr; JS_ExecutePendingJob(JS_GetRuntime(ctx), &job) > 0;) {
  }
  qjs::hvalue loaded = qjs::hvalue::adopt(JS_Eval(ctx, "loaded", 6, "gated.js", JS_EVAL_TYPE_GLOBAL));
  return JS_ToBool(ctx, loaded.get()) > 0;
}

// "@sys" exports the group of the bit: its module namespace has the group's name.
template <const char* name>
bool sys_exports(JSContext* ctx, const std::string&) {
  qjs::hvalue ns = qjs::hvalue::adopt(qjs::import_module_sync(ctx, "@sys"));
  if (!JS_IsObject(ns.get())) return false;
  qjs::hvalue error = qjs::hvalue::adopt(JS_GetPropertyStr(ctx, ns.get(), "Error"));
  JSAtom atom = JS_NewAtom(ctx, name);
  int has = JS_HasProperty(ctx, ns.get(), atom);
  JS_FreeAtom(ctx, atom);
  return JS_IsFunction(ctx, error.get()) && has > 0;
}
constexpr char address_families[] = "AF_INET";
constexpr char tcp_class[] = "TCP";
constexpr char tty_class[] = "TTY";
constexpr char pipe_class[] = "Pipe";
constexpr char file_system[] = "fs";
constexpr char spawn_function[] = "spawn";
constexpr char udp_class[] = "UDP";
constexpr char dns_object[] = "dns";
constexpr char environment_function[] = "getenv";
constexpr char random_function[] = "random";
// "fs" of "@sys" has the function (the file system's bit gates "fs" whole).
template <const char* name>
bool sys_fs_has(JSContext* ctx, const std::string& folder) {
  if (!sys_exports<file_system>(ctx, folder)) return false;
  qjs::hvalue ns = qjs::hvalue::adopt(qjs::import_module_sync(ctx, "@sys"));
  qjs::hvalue fs = qjs::hvalue::adopt(JS_GetPropertyStr(ctx, ns.get(), "fs"));
  qjs::hvalue f = qjs::hvalue::adopt(JS_GetPropertyStr(ctx, fs.get(), name));
  return JS_IsFunction(ctx, f.get());
}
constexpr char watch_function[] = "watch";

// Zip.openFile of an archive on disk, and Zip.toFile writing one.
bool zip_opens_a_file(JSContext* ctx, const std::string& folder) {
  const std::string path = folder + "/gated.zip";
  tool::cabinet::write_to_file(path.c_str(), [n = 0](tool::string& name, tool::array<uint8_t>& data, uint32_t&) mutable {
    name = "a";
    data.push('x');
    return n++ == 0;
  });
  const std::string text = "Zip.openFile('" + path + "').length";
  qjs::hvalue opened = qjs::hvalue::adopt(JS_Eval(ctx, text.c_str(), text.size(), "gated.js", JS_EVAL_TYPE_GLOBAL));
  JS_FreeValue(ctx, JS_GetException(ctx));
  return qjs::js_to_string(ctx, opened.get()) == tool::string("1");
}
bool zip_writes_a_file(JSContext* ctx, const std::string& folder) {
  const std::string path = folder + "/gated-out.zip";
  std::remove(path.c_str());
  const std::string text = "Zip.toFile('" + path + "', () => 0)";
  JS_FreeValue(ctx, JS_Eval(ctx, text.c_str(), text.size(), "gated.js", JS_EVAL_TYPE_GLOBAL));
  JS_FreeValue(ctx, JS_GetException(ctx));
  return std::filesystem::exists(path);
}

// The plain editor's save of its lines, from an editor on an element of the document.
bool plaintext_saves(JSContext* ctx, const std::string& folder) {
  html::document* d = qjs::xcontext(ctx).get_document();
  if (!d) return false;
  html::element_handle e(new html::element(html::tag::id_plaintext));
  d->append_child(html::node_handle(e), nullptr);
  tool::handle<html::behavior::plaintext_ctl> editor(new html::behavior::plaintext_ctl());
  e->attach_behavior(nullptr, editor.ptr());
  const std::string path = folder + "/gated.txt";
  std::remove(path.c_str());
  const std::u16string url = u"file://" + std::u16string(path.begin(), path.end());
  bool saved = editor->save_text(tool::wchars(url.data(), url.size())) == html::behavior::plaintext_ctl::save_result::saved;
  e->remove_from_parent(true, nullptr);
  return saved && std::filesystem::exists(path);
}

const gated_case gated[] = {
    {"@storage open", feature::file_access, storage_opens},
    {"@env exec", feature::processes, env_exec_starts},
    {"@env variable read", 0, env_variable_reads},
    {"@env variable set", 0, env_variable_sets},
    {"@env launch of a file", 0, env_launch_opens_a_file},
    {"@process env", feature::processes, process_env_reads},
    {"navigator userAgent set", feature::processes, navigator_sets_user_agent},
    {"Audio load of a file", 0, audio_loads_a_file},
    {"Zip openFile", 0, zip_opens_a_file},
    {"Zip toFile", feature::file_access, zip_writes_a_file},
    {"plaintext save", feature::file_access, plaintext_saves},
    {"@sys TCP", feature::sockets, sys_exports<tcp_class>},
    {"@sys TTY", feature::sockets, sys_exports<tty_class>},
    {"@sys Pipe", feature::sockets, sys_exports<pipe_class>},
    {"@sys fs", feature::file_access, sys_exports<file_system>},
    {"@sys fs watch", feature::file_access, sys_fs_has<watch_function>},
    {"@sys AF_INET", feature::processes, sys_exports<address_families>},
    {"@sys spawn", feature::processes, sys_exports<spawn_function>},
    {"@sys UDP", feature::sockets, sys_exports<udp_class>},
    {"@sys dns", feature::sockets, sys_exports<dns_object>},
    {"@sys getenv", feature::processes, sys_exports<environment_function>},
    {"@sys random", feature::processes, sys_exports<random_function>},
};

TEST_F(ScriptFeatures, EveryGatedModuleAndClassFollowsTheCheck) {
  winapi_test::temp_folder folder;
  for (const gated_case& g : gated) {
    for (const page_case& c : pages) {
      page_context page(c);
      EXPECT_EQ(g.reachable(page.context().engine_context(), folder.path().string()), !c.remote) << g.name << " in " << c.name;
    }
    if (!g.bit) continue;
    // A local page without the bit has none either.
    engine_api::store_engine_option(script_features, 15 & ~g.bit);
    page_context local(pages[0]);
    EXPECT_FALSE(g.reachable(local.context().engine_context(), folder.path().string())) << g.name << " without its bit";
    engine_api::store_engine_option(script_features, 15);
  }
}

}  // namespace
