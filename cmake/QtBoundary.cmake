# Fails when a window's source (app/, dialogs/) includes a Qt header, or when a platform header
# such a source includes, itself or through other platform headers, names a Qt type: Qt stays
# inside the platform's sources. Fails too when the media layer (platform/mci) includes the
# widgets' (platform/vcl): it reaches the event loop only as the run time hands it over, so the
# GStreamer module that it loads needs nothing of the program.
#   cmake -DSOURCE_DIR=<project> -DSTAMP=<file> -P QtBoundary.cmake
cmake_minimum_required(VERSION 3.25)
set(qt_include "#[ \t]*include[ \t]*[<\"](Q[A-Za-z]+|Qt[A-Za-z]*/[^>\"]*|q[a-z_]+\\.h)[>\"]")
set(qt_name "(^|[^A-Za-z0-9_])(Q[A-Z][A-Za-z0-9_]*|Qt::)")

file(GLOB_RECURSE windows ${SOURCE_DIR}/app/*.h ${SOURCE_DIR}/app/*.cpp
                          ${SOURCE_DIR}/dialogs/*.h ${SOURCE_DIR}/dialogs/*.cpp)
set(failures "")
# Adds a failure for each line of the files that matches the pattern, named from the source
# folder and followed by the note.
function(fail_on_lines pattern note)
  foreach(file IN LISTS ARGN)
    file(STRINGS ${file} lines REGEX "${pattern}")
    file(RELATIVE_PATH name ${SOURCE_DIR} ${file})
    foreach(line IN LISTS lines)
      string(APPEND failures "  ${name}${note}: ${line}\n")
    endforeach()
  endforeach()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

fail_on_lines("${qt_include}" "" ${windows})
set(pending ${windows})

# The platform headers the windows reach, followed through the headers' own includes.
set(seen "")
while(pending)
  list(POP_FRONT pending file)
  file(STRINGS ${file} includes REGEX "#[ \t]*include[ \t]*\"platform/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE ".*\"(platform/[^\"]+)\".*" "\\1" header "${line}")
    if(NOT header IN_LIST seen AND EXISTS ${SOURCE_DIR}/${header})
      list(APPEND seen ${header})
      list(APPEND pending ${SOURCE_DIR}/${header})
    endif()
  endforeach()
endwhile()
foreach(header IN LISTS seen)
  file(STRINGS ${SOURCE_DIR}/${header} lines)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "//.*" "" code "${line}")
    if(code MATCHES "${qt_name}" OR code MATCHES "${qt_include}")
      string(APPEND failures "  ${header} (included by the windows): ${line}\n")
    endif()
  endforeach()
endforeach()

file(GLOB_RECURSE media ${SOURCE_DIR}/platform/mci/*.h ${SOURCE_DIR}/platform/mci/*.cpp)
fail_on_lines("#[ \t]*include[ \t]*\"platform/vcl/" " (the media layer)" ${media})

# Each failure is a line of its own, named from the source folder: CMake wraps the text of a
# message, but not the lines that start with a space.
if(failures)
  message(FATAL_ERROR "Qt is reached from outside the platform, or the widgets from the media layer:\n${failures}")
endif()
file(TOUCH ${STAMP})
