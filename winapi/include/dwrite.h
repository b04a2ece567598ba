// DirectWrite as far as the engine reaches it: the factory, the system and custom font
// collections with their loaders, families, fonts and font faces (metrics, glyph indices and
// metrics, glyph outlines), the text renderer callback interface, and the text analyzer
// (line breaks, bidirectional levels, scripts, glyphs and their placements).
#pragma once

#include "dcommon.h"
#include "winerror.h"

#define DWRITE_E_FILEFORMAT ((HRESULT)0x88985000L)
#define DWRITE_E_UNEXPECTED ((HRESULT)0x88985001L)
#define DWRITE_E_NOFONT ((HRESULT)0x88985002L)
#define DWRITE_E_FILENOTFOUND ((HRESULT)0x88985003L)
#define DWRITE_E_FILEACCESS ((HRESULT)0x88985004L)
#define DWRITE_E_FONTCOLLECTIONOBSOLETE ((HRESULT)0x88985005L)
#define DWRITE_E_ALREADYREGISTERED ((HRESULT)0x88985006L)
#ifndef E_NOT_SUFFICIENT_BUFFER
#define E_NOT_SUFFICIENT_BUFFER ((HRESULT)0x8007007AL)
#endif

typedef enum DWRITE_FACTORY_TYPE {
  DWRITE_FACTORY_TYPE_SHARED = 0,
  DWRITE_FACTORY_TYPE_ISOLATED = 1,
} DWRITE_FACTORY_TYPE;

typedef enum DWRITE_FONT_WEIGHT {
  DWRITE_FONT_WEIGHT_THIN = 100,
  DWRITE_FONT_WEIGHT_EXTRA_LIGHT = 200,
  DWRITE_FONT_WEIGHT_LIGHT = 300,
  DWRITE_FONT_WEIGHT_NORMAL = 400,
  DWRITE_FONT_WEIGHT_MEDIUM = 500,
  DWRITE_FONT_WEIGHT_SEMI_BOLD = 600,
  DWRITE_FONT_WEIGHT_BOLD = 700,
  DWRITE_FONT_WEIGHT_EXTRA_BOLD = 800,
  DWRITE_FONT_WEIGHT_BLACK = 900,
} DWRITE_FONT_WEIGHT;

typedef enum DWRITE_FONT_STRETCH {
  DWRITE_FONT_STRETCH_UNDEFINED = 0,
  DWRITE_FONT_STRETCH_ULTRA_CONDENSED = 1,
  DWRITE_FONT_STRETCH_EXTRA_CONDENSED = 2,
  DWRITE_FONT_STRETCH_CONDENSED = 3,
  DWRITE_FONT_STRETCH_SEMI_CONDENSED = 4,
  DWRITE_FONT_STRETCH_NORMAL = 5,
  DWRITE_FONT_STRETCH_SEMI_EXPANDED = 6,
  DWRITE_FONT_STRETCH_EXPANDED = 7,
  DWRITE_FONT_STRETCH_EXTRA_EXPANDED = 8,
  DWRITE_FONT_STRETCH_ULTRA_EXPANDED = 9,
} DWRITE_FONT_STRETCH;

typedef enum DWRITE_FONT_STYLE {
  DWRITE_FONT_STYLE_NORMAL = 0,
  DWRITE_FONT_STYLE_OBLIQUE = 1,
  DWRITE_FONT_STYLE_ITALIC = 2,
} DWRITE_FONT_STYLE;

// Made-up faces: emboldened or slanted outlines of a face that lacks the real one.
typedef enum DWRITE_FONT_SIMULATIONS {
  DWRITE_FONT_SIMULATIONS_NONE = 0,
  DWRITE_FONT_SIMULATIONS_BOLD = 1,
  DWRITE_FONT_SIMULATIONS_OBLIQUE = 2,
} DWRITE_FONT_SIMULATIONS;

typedef enum DWRITE_READING_DIRECTION {
  DWRITE_READING_DIRECTION_LEFT_TO_RIGHT = 0,
  DWRITE_READING_DIRECTION_RIGHT_TO_LEFT = 1,
} DWRITE_READING_DIRECTION;

