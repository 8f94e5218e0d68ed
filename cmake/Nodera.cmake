# Build settings shared by every target of the project.

if(WIN32)
  # Fully static: a module imports nothing but Windows' own DLLs (plain -static-libgcc
  # still pulls in libwinpthread-1.dll).
  # SSE2 arithmetic: single and double results are what the source says, not x87's
  # extended precision, and never fused.
  add_compile_options(-Wall -Wextra -Wno-unused-parameter -msse2 -mfpmath=sse -ffp-contract=off)
  add_link_options(-static -static-libgcc -static-libstdc++)
  add_compile_definitions(UNICODE _UNICODE NOMINMAX _WIN32_WINNT=0x0601)
  set(NODERA_OBJDUMP i686-w64-mingw32-objdump)
  # Test programs are Windows executables; CTest runs them under Wine.
  set(CMAKE_CROSSCOMPILING_EMULATOR
      "${PROJECT_SOURCE_DIR}/scripts/wine-run.sh;--prefix;${PROJECT_BINARY_DIR}/wine-prefix")
else()
  add_compile_options(-Wall -Wextra -Wno-unused-parameter -ffp-contract=off)
  if(NODERA_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
  endif()
endif()

# nodera_add_fex(Name SOURCES ... DEF file.def [RC file.rc] LIBS ...)
# A module is a DLL named Name.fex whose export table comes from its .def file alone.
function(nodera_add_fex name)
  cmake_parse_arguments(F "" "DEF" "SOURCES;LIBS" ${ARGN})
  add_library(${name} SHARED ${F_SOURCES} ${F_DEF})
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".fex" OUTPUT_NAME ${name}
                        RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/modules"
                        LIBRARY_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/modules")
  target_link_libraries(${name} PRIVATE ${F_LIBS})
endfunction()

# nodera_add_test(name SOURCES ... LIBS ... [DESKTOP]): a GoogleTest program registered with
# CTest; DESKTOP for programs that open windows.
function(nodera_add_test name)
  cmake_parse_arguments(T "DESKTOP" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/tests")
  # Both configurations build the portable tests; the suffix tells the two runs apart.
  if(WIN32)
    set(test_name ${name}.win32)
  else()
    set(test_name ${name}.native)
  endif()
  add_test(NAME ${test_name} COMMAND ${name} WORKING_DIRECTORY "${PROJECT_BINARY_DIR}/tests")
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${test_name} PROPERTIES TIMEOUT ${T_TIMEOUT}
                       ENVIRONMENT "NODERA_SOURCE_DIR=${PROJECT_SOURCE_DIR};NODERA_BINARY_DIR=${PROJECT_BINARY_DIR}")
  # Programs that open windows share one Wine desktop: activation and focus moving to
  # another program's window would change what they test, so they take turns.
  if(T_DESKTOP)
    set_tests_properties(${test_name} PROPERTIES RESOURCE_LOCK wine-desktop)
  endif()
endfunction()
