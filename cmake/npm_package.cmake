# Unpacks packages of the npm registry into the build tree (never into the source tree), one
# prefix per package: npm prunes what its prefix's manifest does not list, so a second install
# into a shared prefix would delete the first.
function(velko_npm_prefix spec out_var)
  string(REPLACE "/" "_" stamp_name "${spec}")
  set(${out_var} ${CMAKE_BINARY_DIR}/npm/${stamp_name} PARENT_SCOPE)
endfunction()

# velko_npm_packages(<name>@<version>... [FILES_ONLY <name>@<version>...]) unpacks those not
# unpacked yet, all at once: each npm run spends most of its second starting up and writing files,
# so a first configure waits for the slowest rather than for them all in turn. The packages after
# FILES_ONLY are ones of which the build reads only their own files: one npm run fetches their
# tarballs and they are unpacked here, without installing their dependencies (npm writes the
# files of an install one by one, three seconds for qjsc and its hundred dependencies).
function(velko_npm_packages)
  cmake_parse_arguments(PARSE_ARGV 0 npm "" "" "FILES_ONLY")
  set(commands "")
  set(pending "")
  foreach(spec ${npm_UNPARSED_ARGUMENTS})
    velko_npm_prefix(${spec} prefix)
    if(NOT EXISTS ${prefix}/installed.stamp)
      file(MAKE_DIRECTORY ${prefix})
      message(STATUS "npm: unpacking ${spec}")
      # The version is exact, so what npm's cache holds of it is what the registry would send:
      # it is taken without asking the registry again (half of an unpacking's time).
      list(APPEND commands COMMAND npm install --no-save --no-audit --no-fund --ignore-scripts --prefer-offline
        --prefix ${prefix} ${spec})
      list(APPEND pending ${spec})
    endif()
  endforeach()
  set(tarballs ${CMAKE_BINARY_DIR}/npm/tarballs)
  set(packed "")
  foreach(spec ${npm_FILES_ONLY})
    velko_npm_prefix(${spec} prefix)
    if(NOT EXISTS ${prefix}/installed.stamp)
      message(STATUS "npm: unpacking ${spec} (its own files)")
      list(APPEND packed ${spec})
    endif()
  endforeach()
  if(packed)
    file(REMOVE_RECURSE ${tarballs})
    file(MAKE_DIRECTORY ${tarballs})
    list(APPEND commands COMMAND npm pack --ignore-scripts --prefer-offline --pack-destination ${tarballs} ${packed})
    list(APPEND pending npm-pack)
  endif()
  if(NOT pending)
    return()
  endif()
  # The commands of one execute_process run side by side (as a pipeline; npm reads no input).
  execute_process(${commands} RESULTS_VARIABLE results OUTPUT_QUIET ERROR_VARIABLE err)
  foreach(spec result IN ZIP_LISTS pending results)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "npm: ${spec} failed: ${err}")
    endif()
  endforeach()
  list(REMOVE_ITEM pending npm-pack)
  foreach(spec ${packed})
    # npm names a tarball by the package's name without "@" and with "-" for "/"
    string(REGEX MATCH "^(.+)@([^@]+)$" _ "${spec}")
    set(name ${CMAKE_MATCH_1})
    string(REGEX REPLACE "^@" "" tarball "${name}-${CMAKE_MATCH_2}.tgz")
    string(REPLACE "/" "-" tarball "${tarball}")
    velko_npm_prefix(${spec} prefix)
    file(REMOVE_RECURSE ${prefix})
    file(ARCHIVE_EXTRACT INPUT ${tarballs}/${tarball} DESTINATION ${prefix}/unpacked)
    cmake_path(GET name PARENT_PATH scope)
    file(MAKE_DIRECTORY ${prefix}/node_modules/${scope})
    file(RENAME ${prefix}/unpacked/package ${prefix}/node_modules/${name})
    file(REMOVE_RECURSE ${prefix}/unpacked)
    list(APPEND pending ${spec})
  endforeach()
  file(REMOVE_RECURSE ${tarballs})
  foreach(spec ${pending})
    velko_npm_prefix(${spec} prefix)
    string(REGEX REPLACE ".*@" "" version "${spec}")
    file(WRITE ${prefix}/installed.stamp "${version}\n")
  endforeach()
endfunction()

# velko_npm_package_folder(<name> <version> <out-var>) sets <out-var> to the folder the package
# is unpacked into, without unpacking it.
function(velko_npm_package_folder name version out_var)
  velko_npm_prefix(${name}@${version} prefix)
  set(${out_var} ${prefix}/node_modules/${name} PARENT_SCOPE)
endfunction()

# velko_npm_package(<name> <version> <out-var>) sets <out-var> to the unpacked package folder.
function(velko_npm_package name version out_var)
  velko_npm_packages(${name}@${version})
  velko_npm_package_folder(${name} ${version} folder)
  set(${out_var} ${folder} PARENT_SCOPE)
endfunction()