typedef enum DWRITE_FLOW_DIRECTION {
  DWRITE_FLOW_DIRECTION_TOP_TO_BOTTOM = 0,
} DWRITE_FLOW_DIRECTION;

// Font-wide metrics in design units.
typedef struct DWRITE_FONT_METRICS {
  UINT16 designUnitsPerEm;
  UINT16 ascent;
  UINT16 descent;
  INT16 lineGap;
  UINT16 capHeight;
  UINT16 xHeight;
  INT16 underlinePosition;
  UINT16 underlineThickness;
  INT16 strikethroughPosition;
  UINT16 strikethroughThickness;
} DWRITE_FONT_METRICS;

// One glyph's metrics in design units.
typedef struct DWRITE_GLYPH_METRICS {
  INT32 leftSideBearing;
  UINT32 advanceWidth;
  INT32 rightSideBearing;
  INT32 topSideBearing;
  UINT32 advanceHeight;
  INT32 bottomSideBearing;
  INT32 verticalOriginY;
} DWRITE_GLYPH_METRICS;

typedef struct DWRITE_MATRIX {
  FLOAT m11, m12, m21, m22, dx, dy;
} DWRITE_MATRIX;

struct DWRITE_GLYPH_OFFSET {
  FLOAT advanceOffset;
  FLOAT ascenderOffset;
};

struct IDWriteFontFace;

struct DWRITE_GLYPH_RUN {
  IDWriteFontFace* fontFace;
  FLOAT fontEmSize;
  UINT32 glyphCount;
  const UINT16* glyphIndices;
  const FLOAT* glyphAdvances;  // null: the face's own advances
  const DWRITE_GLYPH_OFFSET* glyphOffsets;
  BOOL isSideways;
  UINT32 bidiLevel;  // odd: the run goes right to left from its origin
};

struct DWRITE_GLYPH_RUN_DESCRIPTION {
  const WCHAR* localeName;
  const WCHAR* string;
  UINT32 stringLength;
  const UINT16* clusterMap;
  UINT32 textPosition;
};

struct DWRITE_UNDERLINE {
  FLOAT width;
  FLOAT thickness;
  FLOAT offset;
  FLOAT runHeight;
  DWRITE_READING_DIRECTION readingDirection;
  DWRITE_FLOW_DIRECTION flowDirection;
  const WCHAR* localeName;
  DWRITE_MEASURING_MODE measuringMode;
};

struct DWRITE_STRIKETHROUGH {
  FLOAT width;
  FLOAT thickness;
  FLOAT offset;
  DWRITE_READING_DIRECTION readingDirection;
  DWRITE_FLOW_DIRECTION flowDirection;
  const WCHAR* localeName;
  DWRITE_MEASURING_MODE measuringMode;
};

typedef ID2D1SimplifiedGeometrySink IDWriteGeometrySink;

struct IDWriteFactory;
struct IDWriteFontCollection;
struct IDWriteFontFamily;
struct IDWriteInlineObject;

// Texts by locale name ("en-us"), letter case of names ignored.
struct IDWriteLocalizedStrings : IUnknown {
  virtual UINT32 STDMETHODCALLTYPE GetCount() = 0;
  virtual HRESULT STDMETHODCALLTYPE FindLocaleName(const WCHAR* locale_name, UINT32* index, BOOL* exists) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetStringLength(UINT32 index, UINT32* length) = 0;
  // size counts the terminator; E_NOT_SUFFICIENT_BUFFER when the text does not fit.
  virtual HRESULT STDMETHODCALLTYPE GetString(UINT32 index, WCHAR* buffer, UINT32 size) = 0;
};

// Font files are named by a key that their loader turns into a stream of the file's bytes.
struct IDWriteFontFile : IUnknown {};

struct IDWriteFontFileStream : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE ReadFileFragment(const void** fragment_start, UINT64 offset, UINT64 size,
                                                     void** fragment_context) = 0;
  virtual void STDMETHODCALLTYPE ReleaseFileFragment(void* fragment_context) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetFileSize(UINT64* size) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetLastWriteTime(UINT64* time) = 0;
};

