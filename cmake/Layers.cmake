# Layer helpers. A target sees a folder's headers only when it links that folder's library:
# each library publishes an include directory holding a single link named after its folder,
# so `#include "app/Foo.h"` resolves only for targets that link tessaro_app.

set(TESSARO_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/include)

# The test build links the project's libraries as shared objects: each of its ~160 test programs
# then carries only its own code instead of a statically linked copy of every layer with debug
# information and sanitizers (about 190 MB each). Release builds stay static.
if(TESSARO_SHARED_LIBS)
  set(TESSARO_LIB_TYPE SHARED)
else()
  set(TESSARO_LIB_TYPE STATIC)
endif()

function(_tessaro_publish_folder folder target)
  set(dir ${TESSARO_INCLUDE_ROOT}/${folder})
  file(MAKE_DIRECTORY ${dir})
  if(NOT EXISTS ${dir}/${folder})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${dir}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${dir})
endfunction()

function(_tessaro_sources out folder pattern_dir exclude_regex)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${pattern_dir}/*.cpp)
  set(kept "")
  foreach(s IN LISTS srcs)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${s})
    if(NOT rel MATCHES "${exclude_regex}")
      list(APPEND kept ${s})
    endif()
  endforeach()
  if(NOT kept)
    set(stub ${CMAKE_BINARY_DIR}/stubs/${folder}_${pattern_dir}_empty.cpp)
    string(REPLACE "/" "_" stub ${stub})
    set(stub ${CMAKE_BINARY_DIR}/stubs/${folder}_empty.cpp)
    if(NOT EXISTS ${stub})
      file(WRITE ${stub} "// placeholder: this library has no sources yet\n")
    endif()
    list(APPEND kept ${stub})
  endif()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

# Headless library of a subsystem folder: every .cpp below it except those under ui/.
function(tessaro_add_library folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  _tessaro_sources(srcs ${folder} ${folder} "(^|/)ui/")
  add_library(tessaro_${folder} ${TESSARO_LIB_TYPE} ${srcs})
  _tessaro_publish_folder(${folder} tessaro_${folder})
  target_link_libraries(tessaro_${folder} PUBLIC ${ARG_DEPS})
endfunction()

# wxWidgets library of a subsystem folder: every .cpp below <folder>/ui/ except ui/main/.
function(tessaro_add_ui_library folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  _tessaro_sources(srcs ${folder}_ui ${folder}/ui "^${folder}/ui/main/")
  add_library(tessaro_${folder}_ui ${TESSARO_LIB_TYPE} ${srcs})
  target_link_libraries(tessaro_${folder}_ui PUBLIC ${ARG_DEPS} tessaro_wx)
endfunction()
