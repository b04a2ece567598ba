// Node wrappers: one object per node of the class its kind gives, with its prototype chain;
// the refusing and hand-over flags; the document probe; lookups back to nodes; and the pair's
// release when the node is disposed.
#include "xdomjs/runtime/node_wrappers.h"

#include <string>

#include "xdomjs/dom_script_fixture.h"
#include "html/dom/dom_fixture.h"
#include "html/dom/document_fragment.h"
#include "html/markup/tags.h"
#include "xdomjs/runtime/om_error.h"

namespace {

using html::element;
using html::node;

class NodeWrappers : public DomScript {
protected:
  std::string class_name(JSClassID id) {
    char buf[64];
    return JS_GetClassName(JS_GetRuntime(ctx), buf, sizeof buf, id);
  }
  qjs::hvalue prototype_of(const qjs::hvalue& v) { return qjs::hvalue::adopt(JS_GetPrototype(ctx, v.get())); }
  // The DOM class whose context prototype p is, by name; null for other objects.
  const char* prototype_name(const qjs::hvalue& p) {
    for (int i = 0; i < int(qjs::dom_class::count); ++i) {
      qjs::hvalue proto = qjs::hvalue::adopt(JS_GetClassProto(ctx, qjs::class_id_of(qjs::dom_class(i))));
      if (proto.same(p)) {
        names_ = class_name(qjs::class_id_of(qjs::dom_class(i)));
        return names_.c_str();
      }
    }
    return nullptr;
  }

private:
  std::string names_;
};

tool::handle<html::document> make_document() { return new html::document(u"http://example.com/page.htm", html::tag::id_html); }

TEST_F(NodeWrappers, EachNodeKindGetsItsClassAndChain) {
  tool::handle<html::document> d = make_document();
  html::element_handle tree = dom_test::build_element("div(svg template p(\"t\" !\"c\"))");
  tool::handle<html::document_fragment> fragment(new html::document_fragment);
  struct {
    node* n;
    const char* chain;
  } cases[] = {
      {tree.ptr(), "Element Node"},
      {dom_test::node_at(tree.ptr(), {0}), "SVGElement Element Node"},
      {dom_test::node_at(tree.ptr(), {1}), "HTMLTemplateElement Element Node"},
      {fragment.ptr(), "DocumentFragment Element Node"},
      {dom_test::node_at(tree.ptr(), {2, 0}), "Text Node"},
      {dom_test::node_at(tree.ptr(), {2, 1}), "Comment Node"},
  };
  for (const auto& c : cases) {
    publish("n", qjs::element_object_of(ctx, c.n));
    qjs::hvalue obj = eval("n");
    std::string chain;
    for (qjs::hvalue p = prototype_of(obj); JS_IsObject(p.get()); p = prototype_of(p))
      if (const char* name = prototype_name(p)) chain += (chain.empty() ? "" : " ") + std::string(name);
    EXPECT_EQ(chain.substr(0, chain.find(' ')), class_name(JS_GetClassID(obj.get())));
    EXPECT_EQ(chain, c.chain);
    EXPECT_EQ(run("n === globalThis.n"), "true");
  }
  publish("n", JS_NULL);
  tree->dispose_node(nullptr);
  fragment->dispose_node(nullptr);
}

TEST_F(NodeWrappers, OneObjectPerNodeUnlessHandedOverOrRefused) {
  html::element_handle tree = dom_test::build_element("div(p#a p#b p#c)");
  element* kept = dom_test::by_id(tree.ptr(), "a");
  element* handed = dom_test::by_id(tree.ptr(), "b");
  element* refusing = dom_test::by_id(tree.ptr(), "c");
  handed->internal_flags |= html::flag::script_object_handed_over;
  refusing->internal_flags |= html::flag::no_script_object;
  for (auto [name, e] : {std::pair{"a", kept}, {"b", handed}, {"c", refusing}}) {
    publish((std::string(name) + "1").c_str(), qjs::element_to_js(ctx, e));
    publish((std::string(name) + "2").c_str(), qjs::element_to_js(ctx, e));
  }
  EXPECT_EQ(run("[a1 === a2, b1 === b2, typeof b1, c1, c2].join()"), "true,false,object,,");
  EXPECT_EQ(handed->script().get(), 0u);
  EXPECT_EQ(refusing->script().get(), 0u);
  // The hand-over objects belong to the script alone; only the kept one is linked.
  EXPECT_EQ(qjs::element_of(ctx, eval("b1").get()), handed);
  tree->dispose_node(nullptr);
}

TEST_F(NodeWrappers, TheDocumentProbeAnswersOnlyAnObjectThatExists) {
  tool::handle<html::document> d = make_document();
  JSValue out = JS_UNDEFINED;
  EXPECT_FALSE(d->get_script_object(ctx, &out));
  EXPECT_EQ(d->script().get(), 0u);
  publish("d", qjs::document_to_js(ctx, d.ptr()));
  ASSERT_TRUE(d->get_script_object(ctx, &out));
  publish("probed", out);
  publish("again", qjs::element_object_of(ctx, d.ptr()));
  EXPECT_EQ(run("d === probed && d === again"), "true");
  // An element answers with its object, made on request.
  html::element_handle e = dom_test::build_element("p");
  ASSERT_TRUE(e->get_script_object(ctx, &out));
  publish("p", out);
  EXPECT_EQ(qjs::element_of(ctx, eval("p").get()), e.ptr());
  d->dispose_node(nullptr);
  e->dispose_node(nullptr);
}

TEST_F(NodeWrappers, ArgumentsUnwrapToNodesOrTypeErrors) {
  html::element_handle e = dom_test::build_element("p(\"t\")");
  publish("p", qjs::element_to_js(ctx, e.ptr()));
  publish("t", qjs::element_object_of(ctx, dom_test::node_at(e.ptr(), {0})));
  EXPECT_EQ(qjs::unwrap_node(ctx, eval("p").get()).ptr(), e.ptr());
  EXPECT_EQ(qjs::unwrap_node(ctx, eval("null").get()).ptr(), nullptr);
  EXPECT_EQ(qjs::unwrap_node(ctx, eval("undefined").get()).ptr(), nullptr);
  EXPECT_EQ(qjs::unwrap_element(ctx, eval("null").get()), nullptr);
  struct {
    const char* value;
    bool element;
    const char* message;
  } errors[] = {
      {"({})", false, "Node was deleted"},
      {"42", false, "Node was deleted"},
      {"t", true, "Element expected"},
      {"({})", true, "Element expected"},
  };
  for (const auto& c : errors) {
    qjs::hvalue v = eval(c.value);
    try {
      if (c.element)
        qjs::unwrap_element(ctx, v.get());
      else
        qjs::unwrap_node(ctx, v.get());
      ADD_FAILURE() << c.value << " unwrapped";
    } catch (const qjs::om::type_error& err) {
      EXPECT_STREQ(err.what(), c.message) << c.value;
    }
  }
  e->dispose_node(nullptr);
}

// A node in a document's tree holds its object: what a script stores on it stays however often
// the script drops it. A node outside one only knows its object, which goes when scripts drop
// it; a later conversion makes a new one. A disposed element lets its object go and gets no new
// one.
TEST_F(NodeWrappers, TheWordHoldsTheObjectWhileALiveTreeHoldsTheNode) {
  tool::handle<html::document> d = make_document();
  html::element_handle tree = dom_test::build_element("div(p#in p#out p#kept)");
  d->append_child(tree, nullptr);
  html::element_handle alone = dom_test::build_element("p(i)");
  element* in = dom_test::by_id(tree.ptr(), "in");
  html::element_handle out(dom_test::by_id(tree.ptr(), "out"));
  html::element_handle kept(dom_test::by_id(tree.ptr(), "kept"));
  out->remove_from_parent(true, nullptr);
  kept->remove_from_parent(false, nullptr);
  struct {
    const char* name;
    element* e;
    bool kept;
  } cases[] = {
      {"in a document", in, true},
      {"parentless", alone.ptr(), false},
      {"child of a parentless one", static_cast<element*>(alone->children[0].ptr()), false},
      {"removed", out.ptr(), false},
      {"removed, kept with its document", kept.ptr(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t refs = c.e->get_ref_count();
    publish("n", qjs::element_to_js(ctx, c.e));
    EXPECT_EQ(c.e->get_ref_count(), refs + 1) << "the object holds its node";
    eval("n.mark = 'kept'; n = null");
    JS_RunGC(JS_GetRuntime(ctx));
    EXPECT_EQ(c.e->get_ref_count(), c.kept ? refs + 1 : refs);
    EXPECT_EQ(c.e->script().get() != 0, c.kept);
    publish("n", qjs::element_to_js(ctx, c.e));
    EXPECT_EQ(run("n.mark"), c.kept ? "kept" : "undefined");
    publish("n", JS_NULL);
  }
  // Held strongly again, with its subtree, once a document's tree holds it.
  publish("o", qjs::element_to_js(ctx, out.ptr()));
  d->append_child(alone, nullptr);
  tree->append_child(out, nullptr);
  eval("o.mark = 'back'; o = null");
  JS_RunGC(JS_GetRuntime(ctx));
  publish("o", qjs::element_to_js(ctx, out.ptr()));
  EXPECT_EQ(run("o.mark"), "back");
  publish("o", JS_NULL);
  publish("i", qjs::element_to_js(ctx, alone->children[0].ptr()));
  eval("i.mark = 'child'; i = null");
  JS_RunGC(JS_GetRuntime(ctx));
  publish("i", qjs::element_to_js(ctx, alone->children[0].ptr()));
  EXPECT_EQ(run("i.mark"), "child");
  publish("i", JS_NULL);

  publish("d", qjs::element_to_js(ctx, in));
  in->dispose_node(nullptr);
  EXPECT_EQ(in->script().get(), 0u);
  EXPECT_EQ(qjs::element_of(ctx, eval("d").get()), in) << "the object still holds its element";
  EXPECT_TRUE(JS_IsNull(qjs::element_to_js(ctx, in))) << "no new object for a disposed element";
  publish("d", JS_NULL);
  d->dispose_node(nullptr);
  kept->dispose_node(nullptr);
}

// A document let go without being disposed takes its tree apart; a node that outlives it (held
// by its own object, by the host, or inside a template's content that a script holds) leaves
// the live tree with its subtree, so that the objects of those subtrees go once scripts drop
// them and the nodes with them, however deep under nodes that only the tree held.
TEST_F(NodeWrappers, ATornDownDocumentLetsGoOfTheObjectsOfNodesThatOutliveIt) {
  tool::handle<html::document> d = make_document();
  d->append_child(dom_test::build_element("div(div(div(p#deep(i#leaf))) div(p#hosted(b#below)) template#t(p#inside))"),
                  nullptr);
  auto* t = dom_test::by_id(d.ptr(), "t");
  t->attach_template_content();
  html::element_handle hosted(dom_test::by_id(d.ptr(), "hosted"));
  tool::weak_handle<element> deep(dom_test::by_id(d.ptr(), "deep"));
  tool::weak_handle<element> leaf(dom_test::by_id(d.ptr(), "leaf"));
  tool::weak_handle<element> below(dom_test::by_id(d.ptr(), "below"));
  tool::weak_handle<element> content(t->template_content().ptr());
  publish("deep", qjs::element_to_js(ctx, deep.ptr()));
  publish("leaf", qjs::element_to_js(ctx, leaf.ptr()));
  publish("below", qjs::element_to_js(ctx, below.ptr()));
  publish("content", qjs::element_to_js(ctx, content.ptr()));
  eval("deep.mark = 1; leaf.mark = 2; below.mark = 3; content.mark = 4");
  d = nullptr;
  ASSERT_TRUE(deep && leaf && content) << "held by their objects";
  for (element* e : {deep.ptr(), leaf.ptr(), hosted.ptr(), below.ptr(), content.ptr()}) {
    SCOPED_TRACE(e->get_debug_name().c_str());
    EXPECT_FALSE(e->in_live_tree());
    EXPECT_FALSE(e->script().is_strong());
  }
  EXPECT_FALSE(deep->parent()) << "unlinked from the parent that went";
  eval("deep = leaf = below = content = null");
  JS_RunGC(JS_GetRuntime(ctx));
  EXPECT_FALSE(deep) << "the object and its node went";
  EXPECT_FALSE(leaf);
  EXPECT_FALSE(content);
  EXPECT_TRUE(below) << "kept by the host's hold on its parent";
}

}  // namespace