struct IDWriteFontFileLoader : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE CreateStreamFromKey(const void* key, UINT32 key_size,
                                                        IDWriteFontFileStream** stream) = 0;
};

struct IDWriteFontFileEnumerator : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE MoveNext(BOOL* has_current_file) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCurrentFontFile(IDWriteFontFile** file) = 0;
};

struct IDWriteFontCollectionLoader : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE CreateEnumeratorFromKey(IDWriteFactory* factory, const void* key, UINT32 key_size,
                                                            IDWriteFontFileEnumerator** enumerator) = 0;
};

// One face of a font file at no particular size: metrics, the character map and outlines.
struct IDWriteFontFace : IUnknown {
  virtual void STDMETHODCALLTYPE GetMetrics(DWRITE_FONT_METRICS* metrics) = 0;
  virtual UINT16 STDMETHODCALLTYPE GetGlyphCount() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDesignGlyphMetrics(const UINT16* glyphs, UINT32 count,
                                                          DWRITE_GLYPH_METRICS* metrics, BOOL sideways = FALSE) = 0;
  // Glyph 0 for a character the face lacks.
  virtual HRESULT STDMETHODCALLTYPE GetGlyphIndices(const UINT32* code_points, UINT32 count, UINT16* glyphs) = 0;
  // Outlines at the em size, y growing downwards, placed along the advances from the origin.
  virtual HRESULT STDMETHODCALLTYPE GetGlyphRunOutline(FLOAT em_size, const UINT16* glyphs, const FLOAT* advances,
                                                       const DWRITE_GLYPH_OFFSET* offsets, UINT32 count, BOOL sideways,
                                                       BOOL right_to_left, IDWriteGeometrySink* sink) = 0;
  // Metrics in design units, rounded so that advances are whole pixels at the size.
  virtual HRESULT STDMETHODCALLTYPE GetGdiCompatibleGlyphMetrics(FLOAT em_size, FLOAT pixels_per_dip,
                                                                 const DWRITE_MATRIX* transform, BOOL use_gdi_natural,
                                                                 const UINT16* glyphs, UINT32 count,
                                                                 DWRITE_GLYPH_METRICS* metrics,
                                                                 BOOL sideways = FALSE) = 0;
};

struct IDWriteFont : IUnknown {
  virtual DWRITE_FONT_WEIGHT STDMETHODCALLTYPE GetWeight() = 0;
  virtual DWRITE_FONT_STRETCH STDMETHODCALLTYPE GetStretch() = 0;
  virtual DWRITE_FONT_STYLE STDMETHODCALLTYPE GetStyle() = 0;
  virtual DWRITE_FONT_SIMULATIONS STDMETHODCALLTYPE GetSimulations() = 0;
  virtual void STDMETHODCALLTYPE GetMetrics(DWRITE_FONT_METRICS* metrics) = 0;
  virtual HRESULT STDMETHODCALLTYPE HasCharacter(UINT32 code_point, BOOL* exists) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateFontFace(IDWriteFontFace** face) = 0;
};

// GetFontCollection keeps its place in the table.
struct IDWriteFontList : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE slot_3() = 0;
  virtual UINT32 STDMETHODCALLTYPE GetFontCount() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetFont(UINT32 index, IDWriteFont** font) = 0;
};

struct IDWriteFontFamily : IDWriteFontList {
  virtual HRESULT STDMETHODCALLTYPE GetFamilyNames(IDWriteLocalizedStrings** names) = 0;
  // The face nearest to the request: stretch first, then style, then weight.
  virtual HRESULT STDMETHODCALLTYPE GetFirstMatchingFont(DWRITE_FONT_WEIGHT weight, DWRITE_FONT_STRETCH stretch,
                                                         DWRITE_FONT_STYLE style, IDWriteFont** font) = 0;
};

struct IDWriteFontCollection : IUnknown {
  virtual UINT32 STDMETHODCALLTYPE GetFontFamilyCount() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetFontFamily(UINT32 index, IDWriteFontFamily** family) = 0;
  // Any name of a family, letter case ignored; UINT_MAX and FALSE when there is none.
  virtual HRESULT STDMETHODCALLTYPE FindFamilyName(const WCHAR* family_name, UINT32* index, BOOL* exists) = 0;
};

