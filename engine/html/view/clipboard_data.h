// The data that copying, pasting and drag and drop exchange: a set of typed items (text, HTML,
// a link, JSON, files, an image), at most one of each kind. Items are made once and not
// changed; their UTF-8 text form is made on first use.
#pragma once

#include <cstdint>

#include "gool/bitmap.h"
#include "tool/containers/array.h"
#include "tool/resource.h"
#include "tool/text/string.h"
#include "tool/url/url.h"

namespace html::clipboard {

// The kinds double as bits of a mask of the kinds available.
enum item_kind : uint32_t {
  kind_text = 1,
  kind_html = 2,
  kind_link = 4,
  kind_json = 8,
  kind_file = 16,
  kind_image = 32,
};

class item : public tool::resource {
public:
  explicit item(uint32_t kind) : kind(kind) {}
  tool::chars get_type_name() const override { return tool::chars("html.clipboard.item"); }
  // The item as UTF-8 text; empty for kinds without one.
  tool::bytes text_form() const;
  // "text", "html", "link", "json", "file" or "image".
  virtual tool::chars type_name() const = 0;

  const uint32_t kind;

protected:
  virtual void make_text_form(tool::array<uint8_t>&) const {}

private:
  mutable tool::array<uint8_t> text_form_;
  mutable bool text_form_made_ = false;
};

class text_item final : public item {
public:
  explicit text_item(tool::ustring text) : item(kind_text), text(std::move(text)) {}
  tool::chars type_name() const override { return tool::chars("text"); }
  const tool::ustring text;

protected:
  void make_text_form(tool::array<uint8_t>& out) const override;
};

class html_item final : public item {
public:
  // The title and generator of the copied page travel beside it; empty when the clipboard
  // does not say.
  html_item(tool::string html, tool::string source_url, tool::string title = {}, tool::string generator = {})
      : item(kind_html), html(std::move(html)), source_url(std::move(source_url)), title(std::move(title)),
        generator(std::move(generator)) {}
  tool::chars type_name() const override { return tool::chars("html"); }
  // From "HTML Format" text of another program or window: its fragment passed through the
  // sanitizing reader and written again as "HTML Format"; null when it holds no HTML.
  static tool::handle<html_item> from_cf_html(tool::bytes cf_html);
  // The markup of the "HTML Format" text, from its StartHTML offset (else its first tag) on:
  // no header line becomes text.
  tool::bytes markup() const;

  // The "HTML Format" text.
  const tool::string html;
  const tool::string source_url;
  const tool::string title;
  const tool::string generator;
};

class link_item final : public item {
public:
  link_item(tool::ustring caption, tool::ustring url) : item(kind_link), caption(std::move(caption)), url(std::move(url)) {}
  tool::chars type_name() const override { return tool::chars("link"); }
  const tool::ustring caption;
  const tool::ustring url;

protected:
  // The URL, a zero byte, the caption.
  void make_text_form(tool::array<uint8_t>& out) const override;
};

class json_item final : public item {
public:
  explicit json_item(tool::bytes json) : item(kind_json) { this->json.assign(json); }
  tool::chars type_name() const override { return tool::chars("json"); }
  tool::array<uint8_t> json;

protected:
  void make_text_form(tool::array<uint8_t>& out) const override { out.assign(json.to_slice()); }
};

class file_item final : public item {
public:
  explicit file_item(tool::array<tool::ustring> paths) : item(kind_file), paths(std::move(paths)) {}
  tool::chars type_name() const override { return tool::chars("file"); }
  // Paths or "file:" URLs, in list order.
  const tool::array<tool::ustring> paths;

protected:
  // The paths separated by zero bytes.
  void make_text_form(tool::array<uint8_t>& out) const override;
};

class image_item final : public item {
public:
  explicit image_item(tool::handle<gool::bitmap> bitmap) : item(kind_image), bitmap(std::move(bitmap)) {}
  tool::chars type_name() const override { return tool::chars("image"); }
  const tool::handle<gool::bitmap> bitmap;
};

class data : public tool::resource {
public:
  tool::chars get_type_name() const override { return tool::chars("html.clipboard.data"); }
  // Replaces the item of the same kind, else appends.
  void add_item(item* i);
  // The item of the kind, or null.
  item* find(uint32_t kind) const;
  template <class Item>
  Item* find_item(uint32_t kind) const {
    return static_cast<Item*>(find(kind));
  }
  bool is_empty() const { return items.is_empty(); }
  // A file list leaves the process only from a set that no remote document made: a web page
  // could otherwise hand the user's private files to whatever takes the drop or the paste.
  bool may_give_files() const;

  tool::array<tool::handle<item>> items;
  // The document that made the set; empty for the user's own data and other programs'.
  tool::url origin;
};

using data_handle = tool::handle<data>;

}  // namespace html::clipboard
