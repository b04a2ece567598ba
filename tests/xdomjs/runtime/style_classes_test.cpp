// Script classes and aspects that styles declare, on documents loaded into a script-enabled
// view: the order of instances, mount and unmount calls and aspect calls as the style changes;
// names that are no identifier paths never run; elements that go are unmounted.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "html/markup/attribute_names.h"
#include "html/markup/istream.h"
#include "html/view/subscription.h"
#include "xdomjs/script_view_fixture.h"
#include "tool/text/text_ops.h"
#include "xdomjs/runtime/style_name_resolver.h"
#include "xdomjs/runtime/value_conversion.h"

namespace style_classes_test {

// Classes and aspects that log what happens to them.
constexpr const char* prelude =
    "<script>var log = globalThis.log || [], instances = [];"
    "class Panel { constructor() { log.push('new Panel'); instances.push(this); }"
    "  componentDidMount(f) { log.push('Panel mount ' + f); }"
    "  componentWillUnmount() { log.push('Panel unmount'); } }"
    "class Other { constructor() { log.push('new Other'); instances.push(this); }"
    "  componentDidMount(f) { log.push('Other mount ' + f); }"
    "  componentWillUnmount() { log.push('Other unmount'); } }"
    "var app = { Panel };"
    "function Glow(p) { log.push('Glow ' + JSON.stringify(p)); }"
    "Glow.detached = function (p) { log.push('Glow detached ' + JSON.stringify(p)); };"
    "function Stay() { log.push('Stay'); }"
    "function Drop() { log.push('Drop'); } Drop.detached = 1;"
    "document.ready = () => log.push('ready');</script>";

class page_view : public script_test::serving_view {
public:
  page_view() {
    init_media_vars();
    on_size({400, 300});
  }
};

class page {
public:
  page(const std::string& style, const std::string& body) : v(new page_view) {
    v->sources["http://app/widget.js"] =
        "export class Widget { constructor() { globalThis.log = globalThis.log || []; log.push('new Widget'); } }"
        "export const notAClass = 1;";
    load(style, body);
  }
  ~page() { v->unload_document(true); }

  void load(const std::string& style, const std::string& body) {
    std::string markup = "<html><head><style>" + style + "</style></head><body>" + body + prelude + "</body></html>";
    html::istream in(tool::bytes(reinterpret_cast<const uint8_t*>(markup.data()), markup.size()), "http://app/page.htm", false);
    v->load_document_from_stream(in);
  }
  html::element* at(const char16_t* id) { return v->get_document()->find_by_id(id); }
  // The script's result as text.
  std::string js(const char* expression) {
    JSContext* ctx = v->get_document()->script_context.get();
    qjs::hvalue r = qjs::hvalue::adopt(JS_Eval(ctx, expression, strlen(expression), "check.js", JS_EVAL_TYPE_GLOBAL));
    if (JS_IsException(r.get())) r = qjs::hvalue::adopt(JS_GetException(ctx));
    tool::string text = qjs::js_to_string(ctx, r.get());
    return std::string(text.c_str(), text.length());
  }
  // The log since the last look.
  std::string take_log() {
    std::string text = js("log.join(); ");
    js("log.length = 0");
    return text;
  }
  // The calls that giving #a these classes makes.
  std::string restyle(const char16_t* classes) {
    at(u"a")->set_attribute(html::attribute::id_class, classes, v.ptr());
    v->process_pending_updates();
    return take_log();
  }
  std::string debug_output() const { return v->sink->all(); }

