# Run by ctest before the tests (a TEST_INCLUDE_FILES entry): lists the tests
# of one GoogleTest binary and adds one ctest entry per test suite, running the
# suite's tests in one process. Starting a process costs more than most tests
# take (the sanitizers' set-up of a binary holding the whole library), so a
# process per suite keeps the run short; every test still gets its own HOME
# from the test main.
#
# Set by the including file: _binary, _workdir, _timeout, _env, _own_display
# (the path of tests/support/own-display.sh for binaries whose tests drive
# windows, else empty), _env_mod.

if(NOT EXISTS "${_binary}")
    add_test("${_name}_NOT_BUILT" "${_binary}")
    return()
endif()

execute_process(
    COMMAND "${_binary}" --gtest_list_tests
    WORKING_DIRECTORY "${_workdir}"
    OUTPUT_VARIABLE _listing
    ERROR_VARIABLE _errors
    RESULT_VARIABLE _result
    TIMEOUT 120)

if(NOT _result EQUAL 0)
    # Listing failed: an entry that runs the listing again, so the failure shows.
    add_test("${_name}_LIST_FAILED" "${_binary}" --gtest_list_tests)
    set_tests_properties("${_name}_LIST_FAILED" PROPERTIES WORKING_DIRECTORY "${_workdir}")
    return()
endif()

string(REPLACE ";" "\\;" _listing "${_listing}")
string(REPLACE "\n" ";" _lines "${_listing}")
foreach(_line IN LISTS _lines)
    # Suite lines start in the first column and end with a dot (a typed suite
    # adds a comment); test lines are indented.
    if(_line MATCHES "^([^ #][^ ]*)\\.")
        set(_suite "${CMAKE_MATCH_1}")
        # Suites of one name live in several binaries: the entry carries the binary's folder.
        string(REGEX REPLACE "^test_" "" _folder "${_name}")
        set(_entry "${_folder}:${_suite}")
        if(_own_display OR _suite MATCHES "^Xdotool")
            # Suites that type, click or move the real pointer get a display
            # of their own: on a shared one, their windows would take each
            # other's keyboard focus and cover each other's pointer.
            add_test("${_entry}" sh "${_own_display_script}" "${_binary}" "--gtest_filter=${_suite}.*")
        else()
            add_test("${_entry}" "${_binary}" "--gtest_filter=${_suite}.*")
        endif()
        set(_props WORKING_DIRECTORY "${_workdir}" TIMEOUT "${_timeout}" ENVIRONMENT "${_env}")
        if(_suite MATCHES "^Xdotool")
            # Its drags go through the X server in real time: under a full
            # machine the framework can miss a release between two motions.
            list(APPEND _props RUN_SERIAL TRUE)
        endif()
        if(_env_mod)
            list(APPEND _props ENVIRONMENT_MODIFICATION "${_env_mod}")
        endif()
        set_tests_properties("${_entry}" PROPERTIES ${_props})
    endif()
endforeach()
