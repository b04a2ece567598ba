// The document tree against libxml2's tree, the same work on both in one run: building a
// document of 100,000 elements, walking it in document order, appending 10,000 children to
// one element and removing them again (first to last, and last to first), and setting and getting attributes. Each
// side uses its own natural interface: ours interned attribute ids and shared UTF-16 values,
// libxml2 attribute names and UTF-8 values. After the table it prints the ratios and the
// memory a built document holds per element on each side (malloc's in-use bytes, mallinfo2),
// each measured in a fresh process, so that no side builds from blocks its earlier runs freed.
#include <benchmark/benchmark.h>

#include "peak_memory.h"
#include "ratio_reporter.h"
#include "sectioned_document.h"
#include <libxml/tree.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "html/markup/attribute_names.h"
#include "html/dom/document.h"
#include "html/dom/element_walker.h"
#include "html/markup/name_registries.h"
#include "html/markup/tags.h"

namespace {

using html::element;
using html::element_handle;

// 1,000 sections of 99 paragraphs under one root element: 100,000 elements.
constexpr int sections = 1000;
constexpr int per_section = 99;
constexpr int elements_in_document = sections * (per_section + 1);
constexpr int children_count = 10000;
constexpr int attributed = 10000;

tool::handle<html::document> build_ours() { return build_sectioned_ours(sections, per_section); }

xmlDocPtr build_libxml2() { return build_sectioned_libxml2(sections, per_section); }

void ours_build(benchmark::State& state) {
  for (auto _ : state) {
    tool::handle<html::document> doc = build_ours();
    benchmark::DoNotOptimize(doc.ptr());
  }
}

void libxml2_build(benchmark::State& state) {
  for (auto _ : state) {
    xmlDocPtr doc = build_libxml2();
    benchmark::DoNotOptimize(doc);
    xmlFreeDoc(doc);
  }
}

void ours_walk(benchmark::State& state) {
  tool::handle<html::document> doc = build_ours();
  for (auto _ : state) {
    int count = 0;
    for (element* e = html::next_element_in_order(doc.ptr(), doc.ptr()); e; e = html::next_element_in_order(e, doc.ptr()))
      ++count;
    benchmark::DoNotOptimize(count);
  }
}

// Pre-order over the element descendants of root, by child, sibling and parent links.
xmlNodePtr next_in_order(xmlNodePtr n, xmlNodePtr root) {
  if (xmlNodePtr c = xmlFirstElementChild(n)) return c;
  for (; n && n != root; n = n->parent)
    if (xmlNodePtr s = xmlNextElementSibling(n)) return s;
  return nullptr;
}

void libxml2_walk(benchmark::State& state) {
  xmlDocPtr doc = build_libxml2();
  xmlNodePtr root = xmlDocGetRootElement(doc);
  for (auto _ : state) {
    int count = 0;
    for (xmlNodePtr n = next_in_order(root, root); n; n = next_in_order(n, root)) ++count;
    benchmark::DoNotOptimize(count);
  }
  xmlFreeDoc(doc);
}

// Argument 0 removes the children first to last, 1 last to first.
void ours_append_remove(benchmark::State& state) {
  element_handle parent(new element(html::tag::id_div));
  bool from_last = state.range(0) == 1;
  for (auto _ : state) {
    for (int i = 0; i < children_count; ++i) parent->append_child(element_handle(new element(html::tag::id_p)), nullptr);
    while (html::node* n = from_last ? parent->get_last_child() : parent->get_first_child()) n->remove_from_parent(true, nullptr);
  }
}

void libxml2_append_remove(benchmark::State& state) {
  xmlNodePtr parent = xmlNewNode(nullptr, BAD_CAST "div");
  bool from_last = state.range(0) == 1;
  for (auto _ : state) {
    for (int i = 0; i < children_count; ++i) xmlAddChild(parent, xmlNewNode(nullptr, BAD_CAST "p"));
    while (xmlNodePtr n = from_last ? parent->last : parent->children) {
      xmlUnlinkNode(n);
      xmlFreeNode(n);
    }
  }
  xmlFreeNode(parent);
}

// Three attributes on each of 10,000 elements; every pass replaces the values set by the one
// before it, alternating between two sets of values.
struct ours_attributes {
  uint32_t names[3] = {html::attribute::id_id, html::attribute::id_class, html::attribute_id_of_cstr("title")};
  tool::ustring values[2][3] = {{u"main", u"a b", u"first"}, {u"side", u"c", u"second"}};
  std::vector<element_handle> elements;
  ours_attributes() {
    for (int i = 0; i < attributed; ++i) elements.push_back(element_handle(new element(html::tag::id_p)));
    set(0);
  }
  void set(int which) {
    for (const element_handle& e : elements)
      for (int k = 0; k < 3; ++k) e->attributes.set(names[k], values[which][k]);
  }
};

struct libxml2_attributes {
  const xmlChar* names[3] = {BAD_CAST "id", BAD_CAST "class", BAD_CAST "title"};
  const xmlChar* values[2][3] = {{BAD_CAST "main", BAD_CAST "a b", BAD_CAST "first"},
                                 {BAD_CAST "side", BAD_CAST "c", BAD_CAST "second"}};
  std::vector<xmlNodePtr> elements;
  libxml2_attributes() {
    for (int i = 0; i < attributed; ++i) elements.push_back(xmlNewNode(nullptr, BAD_CAST "p"));
    set(0);
  }
  ~libxml2_attributes() {
    for (xmlNodePtr e : elements) xmlFreeNode(e);
  }
  void set(int which) {
    for (xmlNodePtr e : elements)
      for (int k = 0; k < 3; ++k) xmlSetProp(e, names[k], values[which][k]);
  }
};

void ours_attribute_set(benchmark::State& state) {
  ours_attributes a;
  int which = 0;
  for (auto _ : state) a.set(which ^= 1);
}

void libxml2_attribute_set(benchmark::State& state) {
  libxml2_attributes a;
  int which = 0;
  for (auto _ : state) a.set(which ^= 1);
}

void ours_attribute_get(benchmark::State& state) {
  ours_attributes a;
  for (auto _ : state) {
    size_t total = 0;
    for (const element_handle& e : a.elements)
      for (uint32_t name : a.names) total += e->attributes.get(name).length();
    benchmark::DoNotOptimize(total);
  }
}

void libxml2_attribute_get(benchmark::State& state) {
  libxml2_attributes a;
  for (auto _ : state) {
    size_t total = 0;
    // The attribute's own text node, read in place: no copy, as on our side.
    for (xmlNodePtr e : a.elements)
      for (const xmlChar* name : a.names) total += size_t(xmlStrlen(xmlHasProp(e, name)->children->content));
    benchmark::DoNotOptimize(total);
  }
}

// malloc's in-use bytes held by what build() made.
long bytes_held(const std::function<std::function<void()>()>& build) {
  malloc_trim(0);
  size_t before = mallinfo2().uordblks;
  std::function<void()> release = build();
  size_t after = mallinfo2().uordblks;
  release();
  return long(after - before);
}

// In the fresh process: builds one side's document (0 ours, 1 libxml2) and prints the bytes it holds.
int run_held(int side) {
  auto ours = [] {
    tool::handle<html::document> doc = build_ours();
    return std::function<void()>([doc]() mutable { doc = nullptr; });
  };
  auto theirs = [] {
    xmlDocPtr doc = build_libxml2();
    return std::function<void()>([doc] { xmlFreeDoc(doc); });
  };
  std::printf("%ld\n", side == 0 ? bytes_held(ours) : bytes_held(theirs));
  return 0;
}

double bytes_per_element(int side) {
  return double(number_from_fresh_run("--held " + std::to_string(side))) / elements_in_document;
}

}  // namespace

