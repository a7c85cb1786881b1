# Adds every sub-folder of `parent` that has a CMakeLists.txt.
function(veltra_add_folders parent)
  file(GLOB lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${parent}/*/CMakeLists.txt)
  foreach(list IN LISTS lists)
    cmake_path(GET list PARENT_PATH folder)
    add_subdirectory(${folder})
  endforeach()
endfunction()

add_custom_target(core_tests)

# veltra_module(<name> [LINKS <target>...] [TEST_LINKS <target>...])
#
# Makes the library <name> of the current folder's sources, and the program <name>_test of its
# *_test.cpp files. Files named *main.cpp are left to their own programs.
#
# A module's headers are reached as "<name>/x.h" through a folder that holds that module alone, so
# including a module that is not linked fails to compile.
function(veltra_module name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LINKS;TEST_LINKS")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp *.h)
  list(FILTER sources EXCLUDE REGEX "main\\.cpp$")
  set(tests ${sources})
  list(FILTER tests INCLUDE REGEX "_test\\.cpp$")
  list(FILTER sources EXCLUDE REGEX "_test\\.cpp$")

  if(CMAKE_HOST_WIN32) # Links need a privilege there.
    cmake_path(GET CMAKE_CURRENT_SOURCE_DIR PARENT_PATH includes)
  else()
    set(includes ${CMAKE_BINARY_DIR}/include/${name})
    file(MAKE_DIRECTORY ${includes})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${includes}/${name} SYMBOLIC)
  endif()

  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${includes})
  target_link_libraries(${name} PUBLIC ${arg_LINKS})

  if(tests)
    add_executable(${name}_test ${tests})
    target_link_libraries(${name}_test PRIVATE ${name} support GTest::gmock_main ${arg_TEST_LINKS})
    # Test bodies run once: optimising them would only lengthen the build.
    target_compile_options(${name}_test PRIVATE $<$<NOT:$<BOOL:${MSVC}>>:-O0>)
    set_target_properties(${name}_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/test-bin)
    add_test(NAME ${name} COMMAND ${name}_test --gtest_brief=1)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT TZ=Europe/Paris TIMEOUT 900)
    add_dependencies(core_tests ${name}_test)
  endif()
endfunction()
