# Test executables: one per test folder, from its *_test.cpp files.
#   cantalo_test_dir(NAME name LABEL unit|widget|device LINKS lib... [WIDGET]
#                    [PLATFORM qpa-platform-with-options] [PREFIX test-prefix])
# WIDGET tests get a main that creates a QApplication on the offscreen platform.
include(GoogleTest)

function(cantalo_test_dir)
  cmake_parse_arguments(ARG "WIDGET" "NAME;LABEL;PLATFORM;PREFIX" "LINKS" ${ARGN})
  if(NOT ARG_PLATFORM)
    set(ARG_PLATFORM offscreen)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  add_executable(${ARG_NAME} ${sources})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LINKS} cantalo_testkit GTest::gmock)
  target_include_directories(${ARG_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  if(ARG_WIDGET)
    target_link_libraries(${ARG_NAME} PRIVATE cantalo_widget_test_main Qt6::Widgets)
    set_target_properties(${ARG_NAME} PROPERTIES AUTOMOC ON)
  else()
    target_link_libraries(${ARG_NAME} PRIVATE GTest::gtest_main)
  endif()
  target_compile_definitions(${ARG_NAME} PRIVATE
    CANTALO_CORPUS_DIR="${CANTALO_CORPUS_DIR}"
    CANTALO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  cantalo_warnings(${ARG_NAME})
  gtest_discover_tests(${ARG_NAME}
    DISCOVERY_MODE PRE_TEST
    TEST_PREFIX "${ARG_PREFIX}"
    PROPERTIES LABELS ${ARG_LABEL}
               ENVIRONMENT "QT_QPA_PLATFORM=${ARG_PLATFORM}")
endfunction()