  tool::handle<page_view> v;
};

// Classes the scripts define are made at the ready phase, after the scripts and before
// "ready"; a module's export is made at the first styling, before any script ran. Aspects
// follow their element's class.
TEST(StyleClasses, InstancesMountAndAspectsComeInOrder) {
  page p("#a { prototype: Panel; aspect: Glow(size: 2); } #w { prototype: Widget url(widget.js); }",
         "<p id=a></p><p id=w></p>");
  EXPECT_EQ(p.take_log(), "new Widget,new Panel,Panel mount true,Glow {\"size\":2},ready");
  EXPECT_EQ(p.js("document.getElementById('a') === instances[0]"), "true");
  EXPECT_EQ(p.js("instances[0] instanceof Panel"), "true");
}

// Style changes as a table: each step sets the element's class attribute and names the calls
// it makes.
TEST(StyleClasses, ClassChangesUnmountThenMount) {
  page p(".panel { prototype: Panel; } .other { prototype: Other; } .path { prototype: app.Panel; }"
         ".none { prototype: none; } .red { color: red; }",
         "<p id=a class=panel></p>");
  p.take_log();
  struct {
    const char16_t* classes;
    const char* calls;
  } steps[] = {
      {u"panel red", ""},
      {u"other", "Panel unmount,new Other,Other mount true"},
      {u"other red", ""},
      {u"none", "Other unmount"},
      {u"none red", ""},
      {u"panel", "new Panel,Panel mount true"},
      // Another name, though the same class: as a change of class.
      {u"path", "Panel unmount,new Panel,Panel mount true"},
      // The path is not the constructor's name, yet the class is the same.
      {u"path red", ""},
      {u"other", "Panel unmount,new Other,Other mount true"},
      {u"path", "Other unmount,new Panel,Panel mount true"},
  };
  for (const auto& s : steps) EXPECT_EQ(p.restyle(s.classes), s.calls) << tool::to_utf8_bom(tool::wchars(s.classes), false).c_str();
  // Unmounted instances fall back to the plain element prototype; "none" made no object.
  EXPECT_EQ(p.js("instances.map(i => i instanceof Panel || i instanceof Other).join()"), "false,false,false,false,false,true");
  EXPECT_EQ(p.js("instances[5] === document.getElementById('a')"), "true");
}

// Aspects attach by name once; one no longer declared as it was applied goes by its
// "detached" member: called when a function, its truthiness otherwise, kept when absent. A name
// that resolves to nothing is tried again at the next styling.
TEST(StyleClasses, AspectsAttachByNameAndDetachAsTheySay) {
  page p(".g1 { aspect: Glow(size: 1); } .g2 { aspect: Glow(size: 2); } .sd { aspect: Stay Drop; }"
         ".late { aspect: Late; } .red { color: red; }",
         "<p id=a></p>");
  p.take_log();
  struct {
    const char16_t* classes;
    const char* calls;
    const char* applied;
  } steps[] = {
      {u"g1", "Glow {\"size\":1}", "Glow"},
      {u"g2", "Glow detached {\"size\":1}", ""},
      {u"g2 red", "Glow {\"size\":2}", "Glow"},
      {u"", "Glow detached {\"size\":2}", ""},
      {u"sd", "Stay,Drop", "Stay,Drop"},
      {u"", "", "Stay"},
      {u"late", "", "Stay"},
      {u"late red", "Late", "Stay,Late"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(tool::to_utf8_bom(tool::wchars(s.classes), false).c_str());
    if (s.classes == std::u16string_view(u"late red")) p.js("globalThis.Late = () => log.push('Late')");
    EXPECT_EQ(p.restyle(s.classes), s.calls);
    std::string applied;
    if (auto* x = p.at(u"a")->extras_if_made())
      for (const auto& entry : x->applied_aspects) applied += (applied.empty() ? "" : ",") + std::string(entry->name.c_str());
    EXPECT_EQ(applied, s.applied);
  }
}

// Names are looked up, never run: only identifiers joined by dots resolve, the first as code
// naming it would read it (lexical declarations included), the rest as properties of objects.
TEST(StyleClasses, NamesResolveOnlyAsIdentifierPaths) {
  script_test::scripted_page page("<html><body></body></html>");
  page.eval("var hit = 0; let lexical = 'let'; class Declared {} var a = { b: { c: 'abc' }, n: null, get g() { throw 1; } };");
  struct {
    const char* name;
    const char* value;
  } cases[] = {
      {"a.b.c", "abc"}, {"lexical", "let"}, {"Declared", "class Declared {}"}, {"$_x9", nullptr},
      {"a.n", "null"}, {"a.n.x", nullptr}, {"a.g", nullptr}, {"a.b.c.length", nullptr}, {"missing", nullptr},
      {"", nullptr}, {".a", nullptr}, {"a.", nullptr}, {"a..b", nullptr}, {"1a", nullptr}, {"a.1", nullptr},
      {" a", nullptr}, {"a b", nullptr}, {"a;hit=1", nullptr}, {"(hit = 1, a)", nullptr}, {"a['b']", nullptr},
      {"hit++", nullptr}, {"a\u0062", nullptr}, {"\xc3\xa9", nullptr}, {"a/**/", nullptr}, {"a\n", nullptr},
  };
  JSContext* ctx = page.js();
  for (const auto& c : cases) {
    qjs::hvalue v = qjs::resolve_style_name(ctx, tool::chars(c.name));
    tool::string text = v.is_empty() ? tool::string("<unresolved>") : qjs::js_to_string(ctx, v.get());
    EXPECT_EQ(std::string(text.c_str()), c.value ? c.value : "<unresolved>") << c.name;
    EXPECT_TRUE(JS_IsNull(qjs::hvalue::adopt(JS_GetException(ctx)).get())) << c.name;
  }
  EXPECT_EQ(page.eval("hit"), "0");
}

// On a page, names that are no paths make no instance and call nothing, and unresolved names
// are not errors; a module without the export is.
TEST(StyleClasses, BadNamesEndUnresolved) {
  page p("#a { prototype: \"(hit = 1, Panel)\"; aspect: \"hit = 2\" \"Glow()\"; }"
         "#b { prototype: NoSuchClass; aspect: NoSuchAspect; }"
         "#c { prototype: Missing url(widget.js); aspect: NoExport url(widget.js); } #d { prototype: notAClass url(widget.js); }"
         "#e { prototype: Widget url(nowhere.js); }",
         "<p id=a></p><p id=b></p><p id=c></p><p id=d></p><p id=e></p><script>var hit = 0;</script>");
  EXPECT_EQ(p.take_log(), "ready");
  EXPECT_EQ(p.js("hit"), "0");
  std::string out = p.debug_output();
  for (const char* error : {"Cannot find export 'Missing' class/function in module 'http://app/widget.js'",
                            "Cannot find export 'notAClass' class/function in module 'http://app/widget.js'",
                            "Cannot find export 'Widget' class/function in module 'http://app/nowhere.js'",
                            "Cannot find export 'NoExport' in module 'http://app/widget.js'"})
    EXPECT_NE(out.find(error), std::string::npos) << error << "\n" << out;
  EXPECT_EQ(out.find("NoSuch"), std::string::npos) << out;
}

// Failures end only their step: a throwing constructor leaves the element as it was, a
// throwing componentDidMount still lets the hooks be read.
TEST(StyleClasses, ErrorsAreReportedAndEndOnlyTheirStep) {
  page p(".bad { prototype: Bad; } .loud { prototype: Loud; }",
         "<p id=a class=bad></p><script>class Bad { constructor() { throw new Error('no Bad'); } }"
         "class Loud { componentDidMount() { throw new Error('no mount'); } get paintContent() { return true; } }</script>");
  EXPECT_NE(p.debug_output().find("no Bad"), std::string::npos);
  EXPECT_EQ(p.at(u"a")->script().get(), 0u);
  p.restyle(u"loud");
  EXPECT_NE(p.debug_output().find("no mount"), std::string::npos);
  EXPECT_TRUE(p.at(u"a")->has_script_flag(html::script_flag::paint_content));
}

// The reactor's pending mount is delivered once, with false, by the next styling of the element.
TEST(StyleClasses, PendingMountComesFromTheStyleHook) {
  page p(".panel { prototype: Panel; } .red { color: red; }", "<p id=a class=panel></p>");
  p.take_log();
  html::element* a = p.at(u"a");
  a->script_flags |= html::script_flag::mount_pending;
  EXPECT_EQ(p.restyle(u"panel red"), "Panel mount false");
  EXPECT_FALSE(a->has_script_flag(html::script_flag::mount_pending));
  EXPECT_EQ(p.restyle(u"panel"), "");
}

// An element that goes is unmounted once, and the window listeners added for it go with it,
// with or without a script object; other listeners stay.
TEST(StyleClasses, RemovedElementsUnmountAndLoseTheirWindowListeners) {
  page p(".panel { prototype: Panel; }", "<div><p id=a class=panel></p><p id=b></p></div>");
  p.take_log();
  auto listen_for = [&](html::element* e) {
    html::add_subscriptions(*p.v, nullptr, tool::value::make_string(u"native"), u"size move", u"", 0);
    auto& list = p.v->listeners();
    for (size_t i = list.length() - 2; i < list.length(); ++i)
      static_cast<html::subscription*>(list[i].ptr())->weak_slot = e;
    e->script_flags |= html::script_flag::window_listeners;
  };
  html::element_handle a(p.at(u"a")), b(p.at(u"b"));
  listen_for(a.ptr());
  listen_for(b.ptr());
  html::add_subscriptions(*p.v, nullptr, tool::value::make_string(u"native"), u"size", u"", 0);
  a->parent()->remove_from_parent(true, p.v.ptr());
  EXPECT_EQ(p.take_log(), "Panel unmount");
  EXPECT_EQ(p.v->listeners().length(), 1u);
  EXPECT_FALSE(a->has_script_flag(html::script_flag::window_listeners));
  EXPECT_FALSE(b->has_script_flag(html::script_flag::window_listeners));
}

}  // namespace style_classes_test