struct IDWriteRenderingParams : IUnknown {};

struct IDWritePixelSnapping : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE IsPixelSnappingDisabled(void* client_context, BOOL* disabled) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCurrentTransform(void* client_context, DWRITE_MATRIX* transform) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetPixelsPerDip(void* client_context, FLOAT* pixels_per_dip) = 0;
};

// What a text layout calls to draw itself.
struct IDWriteTextRenderer : IDWritePixelSnapping {
  virtual HRESULT STDMETHODCALLTYPE DrawGlyphRun(void* client_context, FLOAT baseline_x, FLOAT baseline_y,
                                                 DWRITE_MEASURING_MODE mode, const DWRITE_GLYPH_RUN* run,
                                                 const DWRITE_GLYPH_RUN_DESCRIPTION* description,
                                                 IUnknown* effect) = 0;
  virtual HRESULT STDMETHODCALLTYPE DrawUnderline(void* client_context, FLOAT baseline_x, FLOAT baseline_y,
                                                  const DWRITE_UNDERLINE* underline, IUnknown* effect) = 0;
  virtual HRESULT STDMETHODCALLTYPE DrawStrikethrough(void* client_context, FLOAT baseline_x, FLOAT baseline_y,
                                                      const DWRITE_STRIKETHROUGH* strikethrough, IUnknown* effect) = 0;
  virtual HRESULT STDMETHODCALLTYPE DrawInlineObject(void* client_context, FLOAT origin_x, FLOAT origin_y,
                                                     IDWriteInlineObject* object, BOOL is_sideways, BOOL is_rtl,
                                                     IUnknown* effect) = 0;
};

// ---- Text analysis ----

typedef enum DWRITE_BREAK_CONDITION {
  DWRITE_BREAK_CONDITION_NEUTRAL = 0,
  DWRITE_BREAK_CONDITION_CAN_BREAK = 1,
  DWRITE_BREAK_CONDITION_MAY_NOT_BREAK = 2,
  DWRITE_BREAK_CONDITION_MUST_BREAK = 3,
} DWRITE_BREAK_CONDITION;

// One byte per UTF-16 unit: the break conditions on both sides of it.
struct DWRITE_LINE_BREAKPOINT {
  UINT8 breakConditionBefore : 2;
  UINT8 breakConditionAfter : 2;
  UINT8 isWhitespace : 1;
  UINT8 isSoftHyphen : 1;
  UINT8 padding : 2;
};

typedef enum DWRITE_SCRIPT_SHAPES {
  DWRITE_SCRIPT_SHAPES_DEFAULT = 0,
  DWRITE_SCRIPT_SHAPES_NO_VISUAL = 1,  // control characters: no glyphs shown, no advance
} DWRITE_SCRIPT_SHAPES;

struct DWRITE_SCRIPT_ANALYSIS {
  UINT16 script;  // the analyzer's own script identifier
  DWRITE_SCRIPT_SHAPES shapes;
};

// OpenType feature tags, first letter in the low byte.
#define DWRITE_MAKE_OPENTYPE_TAG(a, b, c, d) \
  ((UINT32)(UINT8)(a) | ((UINT32)(UINT8)(b) << 8) | ((UINT32)(UINT8)(c) << 16) | ((UINT32)(UINT8)(d) << 24))
typedef UINT32 DWRITE_FONT_FEATURE_TAG;

struct DWRITE_FONT_FEATURE {
  DWRITE_FONT_FEATURE_TAG nameTag;
  UINT32 parameter;  // 0 off, 1 on, above 1 an alternate's index
};

struct DWRITE_TYPOGRAPHIC_FEATURES {
  DWRITE_FONT_FEATURE* features;
  UINT32 featureCount;
};

struct DWRITE_SHAPING_TEXT_PROPERTIES {
  UINT16 isShapedAlone : 1;
  UINT16 reserved1 : 1;
  UINT16 canBreakShapingAfter : 1;
  UINT16 reserved : 13;
};

struct DWRITE_SHAPING_GLYPH_PROPERTIES {
  UINT16 justification : 4;
  UINT16 isClusterStart : 1;
  UINT16 isDiacritic : 1;
  UINT16 isZeroWidthSpace : 1;
  UINT16 reserved : 9;
};

