# zandrel_test(NAME SOURCES... LIBS...): one GoogleTest program, one CTest
# test. Tests that build windows run on Qt's offscreen platform.
find_package(GTest REQUIRED)

function(zandrel_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()

# zandrel_tests_in_folder(LIBS...): one test program for each *_test.cpp of
# the calling folder, named after the folder and the file.
function(zandrel_tests_in_folder)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  file(GLOB support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_support.cpp
                                      ${CMAKE_CURRENT_SOURCE_DIR}/*_support.h)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  foreach(source ${sources})
    get_filename_component(name ${source} NAME_WE)
    zandrel_test(${folder}_${name} SOURCES ${source} ${support} LIBS ${ARG_LIBS} testsupport)
  endforeach()
endfunction()
