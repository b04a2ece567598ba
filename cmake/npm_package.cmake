# Unpacks packages of the npm registry into the build tree (never into the source tree), one
# prefix per package: npm prunes what its prefix's manifest does not list, so a second install
# into a shared prefix would delete the first.
function(velko_npm_prefix spec out_var)
  string(REPLACE "/" "_" stamp_name "${spec}")
  set(${out_var} ${CMAKE_BINARY_DIR}/npm/${stamp_name} PARENT_SCOPE)
endfunction()

# velko_npm_packages(<name>@<version>...) unpacks those not unpacked yet, all at once: each npm
# run spends most of its second starting up and writing files, so a first configure waits for
# the slowest rather than for them all in turn.
function(velko_npm_packages)
  set(commands "")
  set(pending "")
  foreach(spec ${ARGN})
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
  if(NOT pending)
    return()
  endif()
  # The commands of one execute_process run side by side (as a pipeline; npm reads no input).
  execute_process(${commands} RESULTS_VARIABLE results OUTPUT_QUIET ERROR_VARIABLE err)
  foreach(spec result IN ZIP_LISTS pending results)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "npm install ${spec} failed: ${err}")
    endif()
    velko_npm_prefix(${spec} prefix)
    string(REGEX REPLACE ".*@" "" version "${spec}")
    file(WRITE ${prefix}/installed.stamp "${version}\n")
  endforeach()
endfunction()

# velko_npm_package(<name> <version> <out-var>) sets <out-var> to the unpacked package folder.
function(velko_npm_package name version out_var)
  velko_npm_packages(${name}@${version})
  velko_npm_prefix(${name}@${version} prefix)
  set(${out_var} ${prefix}/node_modules/${name} PARENT_SCOPE)
endfunction()
