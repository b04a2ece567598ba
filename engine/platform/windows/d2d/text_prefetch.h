// Paragraphs computed ahead of a root's first layout: when it starts, the paragraphs the layout
// will make text blocks of are gathered in document order and handed to the analysis worker
// (text_worker.h), which computes them while the main thread lays out. When the layout reaches
// a paragraph it gathers it again and takes the worker's results only if both gatherings hold
// the same: computing reads nothing else, so the results are what it would compute itself.
// Nothing outlives the layout: the records not taken are let go when it ends.
#pragma once

namespace html {
class element;
class view;
}  // namespace html

namespace d2d {

class text_analysis;

namespace text_prefetch {

// Main thread, around the root's layout; nested layouts neither start nor end another.
void start(html::view* v, html::element* root);
void end();
// The record computed ahead from the same input as fresh, taken from the worker (waiting
// while it computes it); null when there is none, in which case fresh is to be computed.
text_analysis* take(const text_analysis& fresh);

}  // namespace text_prefetch
}  // namespace d2d
