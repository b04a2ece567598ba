// The pager family: the pager, which shows and prints a document page by page through a page
// template loaded into a private print view; the page content box, the template's "pageframe",
// which cuts the document into pages and draws one page of it at a time; and the page box, a
// preview cell of the pager showing one page as an image.
#pragma once

#include "gool/bitmap.h"
#include "gool/print_target.h"
#include "html/behaviors/ctl_factory.h"
#include "html/behaviors/frame_ctl.h"
#include "html/css/length.h"
#include "html/layout/pagination.h"

namespace html {
class print_view;
}

namespace html::behavior {

class page_content_box_ctl;

class pager_ctl : public ctl {
public:
  static constexpr int32_t not_set = INT32_MIN;
  // Behavior event codes of the pager's life.
  static constexpr int pagination_start_event = 224;
  static constexpr int pagination_end_event = 226;
  static constexpr int named_event = 240;

  pager_ctl();
  ~pager_ctl() override;

  void* get_passport(view* v, element* e) override;
  tool::string get_name() const override { return "pager"; }
  int get_type() const override { return control_type::frame; }
  bool attach(view* v, element* e) override;
  void detach(view* v, element* e) override;
  bool call_method_by_name(view* v, element* e, tool::chars name, const tool::value* argv, size_t argc,
                           tool::value& out) override;
  bool on_data_arrived(view* v, element* e, request* r) override;
  bool on_data_request(view* v, element* e, request* r) override;
  bool draw_background(view* v, gool::graphics* gx, element* e, gool::point origin) override;
  // The requests of the printed document, seen by the application as the pager's.
  virtual bool on_content_request(request* r);
  virtual bool on_content_data(request* r);

  // Chooses the default printer, loads the template and "src", posts "paginationready".
  void setup_print_view(view* v);
  bool load_template(tool::chars url);
  bool load_document_url(tool::chars url);
  bool load_document_html(view* v, element* e, tool::bytes html, tool::chars url);
  bool repaginate(view* v, element* e);
  // Fills the template for page n and sizes the print view to the page.
  void prepare_page(int n);
  // The template's first "pageframe" and its page content box; both null without them.
  element* find_content_box(page_content_box_ctl*& box);
  bool set_page(int n);
  void on_pagination_end(int count);
  // The preview: rows x cols page boxes placed in the element, each an image of its page.
  void layout_page_boxes(view* v, element* e);
  tool::handle<gool::bitmap> render_page_image(view* v, element* box, int page);
  void drop_page_images();

  // Printing: the value's page numbers (an array), every page for an empty list or another
  // value; false without a view, without a printer, or when the job failed (it leaves no file).
  bool print(const tool::value& pages);
  bool print_pages(view* v, element* e, tool::slice<int32_t> list);
  bool render_page(gool::graphics* g, int page);

  // Printer choice, answered as the script interface needs: true when a target came back.
  bool choose_printer(view* parent, tool::wchars name);

  // The pager element's view, or null.
  view* element_view() const;
  int page_count() const { return int(pages.length()); }
  // The print target's page in device pixels; 0 x 0 without a printer.
  gool::size printer_page() const;

  element* element_ = nullptr;
  tool::handle<gool::print_target> print_target;
  tool::handle<html::print_view> print_view;
  int32_t rows = not_set, cols = not_set;
  int32_t page = not_set;
  length page_width, page_height;
  gool::size preview_size;
  tool::array<tool::handle<element>> page_boxes;
  tool::array<page_content_box_ctl*> content_boxes;
  gool::size paginated_size;
  tool::array<page_range> pages;
  page_content_box_ctl* paginating = nullptr;
  tool::handle<element> document;
  tool::ustring document_name;

private:
  // The URL an attribute names, resolved against the pager's document; "#..." as it is.
  tool::string attribute_url(uint32_t name) const;
  void set_print_view_resolution();
  // The page's width over its height: the printer's page, else "page-size"; 0 without either.
  double page_aspect() const;
  // The print job's name: the set name, else the document's title, else the default.
  tool::ustring job_name();
  // Paints the page on the surface, scaled from the printer's page by the factors.
  void paint_page_on(gool::graphics* g, int page, gool::sizef scale);
};

class page_content_box_ctl : public frame_ctl {
public:
  explicit page_content_box_ctl(tool::chars name = "page-content-box") : frame_ctl(name) {}

  bool attach(view* v, element* e) override;
  bool on_data_arrived(view* v, element* e, request* r) override;
  bool on_data_request(view* v, element* e, request* r) override;
  void on_size(view* v, element* e) override;
  bool draw_content(view* v, gool::graphics* gx, element* e, gool::point origin) override;
  tool::string get_content_style_url(element* frame) override;

  // The pager whose print view holds the element, or null.
  static pager_ctl* pager_of(view* v);

  element* element_ = nullptr;
  int index = 0;
  int page_no = 0;

private:
  // The document the box pages: the pager's held one, else the box's document child.
  element* paged_document(pager_ctl* pager, element* e) const;
  void paginate(view* v, element* e, pager_ctl* pager, element* d);
};

// A preview cell: draws the image of the page its place in the grid shows, made again when
// that page or the box's size changes.
class page_box_ctl : public frame_ctl {
public:
  explicit page_box_ctl(tool::chars name = "page-box") : frame_ctl(name) {}
  ~page_box_ctl() override;

  bool attach(view* v, element* e) override;
  void detach(view* v, element* e) override;
  bool draw_background(view* v, gool::graphics* gx, element* e, gool::point origin) override;
  bool draw_content(view* v, gool::graphics* gx, element* e, gool::point origin) override;

  int32_t page_no = pager_ctl::not_set;
  tool::handle<gool::bitmap> image;
};

class pager_ctl_factory : public ctl_factory {
public:
  using ctl_factory::ctl_factory;
  tool::handle<ctl> create(element* e) override;
};

using page_content_box_ctl_factory = named_ctl_factory<page_content_box_ctl>;
using page_box_ctl_factory = named_ctl_factory<page_box_ctl>;

// Makes the pager family's factories; the name picks the row.
void register_pager_behaviors(const char* name);

}  // namespace html::behavior
