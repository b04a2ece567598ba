# Unpacks a package of the npm registry into the build tree (never into the source tree).
# velko_npm_package(<name> <version> <out-var>) sets <out-var> to the unpacked package folder.
function(velko_npm_package name version out_var)
  set(prefix ${CMAKE_BINARY_DIR}/npm)
  set(dir ${prefix}/node_modules/${name})
  string(REPLACE "/" "_" stamp_name "${name}@${version}")
  set(stamp ${prefix}/stamps/${stamp_name}.stamp)
  if(NOT EXISTS ${stamp})
    file(MAKE_DIRECTORY ${prefix}/stamps)
    message(STATUS "npm: unpacking ${name}@${version}")
    execute_process(
      COMMAND npm install --no-save --no-audit --no-fund --ignore-scripts --prefix ${prefix} ${name}@${version}
      RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "npm install ${name}@${version} failed: ${err}")
    endif()
    file(WRITE ${stamp} "${version}\n")
  endif()
  set(${out_var} ${dir} PARENT_SCOPE)
endfunction()
