# Helpers shared by the folders' CMakeLists.

# The headers that nearly every file of the window layers parses: the Windows
# API and the framework over it take most of such a file's compile time, so
# they are compiled once (in the framework's target) and reused by every
# library that draws, and once more for the test programs (with GoogleTest).
set(CLASTOR_WINDOWS_HEADERS <windows.h> <commctrl.h> "${CMAKE_SOURCE_DIR}/framework/AfxWin.h"
    <algorithm> <cmath> <cstring> <functional> <memory> <string> <vector>)

# clastor_library(name [WITHOUT_WINDOWS] DEPS lib...) builds every .cpp of the
# calling folder into a static library; the project root is the include root
# ("geometry/Vector2D.h"). A folder whose code does not use the Windows API
# says WITHOUT_WINDOWS, and parses no Windows headers it does not include.
function(clastor_library name)
  cmake_parse_arguments(ARG "WITHOUT_WINDOWS" "" "DEPS;SYSLIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.c")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}" "${CLASTOR_THIRD_PARTY}/include")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} ${ARG_SYSLIBS})
    if(name STREQUAL "framework")
      target_precompile_headers(framework PRIVATE ${CLASTOR_WINDOWS_HEADERS})
    elseif(NOT ARG_WITHOUT_WINDOWS)
      target_precompile_headers(${name} REUSE_FROM framework)
    endif()
  else()
    # A folder with headers only so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}" "${CLASTOR_THIRD_PARTY}/include")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS} ${ARG_SYSLIBS})
  endif()
endfunction()

# clastor_folder_test(name LIBS ...) builds every .cpp of the calling tests folder
# into one test program.
function(clastor_folder_test name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(sources)
    clastor_test(${name} SOURCES ${sources} LIBS ${ARG_LIBS})
  endif()
endfunction()

# The Windows libraries the window layers call.
set(CLASTOR_WIN32_LIBS comctl32 comdlg32 gdi32 user32 kernel32 advapi32 shell32 ole32 oleaut32
    uuid msimg32 winspool version wininet)

# How every test file is compiled: the tests' own code at -O1 (what they
# exercise is the libraries', built as the program ships them), with the
# Windows, framework and GoogleTest headers precompiled once for all of them.
function(clastor_test_compile name)
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}" "${CLASTOR_THIRD_PARTY}/include" "${CMAKE_SOURCE_DIR}/tests")
  target_compile_definitions(${name} PRIVATE CLASTOR_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data")
  target_compile_options(${name} PRIVATE -O1)
endfunction()

# clastor_test_program(name SOURCES ... LIBS ...) builds one GoogleTest
# program, with the listener that tells which test was running
# (clastor_test_support, tests/CMakeLists.txt).
function(clastor_test_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} $<TARGET_OBJECTS:clastor_test_support>)
  clastor_test_compile(${name})
  target_precompile_headers(${name} REUSE_FROM clastor_test_support)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS}
    "${CLASTOR_THIRD_PARTY}/lib/libgtest_main.a" "${CLASTOR_THIRD_PARTY}/lib/libgtest.a")
endfunction()

# The command ctest runs a test program with: under Wine, passed only when
# the program ran to its end, and in CI only when no test skipped itself
# (tests/support/run_test_program.sh). Brief output keeps the log of a
# program with hundreds of tests short; the script names the test that was
# running when a program stopped part-way.
set(CLASTOR_RUN_TEST_PROGRAM bash "${CMAKE_SOURCE_DIR}/tests/support/run_test_program.sh"
    ${CMAKE_CROSSCOMPILING_EMULATOR})

# clastor_test(name SOURCES ... LIBS ...) builds one GoogleTest program and
# registers it as one ctest test.
function(clastor_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  clastor_test_program(${name} SOURCES ${ARG_SOURCES} LIBS ${ARG_LIBS})
  add_test(NAME ${name} COMMAND ${CLASTOR_RUN_TEST_PROGRAM} "$<TARGET_FILE:${name}>" --gtest_brief=1)
  # Each test program runs on an X display and in a Wine prefix of its own
  # (run_test_program.sh), so programs run side by side; those that share
  # something else say so with a RESOURCE_LOCK of their own.
  # A program that crashes under Wine can still end with exit code 0 (the
  # debugger prints its backtrace and the process goes quietly), and every
  # test after the crash never runs: Wine's crash lines fail the test as well
  # as a non-zero exit code does.
  set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
                                          FAIL_REGULAR_EXPRESSION "Unhandled exception|Unhandled page fault")
endfunction()

# clastor_test_prints(test) marks a test program that prints to the session's
# PDF printer: the printer's folder is one for all, and a program takes the
# first new file there for its own, so they print one at a time.
function(clastor_test_prints test)
  set_property(TEST ${test} APPEND PROPERTY RESOURCE_LOCK clastor_printer)
endfunction()

# clastor_test_writes(test file...) names the files (or patterns) a test
# program leaves for the checks that read them afterwards. They are removed
# before the program starts, so that a check reads only what this run wrote,
# never a file an earlier run left.
function(clastor_test_writes test)
  list(JOIN ARGN "|" files)
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "CLASTOR_TEST_WRITES=${files}")
endfunction()
