# How the suite's libraries, programs, tests and benchmarks are declared.
#
# Every library gets an include tree of its own in the build folder,
# ${PROJECT_BINARY_DIR}/include/<target>/<folder> -> the source folder, as its
# public include directory. A file reaches another folder's headers (with the
# usual "folder/path/header.h" include lines) only when its target links the
# library of that folder, so the build refuses an include of an undeclared
# layer.

set(MRL_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
if(MRL_WERROR)
  list(APPEND MRL_WARNINGS -Werror)
endif()

# Gives `target` the include tree that exposes the calling source folder.
function(mrl_expose_folder target scope)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(tree ${PROJECT_BINARY_DIR}/include/${target})
  get_filename_component(parent ${tree}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${tree}/${folder} SYMBOLIC)
  target_include_directories(${target} ${scope} ${tree})
endfunction()

# mrl_library(name [HEADER_ONLY] [COMPACT] [SOURCES file...] [PUBLIC dep...] [PRIVATE dep...])
# A static library of the calling folder: the .cpp files named by SOURCES, or
# every .cpp file of the folder but main.cpp. PUBLIC lists the libraries its
# headers include, PRIVATE those only its .cpp files need. HEADER_ONLY (or a
# folder without .cpp files) makes an INTERFACE library; its deps are PUBLIC.
# COMPACT compiles it for size in every build but Debug: code that runs once
# per key or per screen (menus, dialogs, the terminal, the printer ports),
# whose size the menu pays in memory at start-up (the pages of code it runs
# come in whole blocks) and whose speed nobody waits for.
function(mrl_library name)
  cmake_parse_arguments(ARG "HEADER_ONLY;COMPACT" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "mrl_library(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(ARG_HEADER_ONLY)
    set(sources)
  elseif(ARG_SOURCES)
    set(sources ${ARG_SOURCES})
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    mrl_expose_folder(${name} PUBLIC)
    target_compile_options(${name} PRIVATE ${MRL_WARNINGS})
    if(ARG_COMPACT)
      target_compile_options(${name} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-Os>)
    endif()
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  else()
    if(ARG_PRIVATE)
      message(FATAL_ERROR "mrl_library(${name}): a header-only library has no PRIVATE dependencies")
    endif()
    add_library(${name} INTERFACE)
    mrl_expose_folder(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC})
  endif()
endfunction()

# mrl_program(name [SOURCES file...] DEPS dep...)
# A program of the calling folder (main.cpp unless SOURCES says otherwise),
# written into the program directory ${MRL_BIN_DIR}. The folder's own headers
# are reachable; so are those of the libraries in DEPS.
function(mrl_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "mrl_program(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT ARG_SOURCES)
    set(ARG_SOURCES main.cpp)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  mrl_expose_folder(${name} PRIVATE)
  target_compile_options(${name} PRIVATE ${MRL_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  if(MRL_FUNCTION_SECTIONS)
    target_link_options(${name} PRIVATE LINKER:--gc-sections)
  endif()
endfunction()

# mrl_test_library(name [SOURCES file...] [PUBLIC dep...] [PRIVATE dep...])
# Helpers that test programs share (fixtures, fakes): a library of the calling
# test folder, as mrl_library makes it. Declared only when tests are built.
function(mrl_test_library name)
  mrl_library(${name} ${ARGN})
endfunction()

# mrl_tests(name [DEPS dep...])
# A GoogleTest program of every .cpp file in the calling folder, run through
# CTest. The folder's own headers are reachable; so are those of the libraries
# in DEPS. It knows where the build put the programs (MRL_BIN_DIR), the build
# folder and the source folder, and runs with TERMINFO=${MRL_TEST_TERMINFO}.
function(mrl_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "mrl_tests(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  mrl_expose_folder(${name} PRIVATE)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  target_compile_options(${name} PRIVATE ${MRL_WARNINGS})
  target_compile_definitions(${name} PRIVATE MRL_BIN_DIR="${MRL_BIN_DIR}" MRL_BUILD_DIR="${PROJECT_BINARY_DIR}"
                                             MRL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "MRL_BIN_DIR=${MRL_BIN_DIR}"
                                  ENVIRONMENT_MODIFICATION "TERMINFO=set:${MRL_TEST_TERMINFO}")
endfunction()

# mrl_benchmark(name SOURCES file... DEPS dep...)
# A Google Benchmark program of the calling folder, written into
# ${PROJECT_BINARY_DIR}/bench. Declared only with MRL_BENCHMARKS on.
function(mrl_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "mrl_benchmark(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  mrl_expose_folder(${name} PRIVATE)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
  target_compile_options(${name} PRIVATE ${MRL_WARNINGS})
  target_compile_definitions(${name} PRIVATE MRL_BIN_DIR="${MRL_BIN_DIR}")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()
