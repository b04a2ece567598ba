# The runner's packaging pieces, which both the runner and the packager link: the reader of an
# appended application archive, and the writer of packaged executables.
add_library(velko_runner_pack STATIC
  ${CMAKE_CURRENT_LIST_DIR}/appended_archive.cpp)
target_include_directories(velko_runner_pack PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(velko_runner_pack PUBLIC velko_engine)
