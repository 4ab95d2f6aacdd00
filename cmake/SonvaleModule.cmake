# Our own modules: parts of a program built as a library of their own, which the program loads
# with dlopen only when it first needs them, so that it starts without the libraries they bring.
# They go in a folder of their own under the libraries' folder, as the platform places them, at
# the same place below the build's root as below the installation prefix.
set(SONVALE_MODULE_DIR ${CMAKE_INSTALL_LIBDIR}/sonvale)

function(sonvale_module target)
  add_library(${target} MODULE ${ARGN})
  set_target_properties(${target} PROPERTIES PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${SONVALE_MODULE_DIR})
  install(TARGETS ${target} LIBRARY DESTINATION ${SONVALE_MODULE_DIR})
endfunction()

# A program finds a module by its path from the program's own folder (LoadProgramModule): the
# user's sources get it as <variable>_INSTALLED and <variable>_BUILT, from the full paths of
# the folder the program is installed in and the one it is built in. The two differ where the
# program is not as deep below the build's root as below the prefix.
function(sonvale_module_paths user variable module installed_folder built_folder)
  set(file ${SONVALE_MODULE_DIR}/${module}${CMAKE_SHARED_MODULE_SUFFIX})
  file(RELATIVE_PATH installed ${installed_folder} ${CMAKE_INSTALL_PREFIX}/${file})
  file(RELATIVE_PATH built ${built_folder} ${CMAKE_BINARY_DIR}/${file})
  target_compile_definitions(${user} PRIVATE ${variable}_INSTALLED="${installed}" ${variable}_BUILT="${built}")
  add_dependencies(${user} ${module})
endfunction()
