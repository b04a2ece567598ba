// Paragraphs computed ahead of a root's first layout: when it starts, the paragraphs the layout
// will make text blocks of are gathered in document order and handed to the analysis worker
// (text_worker.h), which computes them while the main thread lays out. When the layout reaches
// a paragraph it takes the worker's results only if nothing was edited since the forecast and
// the paragraph's nodes are the same: computing reads nothing but the gathered record, so the
// results are what it would compute itself.
// Nothing outlives the layout: the records not taken are let go when it ends.
#pragma once

#include "html/dom/node.h"
#include "tool/resource.h"

namespace html {
class element;
class view;
}  // namespace html

namespace d2d {

class text_analysis;

namespace text_prefetch {

// Whether the process may run on a second processor: on one, start computes nothing ahead, since
// the worker would only take turns with the layout.
bool has_second_processor();
// Main thread, around the root's layout; nested layouts neither start nor end another.
void start(html::view* v, html::element* root);
void end();
// The record computed ahead for the block's flow of these nodes, taken from the worker (waiting
// while it computes it) and from the prefetch, which keeps it no longer; null when there is none
// or it may not hold the layout's input, in which case the flow is to be computed here. Its
// input is the layout's when it was gathered from these nodes and nothing was edited since the
// forecast (html/dom/edit_count.h).
tool::handle<text_analysis> take(html::view* v, html::element* block, tool::slice<html::node_handle> nodes);

}  // namespace text_prefetch
}  // namespace d2d
