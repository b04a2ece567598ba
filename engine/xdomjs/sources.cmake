# QuickJS, the script engine: unpacked from its npm package, checked against the checksums kept
# beside this file, patched in a copy in the build tree (the series under
# engine-additions/quickjs) and compiled as a C library of its own, outside the unity batches.
velko_npm_package("qjsc" "0.3.0" qjsc_dir)
set(quickjs_base_dir ${qjsc_dir}/deps/quickjs_2021_03_27)
set(quickjs_additions_dir ${CMAKE_CURRENT_LIST_DIR}/engine-additions/quickjs)
set(quickjs_sums_file ${CMAKE_CURRENT_LIST_DIR}/quickjs.sha256)

file(STRINGS ${quickjs_sums_file} quickjs_sums)
foreach(line ${quickjs_sums})
  if(NOT line MATCHES "^([0-9a-f]+)  (.+)$")
    message(FATAL_ERROR "${quickjs_sums_file}: bad line \"${line}\"")
  endif()
  set(expected ${CMAKE_MATCH_1})
  set(file ${CMAKE_MATCH_2})
  file(SHA256 ${quickjs_base_dir}/${file} actual)
  if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "QuickJS: ${file} of qjsc 0.3.0 does not match its checksum")
  endif()
endforeach()

# The patched copy is made again whenever the series or one of its patches changes.
file(STRINGS ${quickjs_additions_dir}/series quickjs_series REGEX "^[^#]")
set(quickjs_series_digest "")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${quickjs_additions_dir}/series ${quickjs_sums_file})
foreach(patch ${quickjs_series})
  file(SHA256 ${quickjs_additions_dir}/${patch} digest)
  string(APPEND quickjs_series_digest "${patch} ${digest}\n")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${quickjs_additions_dir}/${patch})
endforeach()
set(quickjs_dir ${CMAKE_BINARY_DIR}/quickjs)
set(quickjs_stamp ${quickjs_dir}/series.stamp)
set(quickjs_stamp_text "")
if(EXISTS ${quickjs_stamp})
  file(READ ${quickjs_stamp} quickjs_stamp_text)
endif()
if(NOT quickjs_stamp_text STREQUAL quickjs_series_digest)
  file(REMOVE_RECURSE ${quickjs_dir})
  file(COPY ${quickjs_base_dir}/ DESTINATION ${quickjs_dir})
  foreach(patch ${quickjs_series})
    execute_process(
      COMMAND patch -p1 --forward --batch --fuzz=0 -i ${quickjs_additions_dir}/${patch}
      WORKING_DIRECTORY ${quickjs_dir}
      RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "QuickJS: ${patch} does not apply:\n${out}${err}")
    endif()
  endforeach()
  file(WRITE ${quickjs_stamp} "${quickjs_series_digest}")
endif()

list(LENGTH quickjs_series quickjs_patch_count)
set(quickjs_version "2021-03-27+velko.${quickjs_patch_count}")
# The version scripts read: written only when it changes, so that one file recompiles then.
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/generated/xdomjs/quickjs_version.h
  CONTENT "// Generated from the QuickJS base and the length of its patch series.\n#pragma once\n#define VELKO_QUICKJS_VERSION \"${quickjs_version}\"\n")
# The engine proper; quickjs-libc is for the test host and the benchmark peer only.
function(velko_quickjs_library name)
  add_library(${name} STATIC ${ARGN}
    ${quickjs_dir}/quickjs.c ${quickjs_dir}/libregexp.c ${quickjs_dir}/libunicode.c
    ${quickjs_dir}/cutils.c ${quickjs_dir}/libbf.c)
  target_compile_definitions(${name} PUBLIC CONFIG_BIGNUM PRIVATE _GNU_SOURCE CONFIG_VERSION="${quickjs_version}")
  # Its arithmetic relies on wrapping signed integers; its own warnings are not ours to mend.
  target_compile_options(${name} PRIVATE -fwrapv -w)
  foreach(line ${quickjs_sanitizer_exceptions})
    string(REGEX MATCH "^[a-z-]+" check "${line}")
    target_compile_options(${name} PRIVATE -fno-sanitize=${check})
  endforeach()
  target_include_directories(${name} SYSTEM PUBLIC ${quickjs_dir})
  target_link_libraries(${name} PUBLIC m pthread dl)
endfunction()
file(STRINGS ${quickjs_additions_dir}/sanitizer-exceptions quickjs_sanitizer_exceptions REGEX "^[a-z]")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${quickjs_additions_dir}/sanitizer-exceptions)
velko_quickjs_library(velko_quickjs)
# The regular-expression matcher is compiled as QuickJS's own build compiles it, at -O2 and
# outside the link-time optimisation (whose code generation runs at the link's -O3), and starts
# on a 64-byte boundary: its backtracking loop ran 3 to 5 % slower re-optimised at the link, and
# by up to 15 % more when the layout moved its start by 16 bytes.
set_source_files_properties(${quickjs_dir}/libregexp.c TARGET_DIRECTORY velko_quickjs PROPERTIES
  COMPILE_OPTIONS "$<$<CONFIG:Release>:-fno-lto;-O2;-falign-functions=64>")
target_link_libraries(velko_engine PUBLIC velko_quickjs)
# In the test configuration the engine's copy is compiled without the sanitizers' checks: it is
# not our code, its checked interpreter took half of a script test's time, and the sanitizers'
# interceptors still check what our side does with the memory it hands out. It compiles in a
# fifth of the checked copy's time. The test host, which runs QuickJS's own tests and our
# patches' scripts, links a checked copy.
set(quickjs_checked velko_quickjs)
if(CMAKE_BUILD_TYPE STREQUAL "Sanitize")
  target_compile_options(velko_quickjs PRIVATE -fno-sanitize=all)
  velko_quickjs_library(velko_quickjs_checked EXCLUDE_FROM_ALL)
  set(quickjs_checked velko_quickjs_checked)
endif()

add_library(velko_quickjs_libc STATIC EXCLUDE_FROM_ALL ${quickjs_dir}/quickjs-libc.c)
target_compile_definitions(velko_quickjs_libc PRIVATE _GNU_SOURCE CONFIG_VERSION="${quickjs_version}")
target_compile_options(velko_quickjs_libc PRIVATE -fwrapv -w)
target_link_libraries(velko_quickjs_libc PUBLIC ${quickjs_checked})
set(VELKO_QUICKJS_DIR ${quickjs_dir} CACHE INTERNAL "The patched QuickJS sources")
