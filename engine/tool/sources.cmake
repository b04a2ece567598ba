# Generated sources of the foundation: the Unicode 5.1.0 class and case tables (from the npm
# package of the character database), the named character references (from the HTML 4.01
# entity sets of w3c-sgml-lib) and the MIME types of extensions (from the media-types list).
# All are written into the build tree, never committed.
find_program(NODE_EXECUTABLE node REQUIRED)
velko_npm_package("@unicode/unicode-5.1.0" "2.0.7" unicode_5_1_dir)
find_path(html401_entity_dir HTMLlat1.ent REQUIRED NO_DEFAULT_PATH
  PATHS /usr/share/xml/w3c-sgml-lib/schema/dtd/REC-html401-19991224 /usr/share/sgml/html/4.01)

set(tool_generated_dir ${CMAKE_CURRENT_BINARY_DIR}/generated/tool/unicode)
set(tool_unicode_dir ${CMAKE_CURRENT_LIST_DIR}/unicode)

add_custom_command(
  OUTPUT ${tool_generated_dir}/uchar_tables.cpp
  COMMAND ${NODE_EXECUTABLE} ${tool_unicode_dir}/gen_uchar_tables.mjs ${unicode_5_1_dir} ${tool_generated_dir}/uchar_tables.cpp
  DEPENDS ${tool_unicode_dir}/gen_uchar_tables.mjs
  COMMENT "Generating the Unicode 5.1.0 class and case tables"
  VERBATIM)
add_custom_command(
  OUTPUT ${tool_generated_dir}/html_entity_table.cpp
  COMMAND ${NODE_EXECUTABLE} ${tool_unicode_dir}/gen_html_entities.mjs ${html401_entity_dir} ${tool_generated_dir}/html_entity_table.cpp
  DEPENDS ${tool_unicode_dir}/gen_html_entities.mjs
          ${html401_entity_dir}/HTMLlat1.ent ${html401_entity_dir}/HTMLsymbol.ent ${html401_entity_dir}/HTMLspecial.ent
  COMMENT "Generating the named character references"
  VERBATIM)
target_sources(velko_engine PRIVATE
  ${tool_generated_dir}/uchar_tables.cpp
  ${tool_generated_dir}/html_entity_table.cpp)

# The MIME types of file extensions, from the media-types list (Debian's media-types package).
find_file(mime_types_list mime.types PATHS /etc NO_DEFAULT_PATH REQUIRED)
set(mime_table_script ${CMAKE_CURRENT_LIST_DIR}/url/gen_mime_table.mjs)
set(mime_table_cpp ${CMAKE_CURRENT_BINARY_DIR}/generated/tool/url/mime_table.cpp)
add_custom_command(
  OUTPUT ${mime_table_cpp}
  COMMAND ${NODE_EXECUTABLE} ${mime_table_script} ${mime_types_list} ${mime_table_cpp}
  DEPENDS ${mime_table_script} ${mime_types_list}
  COMMENT "Generating the MIME types of file extensions"
  VERBATIM)
target_sources(velko_engine PRIVATE ${mime_table_cpp})

# Codecs: zlib for deflate streams, minizip for zip archives.
find_package(PkgConfig REQUIRED)
find_package(ZLIB REQUIRED)
pkg_check_modules(MINIZIP REQUIRED minizip)
target_include_directories(velko_engine PUBLIC ${MINIZIP_INCLUDE_DIRS} ${ZLIB_INCLUDE_DIRS})
velko_link_archives(velko_engine PUBLIC minizip z)
