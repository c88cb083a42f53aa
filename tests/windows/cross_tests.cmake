# The toy's windowless tests, cross-compiled for Windows against GoogleTest built from Debian's source
# (/usr/src/googletest), and the fixed trajectory; tests/windows/wine_tests.sh runs them under Wine.
set(VEXLORA_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source, built for the target")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory(${VEXLORA_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

set(_tests ${PROJECT_SOURCE_DIR}/tests)
set(_out ${CMAKE_BINARY_DIR}/tests)
add_executable(board_tests
  ${_tests}/board/random_test.cpp ${_tests}/board/velocities_test.cpp ${_tests}/board/solvability_test.cpp
  ${_tests}/board/deal_test.cpp ${_tests}/board/round_coord_test.cpp ${_tests}/board/goal_test.cpp)
target_link_libraries(board_tests PRIVATE vexlora_board vexlora_decimal gtest_main)
target_include_directories(board_tests PRIVATE ${PROJECT_SOURCE_DIR})
add_executable(soft_extended_tests ${_tests}/extended/soft_extended_test.cpp
               ${_tests}/extended/soft_extended_fixed_test.cpp ${_tests}/extended/decimal_to_extended_test.cpp)
target_link_libraries(soft_extended_tests PRIVATE vexlora_extended vexlora_decimal gtest_main)
target_include_directories(soft_extended_tests PRIVATE ${PROJECT_SOURCE_DIR})
add_executable(motion_tests
  ${_tests}/motion/step_motion_test.cpp ${_tests}/motion/motion_invariants_test.cpp
  ${_tests}/motion/windowless_run_test.cpp)
target_link_libraries(motion_tests PRIVATE vexlora_motion vexlora_decimal gtest_main)
target_include_directories(motion_tests PRIVATE ${PROJECT_SOURCE_DIR})
add_executable(trajectory_tests ${_tests}/motion/trajectory_test.cpp)
target_link_libraries(trajectory_tests PRIVATE vexlora_motion vexlora_decimal gtest_main)
target_include_directories(trajectory_tests PRIVATE ${PROJECT_SOURCE_DIR})
add_executable(speed_text_tests ${_tests}/app/speed_text_test.cpp ${CMAKE_CURRENT_LIST_DIR}/speed_text_locale_test.cpp)
target_link_libraries(speed_text_tests PRIVATE vexlora_speed_text gtest_main)
# The test's scratch locale is built with POSIX tools that Windows lacks; there that one test skips.
set_source_files_properties(${_tests}/app/speed_text_test.cpp PROPERTIES COMPILE_OPTIONS
                            "-include;${CMAKE_CURRENT_LIST_DIR}/posix_test_calls.h")
# The worker and its run control on the system's threads, through the C++ library built with mingw-w64; the
# main() that ends a test program at its first failure, so that a worker that never ends cannot hang it.
add_executable(worker_tests ${_tests}/worker/worker_test.cpp ${_tests}/worker/run_control_stress_test.cpp
               ${_tests}/test_main.cpp)
target_link_libraries(worker_tests PRIVATE vexlora_worker gtest)
target_include_directories(worker_tests PRIVATE ${PROJECT_SOURCE_DIR})
add_executable(trajectory ${CMAKE_CURRENT_LIST_DIR}/trajectory.cpp)
target_link_libraries(trajectory PRIVATE vexlora_motion vexlora_platform)
# Looks at the running program's window through the system.
add_executable(window_probe ${CMAKE_CURRENT_LIST_DIR}/window_probe.cpp)
# Draws the tile digits and a button label in the fonts the program asks for, as the system draws them.
add_executable(glyph_probe ${CMAKE_CURRENT_LIST_DIR}/glyph_probe.cpp)
# Not a test: the motion's steps per second, as bench/step_rate measures them on Linux.
add_executable(step_rate ${PROJECT_SOURCE_DIR}/bench/step_rate.cpp)
target_link_libraries(step_rate PRIVATE vexlora_motion)
set_target_properties(board_tests soft_extended_tests motion_tests trajectory_tests speed_text_tests worker_tests trajectory
                      window_probe glyph_probe step_rate PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${_out})
add_custom_target(windows_tests ALL DEPENDS board_tests soft_extended_tests motion_tests trajectory_tests speed_text_tests
                  worker_tests trajectory window_probe glyph_probe step_rate)
