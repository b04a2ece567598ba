# Unity builds: the targets registered here compile their sources in batches of up to 64
# files of one folder, so the headers a folder shares are parsed, and the inline functions and
# templates its files use are compiled, once per batch instead of once per file (sixteen
# rather than eight took a fifth less CPU time for the engine and an eighth less for the
# tests; 32 rather than sixteen a tenth less for the engine and the layer, 3 % for the tests;
# 64 rather than 32 a quarter less for the test programs' folders of 33 to 64 files, since each
# batch compiles again the engine's inline functions and templates that its files use, and
# 7 % less for the engine and the layer). A changed file recompiles up to twice as
# many files with it.
# The files of a folder may share a translation unit, so cmake/unity_check.mjs fails the
# build, before anything is compiled, where two files of one folder could clash in one.
# The batches are written here rather than by CMake's own unity build, which includes every
# source by its absolute path: these include them relative to the source root, so that a batch
# compiles to the same bytes in every clone and the compiler cache serves any of them.
option(VELKO_UNITY "Compile the engine, the substitute layer and the tests in batches" ON)
# Off only where a build of the same sources has just run them (scripts/cache_check.sh's clone).
option(VELKO_SOURCE_CHECKS "Check the sources before compiling: unity batches that could clash, test suite names" ON)
set(VELKO_UNITY_BATCH 64 CACHE STRING "Most files of one folder in one unity batch")
find_program(NODE_EXECUTABLE node REQUIRED)

# With <root> folders, every source of the target below one batches with the others there, as
# one folder's do: a program of many folders of a file or two would otherwise compile a batch
# for each (and parse their shared headers each time).
function(velko_unity target)
  set_property(GLOBAL APPEND PROPERTY velko_unity_targets ${target})
  if(ARGC GREATER 1)
    set_property(TARGET ${target} PROPERTY velko_unity_roots ${ARGN})
  endif()
endfunction()

# The standard headers most of the engine's files include, parsed once per target into a
# precompiled header rather than once per batch: they are over half of a batch's parsing.
set(velko_std_headers algorithm array atomic bit cmath cstddef cstdint cstdlib cstring
  functional iterator limits map memory mutex new optional string string_view type_traits
  unordered_map utility vector)
# gcc's precompiled header is CMake's own. clang's records the folders it was made in (its own,
# the working one), and the cache hashes its bytes: under clang it is made of nothing but the
# included headers, in the root folder, with no time stamp, written to the standard output, so
# that it has the same bytes in every clone; the units name it by a path in the build tree,
# which the cache takes as a relative one. (It saves a quarter of an engine batch's compile and
# a sixth of a test batch's.) Its main file must be a regular one: a unit whose precompiled
# header was made from /dev/null reads it as an include, and the cache then gives up its direct
# mode and preprocesses every unit to look it up. The C library's predefinitions are a regular
# file at the same place in every clone, which the standard headers read anyway, so that as the
# main file it adds nothing.
# The templates the headers use are instantiated once, in the header, rather than in every unit
# that includes it (a test batch compiles 7 % faster).
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(VELKO_PCH OFF)
else()
  set(VELKO_PCH ON)