BENCHMARK(ours_build)->Unit(benchmark::kMillisecond);
BENCHMARK(libxml2_build)->Unit(benchmark::kMillisecond);
BENCHMARK(ours_walk)->Unit(benchmark::kMillisecond);
BENCHMARK(libxml2_walk)->Unit(benchmark::kMillisecond);
BENCHMARK(ours_append_remove)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(libxml2_append_remove)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ours_attribute_set)->Unit(benchmark::kMillisecond);
BENCHMARK(libxml2_attribute_set)->Unit(benchmark::kMillisecond);
BENCHMARK(ours_attribute_get)->Unit(benchmark::kMillisecond);
BENCHMARK(libxml2_attribute_get)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  html::init_name_registries(true);
  xmlInitParser();
  if (argc == 3 && std::string(argv[1]) == "--held") return run_held(std::atoi(argv[2]));
  int result = run_with_ratios(argc, argv, [](cpu_times& times) {
    std::printf("to libxml2's tree\n");
    for (const char* work : {"build", "walk", "append_remove/0", "append_remove/1", "attribute_set", "attribute_get"})
      times.print_ratio(work, std::string("ours_") + work, std::string("libxml2_") + work);
    double ours = bytes_per_element(0), theirs = bytes_per_element(1);
    std::printf("memory per element of a built document: ours %.0f bytes, libxml2 %.0f bytes (%.2fx)\n", ours,
                theirs, ours / theirs);
  });
  xmlCleanupParser();
  return result;
}