struct IDWriteNumberSubstitution : IUnknown {};

// What the analyzer reads: the text (possibly in pieces), the paragraph's direction, and
// the locale and number substitution of each range.
struct IDWriteTextAnalysisSource : IUnknown {
  // The text from the position on (any part of the rest); null and 0 past the end.
  virtual HRESULT STDMETHODCALLTYPE GetTextAtPosition(UINT32 position, const WCHAR** text, UINT32* length) = 0;
  // Text ending at the position (any part of what lies before it); null and 0 at the start.
  virtual HRESULT STDMETHODCALLTYPE GetTextBeforePosition(UINT32 position, const WCHAR** text, UINT32* length) = 0;
  virtual DWRITE_READING_DIRECTION STDMETHODCALLTYPE GetParagraphReadingDirection() = 0;
  // The locale at the position and how far from it the same locale holds.
  virtual HRESULT STDMETHODCALLTYPE GetLocaleName(UINT32 position, UINT32* length, const WCHAR** locale) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetNumberSubstitution(UINT32 position, UINT32* length,
                                                          IDWriteNumberSubstitution** substitution) = 0;
};

// What the analyzer reports, range after range.
struct IDWriteTextAnalysisSink : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE SetScriptAnalysis(UINT32 position, UINT32 length,
                                                      const DWRITE_SCRIPT_ANALYSIS* analysis) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetLineBreakpoints(UINT32 position, UINT32 length,
                                                       const DWRITE_LINE_BREAKPOINT* breakpoints) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetBidiLevel(UINT32 position, UINT32 length, UINT8 explicit_level,
                                                 UINT8 resolved_level) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetNumberSubstitution(UINT32 position, UINT32 length,
                                                          IDWriteNumberSubstitution* substitution) = 0;
};

struct IDWriteTextAnalyzer : IUnknown {
  // Each analysis reads the range (and the text around it as context) from the source and
  // reports it to the sink; a failure of the source or sink ends it with that failure.
  virtual HRESULT STDMETHODCALLTYPE AnalyzeScript(IDWriteTextAnalysisSource* source, UINT32 position, UINT32 length,
                                                  IDWriteTextAnalysisSink* sink) = 0;
  virtual HRESULT STDMETHODCALLTYPE AnalyzeBidi(IDWriteTextAnalysisSource* source, UINT32 position, UINT32 length,
                                                IDWriteTextAnalysisSink* sink) = 0;
  virtual HRESULT STDMETHODCALLTYPE AnalyzeLineBreakpoints(IDWriteTextAnalysisSource* source, UINT32 position,
                                                           UINT32 length, IDWriteTextAnalysisSink* sink) = 0;
  // Glyphs in logical order; the cluster map gives each unit the index of its cluster's first
  // glyph. E_NOT_SUFFICIENT_BUFFER (the count needed in actual_glyph_count) when they do not
  // fit in max_glyph_count.
  virtual HRESULT STDMETHODCALLTYPE GetGlyphs(const WCHAR* text, UINT32 length, IDWriteFontFace* face, BOOL sideways,
                                              BOOL right_to_left, const DWRITE_SCRIPT_ANALYSIS* analysis,
                                              const WCHAR* locale, IDWriteNumberSubstitution* substitution,
                                              const DWRITE_TYPOGRAPHIC_FEATURES** features,
                                              const UINT32* feature_range_lengths, UINT32 feature_ranges,
                                              UINT32 max_glyph_count, UINT16* cluster_map,
                                              DWRITE_SHAPING_TEXT_PROPERTIES* text_properties, UINT16* glyphs,
                                              DWRITE_SHAPING_GLYPH_PROPERTIES* glyph_properties,
                                              UINT32* actual_glyph_count) = 0;
  // Advances and offsets of the glyphs GetGlyphs gave, at the em size.
  virtual HRESULT STDMETHODCALLTYPE GetGlyphPlacements(
      const WCHAR* text, const UINT16* cluster_map, DWRITE_SHAPING_TEXT_PROPERTIES* text_properties, UINT32 length,
      const UINT16* glyphs, const DWRITE_SHAPING_GLYPH_PROPERTIES* glyph_properties, UINT32 glyph_count,
      IDWriteFontFace* face, FLOAT em_size, BOOL sideways, BOOL right_to_left, const DWRITE_SCRIPT_ANALYSIS* analysis,
      const WCHAR* locale, const DWRITE_TYPOGRAPHIC_FEATURES** features, const UINT32* feature_range_lengths,
      UINT32 feature_ranges, FLOAT* advances, DWRITE_GLYPH_OFFSET* offsets) = 0;
  // The same with advances hinted at the pixel size (em size times pixels per DIP, through the
  // transform) and rounded to whole pixels, given back in DIPs.
  virtual HRESULT STDMETHODCALLTYPE GetGdiCompatibleGlyphPlacements(
      const WCHAR* text, const UINT16* cluster_map, DWRITE_SHAPING_TEXT_PROPERTIES* text_properties, UINT32 length,
      const UINT16* glyphs, const DWRITE_SHAPING_GLYPH_PROPERTIES* glyph_properties, UINT32 glyph_count,
      IDWriteFontFace* face, FLOAT em_size, FLOAT pixels_per_dip, const DWRITE_MATRIX* transform,
      BOOL use_gdi_natural, BOOL sideways, BOOL right_to_left, const DWRITE_SCRIPT_ANALYSIS* analysis,
      const WCHAR* locale, const DWRITE_TYPOGRAPHIC_FEATURES** features, const UINT32* feature_range_lengths,
      UINT32 feature_ranges, FLOAT* advances, DWRITE_GLYPH_OFFSET* offsets) = 0;
};

