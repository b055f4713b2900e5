# Read by ctest: one entry per GoogleTest suite of a test program, so a run starts one process per
# suite instead of one per test (each start loads Qt, under the sanitizers too). An entry that fails
# names its failed tests in its output ("[  FAILED  ] Suite.Test"). The program is listed again
# only when it is newer than the last list.
#   zb_program: the test program; zb_list: the file of ctest entries kept beside it.

if(NOT EXISTS "${zb_program}")
  get_filename_component(zb_name "${zb_program}" NAME)
  add_test("${zb_name}_NOT_BUILT" "${zb_name}_NOT_BUILT")
  return()
endif()

if(NOT EXISTS "${zb_list}" OR "${zb_program}" IS_NEWER_THAN "${zb_list}")
  execute_process(COMMAND "${zb_program}" --gtest_list_tests
    OUTPUT_VARIABLE zb_out ERROR_VARIABLE zb_err RESULT_VARIABLE zb_rc)
  if(NOT zb_rc EQUAL 0)
    message(FATAL_ERROR "${zb_program} --gtest_list_tests failed (${zb_rc}):\n${zb_out}\n${zb_err}")
  endif()
  string(REPLACE ";" "\\;" zb_out "${zb_out}")
  string(REPLACE "\n" ";" zb_lines "${zb_out}")
  set(zb_text "")
  foreach(zb_line IN LISTS zb_lines)
    # A suite's line starts at the margin ("Suite." or "Prefix/Suite/0.  # TypeParam = ..."); its
    # tests follow indented.
    if(zb_line MATCHES "^([^ #]+)\\.")
      set(zb_suite "${CMAKE_MATCH_1}")
      string(APPEND zb_text
        "add_test([==[${zb_suite}]==] [==[${zb_program}]==] [==[--gtest_filter=${zb_suite}.*]==])\n"
        "set_tests_properties([==[${zb_suite}]==] PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)\n")
    endif()
  endforeach()
  file(WRITE "${zb_list}" "${zb_text}")
endif()
include("${zb_list}")
