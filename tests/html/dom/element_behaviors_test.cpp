#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "element_fixture.h"
#include "html/behaviors/ctl.h"
#include "html/behaviors/ctl_factory.h"
#include "tool/debug_output.h"

namespace {

using namespace element_fixture;
using html::ctl;

// A behavior that records what it is told; its answers are set by the test.
class probe : public ctl {
public:
  explicit probe(const char* name, std::vector<std::string>* log = nullptr) : name_(name), log_(log) {}
  tool::string get_name() const override { return tool::string(name_.c_str()); }
  bool is_secondary() const override { return extension; }
  bool is_permanent() const override { return exempt; }
  bool attach(html::view*, element* e) override {
    ++attached;
    note("+");
    chain_seen_empty = !e->behaviors;
    return accept;
  }
  void detach(html::view*, element* e) override {
    ++detached;
    note("-");
    chain_seen_empty = !e->behaviors;
  }
  html::selection_ctx* get_selection_ctx() override { return selection; }
  bool get_caret_rect(html::view*, element*, gool::rect& r) override {
    if (!caret) return false;
    r = *caret;
    return true;
  }

  bool extension = false;
  bool exempt = false;
  bool accept = true;
  int attached = 0;
  int detached = 0;
  bool chain_seen_empty = false;
  html::selection_ctx* selection = nullptr;
  const gool::rect* caret = nullptr;

private:
  void note(const char* what) {
    if (log_) log_->push_back(what + name_);
  }
  std::string name_;
  std::vector<std::string>* log_;
};

std::string chain_of(const element& e) {
  std::string out;
  for (ctl* b = e.behaviors.ptr(); b; b = b->next.ptr()) out += std::string(b->get_name().c_str()) + " ";
  return out;
}

handle<probe> make_probe(const char* name, bool extension = false) {
  handle<probe> p(new probe(name));
  p->extension = extension;
  return p;
}

// Collects the debug output while it lives.
class severity_capture {
public:
  severity_capture() : previous_(tool::get_debug_output()) { tool::set_debug_output(record, this); }
  ~severity_capture() { tool::set_debug_output(previous_.callback, previous_.parameter); }
  std::vector<tool::ustring> texts;
  std::vector<unsigned> severities;

private:
  static void record(void* self, unsigned, unsigned severity, const char16_t* text, unsigned length) {
    static_cast<severity_capture*>(self)->texts.emplace_back(tool::wchars(text, length));
    static_cast<severity_capture*>(self)->severities.push_back(severity);
  }
  tool::debug_output previous_;
};

TEST(ElementBehaviors, attaching_the_same_behavior_twice_links_it_once) {
  handle<element> e = tree("div");
  handle<probe> a = make_probe("a");
  handle<probe> b = make_probe("b");
  e->attach_behavior(nullptr, a.ptr());
  e->attach_behavior(nullptr, b.ptr());
  e->attach_behavior(nullptr, a.ptr());
  EXPECT_EQ(chain_of(*e), "a b ");
  EXPECT_EQ(a->attached, 1);
}

TEST(ElementBehaviors, extensions_go_behind_a_built_in_head) {
  struct {
    const char* name;
    std::vector<std::pair<const char*, bool>> attach;  // name, extension
    const char* chain;
  } cases[] = {
      {"built-ins go first", {{"a", false}, {"b", false}}, "b a "},
      {"extension behind a built-in", {{"a", false}, {"x", true}}, "a x "},
      {"later extension behind the built-in too", {{"a", false}, {"x", true}, {"y", true}}, "a y x "},
      {"extension on an extension head", {{"x", true}, {"y", true}}, "y x "},
      {"extension into an empty chain", {{"x", true}}, "x "},
      {"built-in before an extension head", {{"x", true}, {"a", false}}, "a x "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    handle<element> e = tree("div");
    for (auto [name, extension] : c.attach) EXPECT_TRUE(e->attach_behavior_by_name(nullptr, make_probe(name, extension)));
    EXPECT_EQ(chain_of(*e), c.chain);
  }
}

// Makes probes named after the factory; registered while it lives.
class probe_factory : public html::ctl_factory {
public:
  explicit probe_factory(const char* name) : html::ctl_factory(tool::chars(name)) {}
  tool::handle<ctl> create(element*) override { return make_probe(name.c_str()); }
};

TEST(ElementBehaviors, attaching_by_name_makes_the_behavior_through_the_factories) {
  html::register_ctl_factory(tool::chars("test-named-probe"), new probe_factory("test-named-probe"));
  struct {
    const char* name;
    bool attached;
    const char* chain;
  } cases[] = {
      {"test-named-probe", true, "test-named-probe keeper "},
      {"no-such-behavior", false, "keeper "},
      {"", false, "keeper "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    handle<element> e = tree("div");
    e->attach_behavior(nullptr, make_probe("keeper").ptr());
    EXPECT_EQ(e->attach_named_behavior(nullptr, tool::chars(c.name)), c.attached);
    EXPECT_EQ(chain_of(*e), c.chain);
  }
  html::register_ctl_factory(tool::chars("test-named-probe"), nullptr);
}

TEST(ElementBehaviors, a_refused_behavior_is_removed_and_reported_as_an_error_when_visible) {
  for (bool visible : {false, true}) {
    SCOPED_TRACE(visible ? "visible" : "not displayed");
    handle<element> e = tree("div#main");
    if (visible) show(e.ptr());
    e->attach_behavior_by_name(nullptr, make_probe("keeper"));
    handle<probe> refuser = make_probe("refuser");
    refuser->accept = false;
    severity_capture capture;
    EXPECT_FALSE(e->attach_behavior_by_name(nullptr, refuser));
    EXPECT_EQ(chain_of(*e), "keeper ");
    EXPECT_EQ(refuser->detached, 1);
    if (!visible) {
      EXPECT_TRUE(capture.texts.empty());
      continue;
    }
    ASSERT_EQ(capture.texts.size(), 1u);
    EXPECT_EQ(capture.texts[0],
              tool::ustring(u"Creation of behavior refuser was rejected by <DIV#main> element. Wrong DOM model.\n"));
    EXPECT_EQ(capture.severities[0], 2u);
  }
}

TEST(ElementBehaviors, detaching_by_name_spares_exempt_behaviors) {
  handle<element> e = tree("div");
  handle<probe> video = make_probe("video");
  video->exempt = true;
  handle<probe> a = make_probe("a");
  handle<probe> b = make_probe("a");
  e->attach_behavior(nullptr, video.ptr());
  e->attach_behavior(nullptr, a.ptr());
  e->attach_behavior(nullptr, b.ptr());
  e->detach_behavior_by_name(nullptr, "video");
  EXPECT_EQ(chain_of(*e), "video a a ");
  EXPECT_EQ(video->detached, 0);
  e->detach_behavior_by_name(nullptr, "a");
  EXPECT_EQ(e->behaviors->next.ptr(), b.ptr());
  EXPECT_EQ(a->detached, 1);
  e->detach_behavior_by_name(nullptr, "missing");
  EXPECT_EQ(chain_of(*e), "video a ");
}

TEST(ElementBehaviors, detaching_all_empties_the_chain_first) {
  handle<element> e = tree("div");
  std::vector<std::string> log;
  handle<probe> a(new probe("a", &log));
  handle<probe> b(new probe("b", &log));
  e->attach_behavior(nullptr, a.ptr());
  e->attach_behavior(nullptr, b.ptr());
  e->detach_all_behaviors(nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"+a", "+b", "-a", "-b"}));
  EXPECT_TRUE(a->chain_seen_empty);
  EXPECT_TRUE(b->chain_seen_empty);
  EXPECT_EQ(e->behaviors, nullptr);
}

// Detaches itself when asked whether its element is empty.
class self_detaching : public ctl {
public:
  int is_empty(const element* e) const override {
    const_cast<element*>(e)->detach_behavior(nullptr, const_cast<self_detaching*>(this));
    return -1;
  }
};

TEST(ElementBehaviors, a_behavior_may_detach_itself_while_asked) {
  handle<element> e = tree("div");
  e->attach_behavior(nullptr, new self_detaching());
  e->attach_behavior(nullptr, new self_detaching());
  EXPECT_TRUE(e->is_empty_content());
  EXPECT_EQ(e->behaviors, nullptr);
}

TEST(ElementBehaviors, lookups_over_the_chain) {
  handle<element> root = tree("div(div)");
  element* child = root->get_first_element_child();
  handle<probe> outer = make_probe("outer");
  int marker = 0;
  auto* context = reinterpret_cast<html::selection_ctx*>(&marker);
  outer->selection = context;
  root->attach_behavior(nullptr, make_probe("plain").ptr());
  root->attach_behavior(nullptr, outer.ptr());
  EXPECT_EQ(child->find_selection_context(), context);
  EXPECT_EQ(root->find_behavior("outer"), outer.ptr());
  EXPECT_EQ(root->find_behavior("none"), nullptr);

  gool::rect caret{1, 2, 3, 4};
  gool::rect out;
  EXPECT_FALSE(root->behavior_caret_rect(nullptr, out));
  outer->caret = &caret;
  EXPECT_TRUE(root->behavior_caret_rect(nullptr, out));
  EXPECT_EQ(out, caret);
}

}  // namespace
