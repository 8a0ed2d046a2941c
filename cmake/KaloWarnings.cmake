# kalo_add_layer(NAME SOURCES ... [QT_MOC]): a layer's static library. Everything it defines
# stays hidden in the module unless marked for export; the source root is the include root.
function(kalo_add_layer name)
  cmake_parse_arguments(L "QT_MOC" "" "SOURCES" ${ARGN})
  add_library(${name} STATIC ${L_SOURCES})
  kalo_set_warnings(${name})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  if(L_QT_MOC)
    # The compiler predefines CMake hands to moc are those of C++17, under which moc cannot read
    # the C++20 standard headers; moc needs none of them.
    set_target_properties(${name} PROPERTIES AUTOMOC ON AUTOMOC_COMPILER_PREDEFINES OFF)
  endif()
endfunction()

function(kalo_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wconversion -Wsign-conversion -Wnull-dereference
    -Wimplicit-fallthrough)
endfunction()

# The sanitizer builds instrument every target of the tree, set here once for all of them.
if(KALO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# The fuzz build instruments everything for libFuzzer and checks it with the same sanitizers;
# the fuzz targets add the libFuzzer driver at link time. Executables carry the static
# sanitizer runtime; shared objects link the shared one so that --no-undefined holds (no fuzz
# target loads them).
if(KALO_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  string(APPEND CMAKE_SHARED_LINKER_FLAGS " -shared-libsan")
  string(APPEND CMAKE_MODULE_LINKER_FLAGS " -shared-libsan")
endif()