struct IDWriteFactory : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetSystemFontCollection(IDWriteFontCollection** collection,
                                                            BOOL check_for_updates = FALSE) = 0;
  // The loader must be registered; each file it enumerates gives the faces it holds.
  virtual HRESULT STDMETHODCALLTYPE CreateCustomFontCollection(IDWriteFontCollectionLoader* loader, const void* key,
                                                               UINT32 key_size, IDWriteFontCollection** collection) = 0;
  virtual HRESULT STDMETHODCALLTYPE RegisterFontCollectionLoader(IDWriteFontCollectionLoader* loader) = 0;
  virtual HRESULT STDMETHODCALLTYPE UnregisterFontCollectionLoader(IDWriteFontCollectionLoader* loader) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateCustomFontFileReference(const void* key, UINT32 key_size,
                                                                  IDWriteFontFileLoader* loader,
                                                                  IDWriteFontFile** file) = 0;
  virtual HRESULT STDMETHODCALLTYPE RegisterFontFileLoader(IDWriteFontFileLoader* loader) = 0;
  virtual HRESULT STDMETHODCALLTYPE UnregisterFontFileLoader(IDWriteFontFileLoader* loader) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateTextAnalyzer(IDWriteTextAnalyzer** analyzer) = 0;
};

extern const IID IID_IDWriteFactory;
extern const IID IID_IDWriteFontCollection;
extern const IID IID_IDWriteFontFamily;
extern const IID IID_IDWriteFontList;
extern const IID IID_IDWriteFont;
extern const IID IID_IDWriteFontFace;
extern const IID IID_IDWriteFontFile;
extern const IID IID_IDWriteFontFileLoader;
extern const IID IID_IDWriteFontFileStream;
extern const IID IID_IDWriteFontCollectionLoader;
extern const IID IID_IDWriteFontFileEnumerator;
extern const IID IID_IDWriteLocalizedStrings;
extern const IID IID_IDWritePixelSnapping;
extern const IID IID_IDWriteTextRenderer;
extern const IID IID_IDWriteTextAnalyzer;
extern const IID IID_IDWriteTextAnalysisSource;
extern const IID IID_IDWriteTextAnalysisSink;
extern const IID IID_IDWriteNumberSubstitution;

// "dwrite.dll" export. The shared factory is one object for the whole process.
HRESULT WINAPI DWriteCreateFactory(DWRITE_FACTORY_TYPE type, REFIID interface_id, IUnknown** factory);
