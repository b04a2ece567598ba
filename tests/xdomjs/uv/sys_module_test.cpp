// The "@sys" module's frame: which names it exports under engine option 8, in documents and
// standalone scripts, and its Error constructor with "strerror" and the error constants.
#include <gtest/gtest.h>

#include "sys_page.h"
#include "xdomjs/runtime/bootstrap_context.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/module_loader.h"

namespace {

using sys_test::sys_page;
using sys_test::every_sys_name;

// Each bit adds its names independently of the others, so 9 gives the union of 1 and 8. Bit 4 adds
// no name, and Error is there even at 0.
TEST(SysModule, EachFeatureBitAddsItsGroup) {
  struct {
    uint64_t features;
    const char* names;
  } cases[] = {
      {0, "Error"},
      {1, "Error,fs"},
      {2, "Error,Pipe,TCP,TTY,UDP,dns"},
      {4, "Error"},
      {8, "AF_INET,AF_INET6,AF_UNSPEC,Error,cwd,environ,exepath,getenv,gettimeofday,homedir,hrtime,isatty,random,setenv,"
          "spawn,tmpdir,uname,unsetenv"},
      {9, "AF_INET,AF_INET6,AF_UNSPEC,Error,cwd,environ,exepath,fs,getenv,gettimeofday,homedir,hrtime,isatty,random,"
          "setenv,spawn,tmpdir,uname,unsetenv"},
      {15, every_sys_name},
  };
  for (const auto& c : cases) {
    sys_page local(c.features);
    // export_names sorts the names, so the expected lists are in alphabetical order, capitals
    // first, and not in the order of declaration.
    EXPECT_EQ(sys_test::export_names(local.page.js()), c.names) << "option 8 at " << c.features;
    sys_test::features_option option(c.features);
    // A standalone context has no document, so no URL limits it and the option alone decides its
    // exports.
    tool::handle<qjs::bootstrap_context> standalone(new qjs::bootstrap_context(nullptr));
    EXPECT_EQ(sys_test::export_names(standalone->engine_context()), c.names) << "standalone, option 8 at " << c.features;
    standalone->release_script_state();
  }
}

TEST(SysModule, ARemoteDocumentGetsOnlyErrorWhateverTheOption) {
  // An http URL counts as remote even when its host is the loopback address.
  for (const char* url : {"http://127.0.0.1:8080/page.htm", "https://example.org/page.htm"}) {
    // All the feature bits are on here, so a missing group can only be due to the URL.
    sys_page remote(15, url);
    EXPECT_EQ(sys_test::export_names(remote.page.js()), "Error") << url;
    // Error is complete in a remote document too, with its constants.
    EXPECT_EQ(remote.eval("sys.Error.UV_ENOENT"), "-4058") << url;
  }
}

// The bits are read when the module is declared, with the context, and again when a script first
// imports it: a group whose bit went off meanwhile stays undefined, one whose bit came on stays
// out.
TEST(SysModule, ABitChangedBeforeTheFirstImport) {
  // With "later" at 0 the module is declared with every bit on and imported with all off; with 15
  // it is the other way round.
  for (uint64_t later : {uint64_t(0), uint64_t(15)}) {
    sys_test::features_option declared(later == 0 ? 15 : 0);
    tool::handle<qjs::bootstrap_context> c(new qjs::bootstrap_context(nullptr));
    sys_test::features_option imported(later);
    JSContext* ctx = c->engine_context();
    // This call makes the first import, after the bits have changed. The names still follow the
    // bits at declaration: all of them in the first round, Error alone in the second.
    EXPECT_EQ(sys_test::export_names(ctx), later == 0 ? every_sys_name : "Error");
    qjs::hvalue ns = qjs::hvalue::adopt(qjs::import_module_sync(ctx, "@sys"));
    qjs::hvalue fs = qjs::hvalue::adopt(JS_GetPropertyStr(ctx, ns.get(), "fs"));
    // The same result has two causes: in the first round "fs" is exported but was never given a
    // value, in the second it is not an export at all.
    EXPECT_TRUE(JS_IsUndefined(fs.get()));
    c->release_script_state();
  }
}

TEST(SysModule, ErrorMakesSystemErrorsOfTheStandardClass) {
  sys_page page;
  // The cases run in order as global scripts of one page, so the "e" declared by the first is the
  // object the next two examine. The constructor returns an instance of the standard Error, which
  // is why "e instanceof sys.Error" is false. Its argument is converted to a number, so '-4071'
  // works and an exception from valueOf passes through.
  script_test::expect_evals(page.page, {
      {"let e = new sys.Error(-4058); [e.message, e.errno].join()", "no such file or directory,-4058"},
      {"e instanceof Error && !(e instanceof sys.Error) && Object.getPrototypeOf(e) === Error.prototype", "true"},
      {"Object.keys(e).length + ' ' + JSON.stringify(Object.getOwnPropertyDescriptor(e, 'errno'))",
       "0 {\"value\":-4058,\"writable\":true,\"enumerable\":false,\"configurable\":true}"},
      {"new sys.Error(-4089).message", "address family not supported"},
      {"new sys.Error('-4071').message", "invalid argument"},
      {"new sys.Error(7).message", "Unknown system error 7"},
      {"try { sys.Error(-4058); 'called' } catch (x) { x instanceof TypeError }", "true"},
      {"try { new sys.Error({ valueOf() { throw 'no' } }); } catch (x) { x }", "no"},
      {"sys.Error.name + ' ' + sys.Error.length + ' ' + sys.Error.strerror.length", "Error 1 1"},
      {"sys.Error.strerror(-4071) + ' / ' + sys.Error.strerror(-4095)", "invalid argument / end of file"},
      {"Object.getPrototypeOf(sys.Error) === Function.prototype", "true"},
  });
}

// The constants follow libuv's list, so a libuv with more errors changes the count of 82 and may
// change the names at the tested positions.
TEST(SysModule, TheEightyTwoConstantsAreConfigurableOnly) {
  sys_page page;
  // These cases share global declarations too: "names" from the second is used by the third. The
  // "d" inside the callback is local to it and does not clash with the global "d" declared later.
  script_test::expect_evals(page.page, {
      {"Object.getOwnPropertyNames(sys.Error).filter(n => n.startsWith('UV_')).length", "82"},
      {"let names = Object.getOwnPropertyNames(sys.Error).filter(n => n.startsWith('UV_'));"
       " [names[0], names[6], names[81]].join()",
       "UV_E2BIG,UV_EAI_ADDRFAMILY,UV_ESOCKTNOSUPPORT"},
      {"names.every(n => { let d = Object.getOwnPropertyDescriptor(sys.Error, n);"
       " return !d.writable && !d.enumerable && d.configurable; })",
       "true"},
      {"[sys.Error.UV_EOF, sys.Error.UV_UNKNOWN, sys.Error.UV_EINVAL, sys.Error.UV_ENOBUFS, sys.Error.UV_EAI_PROTOCOL].join()",
       "-4095,-4094,-4071,-4060,-3014"},
      {"let d = Object.getOwnPropertyDescriptor(sys.Error, 'strerror'); d.writable && !d.enumerable && d.configurable", "true"},
      {"[sys.AF_INET, sys.AF_INET6, sys.AF_UNSPEC].join()", "2,23,0"},
  });
}

}  // namespace
