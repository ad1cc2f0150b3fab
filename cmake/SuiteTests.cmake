# Run by ctest before the tests (a TEST_INCLUDE_FILES entry): lists the tests
# of one GoogleTest binary and adds ctest entries that each run whole test
# suites, several consecutive ones in one process up to about _group_tests
# tests. Starting a process costs more than most tests take (the sanitizers'
# set-up of a binary holding the whole library), so few processes keep the
# run short; every test still gets its own HOME from the test main. An entry of one suite is named
# <folder>:<suite>, of several <folder>:<first suite>..<last suite>; a failure
# names its test in the output.
#
# Set by the including file: _binary, _workdir, _timeout, _env, _own_display
# (the path of tests/support/own-display.sh for binaries whose tests drive
# windows, else empty), _env_mod.

# (Every binary's file is included into one scope: nothing here may keep a
# value from the binary before.)
set(_group_tests 40)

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

# One entry: the suites in _group (their names), _group_count tests.
function(_morix_add_suite_entry _suites _serial)
    string(REGEX REPLACE "^test_" "" _folder "${_name}")
    list(LENGTH _suites _count)
    list(GET _suites 0 _first)
    # Suites of one name live in several binaries: the entry carries the binary's folder.
    if(_count EQUAL 1)
        set(_entry "${_folder}:${_first}")
    else()
        list(GET _suites -1 _last)
        set(_entry "${_folder}:${_first}..${_last}")
    endif()
    list(TRANSFORM _suites APPEND ".*")
    list(JOIN _suites ":" _filter)
    if(_own_display OR _serial)
        # Suites that type, click or move the real pointer get a display
        # of their own: on a shared one, their windows would take each
        # other's keyboard focus and cover each other's pointer.
        add_test("${_entry}" sh "${_own_display_script}" "${_binary}" "--gtest_filter=${_filter}")
    else()
        add_test("${_entry}" "${_binary}" "--gtest_filter=${_filter}")
    endif()
    set(_props WORKING_DIRECTORY "${_workdir}" TIMEOUT "${_timeout}" ENVIRONMENT "${_env}")
    if(_serial)
        # Its drags go through the X server in real time: under a full
        # machine the framework can miss a release between two motions.
        list(APPEND _props RUN_SERIAL TRUE)
    endif()
    if(_env_mod)
        list(APPEND _props ENVIRONMENT_MODIFICATION "${_env_mod}")
    endif()
    set_tests_properties("${_entry}" PROPERTIES ${_props})
endfunction()

# Suite lines start in the first column and end with a dot (a typed suite
# adds a comment); test lines are indented.
set(_suites "")
set(_counts "")
foreach(_line IN LISTS _lines)
    if(_line MATCHES "^([^ #][^ ]*)\\.")
        list(APPEND _suites "${CMAKE_MATCH_1}")
        list(APPEND _counts 0)
    elseif(_line MATCHES "^  [^ ]" AND _suites)
        list(POP_BACK _counts _n)
        math(EXPR _n "${_n} + 1")
        list(APPEND _counts ${_n})
    endif()
endforeach()

# The pointer-driving suites run alone (RUN_SERIAL) each in an entry of its
# own; the others in groups of consecutive suites.
set(_group "")
set(_group_count 0)
list(LENGTH _suites _suite_total)
if(_suite_total GREATER 0)
    math(EXPR _last_index "${_suite_total} - 1")
    foreach(_i RANGE ${_last_index})
        list(GET _suites ${_i} _suite)
        list(GET _counts ${_i} _n)
        if(_suite MATCHES "^Xdotool")
            _morix_add_suite_entry("${_suite}" TRUE)
            continue()
        endif()
        math(EXPR _sum "${_group_count} + ${_n}")
        if(_group AND _sum GREATER _group_tests)
            _morix_add_suite_entry("${_group}" FALSE)
            set(_group "")
            set(_group_count 0)
        endif()
        list(APPEND _group "${_suite}")
        math(EXPR _group_count "${_group_count} + ${_n}")
    endforeach()
endif()
if(_group)
    _morix_add_suite_entry("${_group}" FALSE)
endif()
