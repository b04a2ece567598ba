// The standalone text layout: one hidden TEXT block with a single text node, styled as a child
// of a host element (or by a style given to it) and laid out by the ordinary text flow.
#pragma once

#include "gool/text_layout.h"
#include "html/dom/element.h"

namespace html {

class text_block_layout_data;

class standalone_text : public gool::text_layout {
public:
  explicit standalone_text(tool::wchars text);
  ~standalone_text() override;

  void set_text(tool::wchars text) override;
  tool::wchars get_text() const override;
  void set_class_and_host(element* host, tool::wchars class_name) override;
  void set_class(tool::wchars class_name) override;
  bool set_style_text(tool::wchars declarations) override;
  void set_style(style* s) override;
  void set_width(float width) override;
  void set_height(float height) override;

  bool ensure_layout() override;
  gool::sizef box_size() override;
  float min_content_width() override;
  float max_content_width() override;
  float content_height() override;
  float first_baseline() override;
  uint32_t line_count() override;
  gool::text_line_metrics line_metrics(int32_t line) override;

  bool prepare_drawing(gool::argb color) override;
  void paint(gool::graphics* gx) override;

  element* block() const { return block_.ptr(); }

private:
  view* block_view() const { return block_->get_document_view(); }
  // The block's flow laid out, null without a view.
  text_block_layout_data* laid_out();
  // Drops the block's style and layout, a given style too, for the cascade to style it again.
  void restyle();

  element_handle block_;
  // Set by set_style: the block keeps that style whatever its host.
  bool given_style_ = false;
};

}  // namespace html
