find_package(GTest REQUIRED)

# A test that hangs fails after this many seconds instead of holding up the whole run; the
# slowest test takes well under a minute on an idle machine.
set(KALO_TEST_TIMEOUT 600 CACHE STRING "Seconds after which a test is stopped and fails")

# In the sanitizer build, the leak checker of a test and of every program it starts skips what
# tests/lsan-suppressions.txt names: memory that system libraries keep for the whole process.
function(kalo_sanitizer_environment name)
  if(KALO_SANITIZE)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
      "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan-suppressions.txt:print_suppressions=0")
  endif()
endfunction()

# kalo_add_test(NAME LABEL label SOURCES ... LIBS ...)
# One GoogleTest executable, registered with CTest under the given label
# (unit, gui, browser, server, odbc), linked to the layers it tests (LIBS) and nothing above
# them; tests that reach the module only as the host does link none of its layers.
function(kalo_add_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  kalo_set_warnings(${name})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock ${T_LIBS})
  target_compile_definitions(${name} PRIVATE KALO_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KALO_BINARY_DIR="${CMAKE_BINARY_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS ${T_LABEL} TIMEOUT ${KALO_TEST_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KALO_MODULE=$<TARGET_FILE:KaloCalendar>;KALO_HOST=$<TARGET_FILE:kalo-host>")
  kalo_sanitizer_environment(${name})
endfunction()

# kalo_add_script_test(NAME LABEL label COMMAND ...)
# A test run by another program (node, php, a shell script), registered the same way.
function(kalo_add_script_test name)
  cmake_parse_arguments(T "" "LABEL" "COMMAND" ${ARGN})
  add_test(NAME ${name} COMMAND ${T_COMMAND})
  set_tests_properties(${name} PROPERTIES LABELS ${T_LABEL} TIMEOUT ${KALO_TEST_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KALO_MODULE=$<TARGET_FILE:KaloCalendar>;KALO_HOST=$<TARGET_FILE:kalo-host>;KALO_SOURCE_DIR=${CMAKE_SOURCE_DIR};KALO_BINARY_DIR=${CMAKE_BINARY_DIR}")
  kalo_sanitizer_environment(${name})
endfunction()

# kalo_add_gui_test(NAME [LABEL label] SOURCES ... LIBS ...)
# A test that runs in a widget application on the offscreen platform (tests/support/gui-test-main.cpp),
# labelled gui unless another label is given.
function(kalo_add_gui_test name)
  cmake_parse_arguments(G "" "LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT G_LABEL)
    set(G_LABEL gui)
  endif()
  kalo_add_test(${name} LABEL ${G_LABEL} SOURCES ${G_SOURCES} LIBS kalo_gui_test_main ${G_LIBS})
endfunction()

# The tests' generated fonts (tests/support/make-test-fonts.py).
set(KALO_TEST_FONTS ${CMAKE_BINARY_DIR}/tests/fonts)

# kalo_use_test_fonts(TEST...)
# Tests (made by kalo_add_test, so each is also a target) that see the test fonts beside the
# machine's own, through the fontconfig configuration FONTCONFIG_FILE names: every fontconfig
# lookup of the test, and of the kalo-host it runs.
function(kalo_use_test_fonts)
  foreach(test IN LISTS ARGN)
    add_dependencies(${test} kalo_test_fonts)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT FONTCONFIG_FILE=${KALO_TEST_FONTS}/fonts.conf)
  endforeach()
endfunction()
