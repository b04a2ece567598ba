// Reading analysis text from a source that may hand it out in pieces of any size.
#include "dwrite/analysis_text.h"

#include <algorithm>

namespace winapi::dwrite {
namespace {

// Appends the text from the position on until `wanted` units are read or the source has no
// more; the number read.
UINT32 read_forward(IDWriteTextAnalysisSource* source, UINT32 position, UINT32 wanted, std::u16string& text) {
  UINT32 read = 0;
  while (read < wanted) {
    const WCHAR* piece = nullptr;
    UINT32 length = 0;
    if (FAILED(source->GetTextAtPosition(position + read, &piece, &length)) || !piece || !length) break;
    length = std::min(length, wanted - read);
    text.append(piece, length);
    read += length;
  }
  return read;
}

// Puts up to `wanted` units of the text before the position in front of the text; the number
// read.
UINT32 read_backward(IDWriteTextAnalysisSource* source, UINT32 position, UINT32 wanted, std::u16string& text) {
  UINT32 read = 0;
  while (read < wanted && read < position) {
    const WCHAR* piece = nullptr;
    UINT32 length = 0;
    if (FAILED(source->GetTextBeforePosition(position - read, &piece, &length)) || !piece || !length) break;
    UINT32 take = std::min({length, wanted - read, position - read});
    text.insert(text.begin(), piece + (length - take), piece + length);
    read += take;
  }
  return read;
}

}  // namespace

bool analysis_text::read_in_place(IDWriteTextAnalysisSource* source, UINT32 position, UINT32 length,
                                  UINT32 context) {
  if (position > 0 && context > 0) return false;
  const WCHAR* piece = nullptr;
  UINT32 units = 0;
  if (FAILED(source->GetTextAtPosition(position, &piece, &units)) || !piece || units < length) return false;
  bool ends = false;
  if (units - length < context) {
    // The piece ends within the context after the range: in place only when the text ends there.
    const WCHAR* more = nullptr;
    UINT32 more_units = 0;
    if (SUCCEEDED(source->GetTextAtPosition(position + units, &more, &more_units)) && more && more_units) return false;
    ends = true;
  }
  const UINT32 read = ends ? units : length + context;
  text_ = std::u16string_view(piece, read);
  range_ = {position, 0, length, position == 0, ends};
  return true;
}

HRESULT analysis_text::read(IDWriteTextAnalysisSource* source, IDWriteTextAnalysisSink* sink, UINT32 position,
                            UINT32 length, UINT32 context) {
  if (!source || !sink || length > UINT32(-1) - position) return E_INVALIDARG;
  if (read_in_place(source, position, length, context)) return S_OK;
  std::u16string& text = buffers_->text;
  analysis_range& range = range_;
  text.clear();
  UINT32 before = read_backward(source, position, context, text);
  range.origin = position - before;
  range.starts_text = range.origin == 0 || before < context;
  range.start = before;
  UINT32 inside = read_forward(source, position, length, text);
  range.end = before + inside;
  UINT32 after = inside == length && context ? read_forward(source, position + length, context, text) : 0;
  range.ends_text = inside < length || after < context;
  text_ = text;
  return S_OK;
}

}  // namespace winapi::dwrite