endif()
function(velko_std_pch target)
  if(VELKO_PCH)
    list(TRANSFORM velko_std_headers REPLACE "(.+)" "$<$<COMPILE_LANGUAGE:CXX>:<\\1$<ANGLE-R>>"
      OUTPUT_VARIABLE headers)
    target_precompile_headers(${target} PRIVATE ${headers})
  elseif(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    velko_clang_pch(${target} std "${velko_std_headers}")
  endif()
endfunction()

# Makes <target> use a clang precompiled header of <headers>, made with the flags of every unit
# (the configuration's, the fuzz build's, the standard's, position-independent code if the target's) and the
# given ones: one per <name> and kind of code, shared by the targets that ask for the same.
# The headers are system ones, which need no include folders.
function(velko_clang_pch target name headers)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
  separate_arguments(flags UNIX_COMMAND "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}}")
  list(APPEND flags ${VELKO_FUZZ_FLAGS} ${CMAKE_CXX20_STANDARD_COMPILE_OPTION} ${ARGN})
  get_target_property(pic ${target} POSITION_INDEPENDENT_CODE)
  if(pic)
    string(APPEND name _pic)
    list(APPEND flags ${CMAKE_CXX_COMPILE_OPTIONS_PIC})
  endif()
  set(pch ${PROJECT_BINARY_DIR}/pch/${name}.pch)
  if(NOT TARGET velko_pch_${name})
    find_file(VELKO_PCH_MAIN stdc-predef.h PATHS ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES} NO_DEFAULT_PATH REQUIRED)
    set(includes "")
    foreach(header ${headers})
      list(APPEND includes -include ${header})
    endforeach()
    file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/pch)
    add_custom_command(
      OUTPUT ${pch}
      COMMAND ${CMAKE_CXX_COMPILER} ${flags} -x c++-header ${VELKO_PCH_MAIN} ${includes} -working-directory /
        -Xclang -fno-pch-timestamp -fpch-instantiate-templates -MD -MF ${pch}.d -MT ${pch} -o - > ${pch}
      DEPFILE ${pch}.d
      COMMENT "Precompiling the headers of ${name}"
      COMMAND_EXPAND_LISTS VERBATIM)
    add_custom_target(velko_pch_${name} DEPENDS ${pch})
  endif()
  add_dependencies(${target} velko_pch_${name})
  target_compile_options(${target} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include-pch ${pch}>")
  # the units' dependency files do not name it: velko_unity_setup makes them depend on it
  set_property(TARGET ${target} PROPERTY velko_pch_file ${pch})
  set_property(GLOBAL APPEND PROPERTY velko_pch_targets ${target})
endfunction()

# Replaces the sources of <target> by batch files, each including up to VELKO_UNITY_BATCH of
# the sources of one folder (or of one of the target's root folders and those below it). A source with
# compile settings of its own is compiled alone.
function(velko_unity_batches target sources)
  set(batch_dir ${PROJECT_BINARY_DIR}/unity/${target})
  # a type of an anonymous namespace is not one of a header's, whatever the compiler thinks
  # of a source included by the batch
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANG_AND_ID:CXX,GNU>:-Wno-subobject-linkage>)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  get_target_property(roots ${target} velko_unity_roots)
  if(NOT roots)
    set(roots "")
  endif()
  # the files of each folder, gathered in one pass over the sources
  set(groups "")
  foreach(source ${sources})
    get_source_file_property(own_settings ${source} TARGET_DIRECTORY ${target} COMPILE_DEFINITIONS)
    if(NOT own_settings)
      cmake_path(GET source PARENT_PATH parent)
      foreach(root ${roots})
        cmake_path(IS_PREFIX root "${parent}" below_root)
        if(below_root)
          set(parent ${root})
          break()
        endif()
      endforeach()
      cmake_path(RELATIVE_PATH parent BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE group)
      string(MAKE_C_IDENTIFIER "${group}" group)
      list(APPEND groups ${group})
      list(APPEND files_of_${group} ${source})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES groups)
  foreach(group ${groups})
    set(files ${files_of_${group}})
    if(NOT files)
      continue()
    endif()
    # even batches: 65 files make batches of 33 and 32, not 64 and one
    list(LENGTH files count)
    math(EXPR batches "(${count} + ${VELKO_UNITY_BATCH} - 1) / ${VELKO_UNITY_BATCH}")
    math(EXPR last "${batches} - 1")
    foreach(batch RANGE ${last})
      set(content "")
      set(index 0)
      foreach(file ${files})
        math(EXPR file_batch "${index} * ${batches} / ${count}")
        if(file_batch EQUAL batch)
          cmake_path(RELATIVE_PATH file BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE relative)
          string(APPEND content "#include \"${relative}\"\n")
        endif()
        math(EXPR index "${index} + 1")
      endforeach()
      # rewritten only when it changes, so that a new configure recompiles nothing
      set(batch_file ${batch_dir}/${group}_${batch}.cpp)
      file(CONFIGURE OUTPUT ${batch_file} CONTENT "${content}" @ONLY)
      target_sources(${target} PRIVATE ${batch_file})
    endforeach()
    set_source_files_properties(${files} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  endforeach()
endfunction()

# Called once every target is made: batches the sources of every registered target by folder
# and checks them. Generated sources (in the build tree) are compiled alone.
function(velko_unity_setup)
  get_property(targets GLOBAL PROPERTY velko_unity_targets)
  set(lists "")
  set(all_sources "")
  set(include_folders "")
  foreach(target ${targets})
    get_target_property(folders ${target} INCLUDE_DIRECTORIES)
    foreach(folder ${folders})
      cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${folder}" in_source)
      cmake_path(IS_PREFIX PROJECT_BINARY_DIR "${folder}" in_build)
      if(in_source AND NOT in_build AND NOT folder MATCHES "\\$<")
        list(APPEND include_folders ${folder})
      endif()
    endforeach()
    get_target_property(sources ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    set(own "")
    foreach(source ${sources})
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} OUTPUT_VARIABLE source)
      cmake_path(IS_PREFIX PROJECT_BINARY_DIR ${source} generated)
      if(source MATCHES "\\.cpp$" AND NOT generated)
        list(APPEND own ${source})
      endif()
    endforeach()
    list(SORT own)
    if(VELKO_UNITY)
      velko_unity_batches(${target} "${own}")
    endif()
    set(list_file ${PROJECT_BINARY_DIR}/unity/${target}.sources)
    file(CONFIGURE OUTPUT ${list_file} CONTENT "${own}" @ONLY)
    get_target_property(roots ${target} velko_unity_roots)
    if(roots)
      list(JOIN roots = roots)
      list(APPEND lists ${target}=${list_file}=${roots})
    else()
      list(APPEND lists ${target}=${list_file})
    endif()
    list(APPEND all_sources ${own})
  endforeach()
  # every unit of a target with a precompiled header of clang's, batch or not, waits for it
  get_property(pch_targets GLOBAL PROPERTY velko_pch_targets)
  foreach(target ${pch_targets})
    get_target_property(pch ${target} velko_pch_file)
    get_target_property(sources ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    list(TRANSFORM sources PREPEND ${dir}/ REGEX "^[^/]")
    set_property(SOURCE ${sources} TARGET_DIRECTORY ${target} APPEND PROPERTY OBJECT_DEPENDS ${pch})
  endforeach()
  if(NOT VELKO_SOURCE_CHECKS)
    return()
  endif()
  list(REMOVE_DUPLICATES include_folders)
  set(stamp ${PROJECT_BINARY_DIR}/unity/check.stamp)
  set(script ${PROJECT_SOURCE_DIR}/cmake/unity_check.mjs)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${NODE_EXECUTABLE} ${script} ${stamp} ${include_folders} -- ${lists}
    DEPENDS ${script} ${all_sources}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Checking that no two files of a folder clash in a unity batch"
    VERBATIM)
  add_custom_target(velko_unity_check DEPENDS ${stamp})
  foreach(target ${targets})
    add_dependencies(${target} velko_unity_check)
  endforeach()
endfunction()
