# The whole program under the sanitizers, driven on a desktop of its own. Only
# in a sanitizer build with the Qt layer; scripts/lib/sanitized-program.sh
# runs it, ctest does not: it needs a minute and the two cores to itself.
if(DIALVANE_SANITIZE)
  add_executable(sanitized_program_test
    test_main.cpp
    desktop.cpp
    program_runner.cpp
    sanitized_program_test.cpp
    x11_probe.cpp)
  target_include_directories(sanitized_program_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/..)
  target_link_libraries(sanitized_program_test PRIVATE
    dialvane_core Qt6::Widgets GTest::gtest PkgConfig::XCB_SHAPE)
  target_compile_definitions(sanitized_program_test PRIVATE
    DIALVANE_PROGRAM="$<TARGET_FILE:dialvane>"
    DIALVANE_LSAN_SUPPRESSIONS="${CMAKE_CURRENT_SOURCE_DIR}/lsan.supp")
  add_dependencies(sanitized_program_test dialvane bootlace)
endif()
