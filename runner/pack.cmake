# The runner's packaging pieces, which both the runner and the packager link: the reader of an
# appended application archive, and the writer of packaged executables with their resources.
add_library(velko_runner_pack STATIC
  ${CMAKE_CURRENT_LIST_DIR}/appended_archive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/assemble_exe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exe_resources.cpp
  ${CMAKE_CURRENT_LIST_DIR}/icon_file.cpp)
target_include_directories(velko_runner_pack PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(velko_runner_pack PUBLIC velko_engine)

# Where the build's icon files are made (tools/exe-resources).
set(VELKO_ICON_FOLDER ${PROJECT_BINARY_DIR}/icons)

# velko_exe_resources(target VERSION A.B.C.D [ICON file.ico] STRINGS Name=Text...): once the
# program is linked, writes the icon (the runner's by default) as group 107 and the version
# block, with the texts in the string table "040004b0", into its file.
function(velko_exe_resources target)
  cmake_parse_arguments(PARSE_ARGV 1 res "" "VERSION;ICON" "STRINGS")
  if(NOT res_ICON)
    set(res_ICON ${VELKO_ICON_FOLDER}/velko.ico)
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND exe-resources $<TARGET_FILE:${target}> --icon ${res_ICON} --file-version ${res_VERSION} ${res_STRINGS}
    VERBATIM)
  add_dependencies(${target} exe-resources velko_icons)
endfunction()
