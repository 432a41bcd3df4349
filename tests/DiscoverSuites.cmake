# Run after a test program is linked (cmake -P): lists its tests and writes one ctest test per test suite,
# which runs the suite's tests in one process with --gtest_filter. A sanitizer build spends about a quarter
# of a second starting and ending each process, more than most of the tests themselves take, so a process
# per test case cost minutes of CI; a failing suite's output still names the failing test.
#   -D TEST_EXECUTABLE=... -D TEST_WORKING_DIR=... -D TEST_ENVIRONMENT=... -D TEST_TIMEOUT=... -D CTEST_FILE=...
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
                WORKING_DIRECTORY "${TEST_WORKING_DIR}"
                OUTPUT_VARIABLE listing
                ERROR_VARIABLE errors
                RESULT_VARIABLE result
                TIMEOUT 60)
if(NOT result EQUAL 0)
  file(REMOVE "${CTEST_FILE}")
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}\n${errors}")
endif()

# A suite's line starts in the first column and ends its name with a dot ("Suite.", "Prefix/Suite.",
# "Typed/0.  # TypeParam = ..."); the test lines under it are indented.
string(REGEX MATCHALL "(^|\n)[^ \n#][^ \n]*\\." suiteLines "${listing}")
set(script "")
set(seen "")
foreach(line IN LISTS suiteLines)
  string(STRIP "${line}" suite)
  string(REGEX REPLACE "\\.$" "" suite "${suite}")
  if(suite IN_LIST seen)
    continue()
  endif()
  list(APPEND seen "${suite}")
  string(APPEND script
    "add_test([==[${suite}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==]"
    " TIMEOUT ${TEST_TIMEOUT} ENVIRONMENT [==[${TEST_ENVIRONMENT}]==])\n")
endforeach()
if(NOT seen)
  message(FATAL_ERROR "${TEST_EXECUTABLE} lists no test")
endif()
file(WRITE "${CTEST_FILE}" "${script}")
