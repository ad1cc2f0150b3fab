# Embedded read-only data: every file under resources/ becomes a named resource,
# named after its file with '.' replaced by '_' (e.g. device_default_png).
# The framework's generator writes one source per file and the header; unlike
# juce_add_binary_data, the command here also reruns when a file's content changes.
# MORIX_ROOT: the repository, when included from a project of its own (fuzz/).
if(NOT DEFINED MORIX_ROOT)
    set(MORIX_ROOT ${CMAKE_SOURCE_DIR})
endif()
file(GLOB_RECURSE MORIX_RESOURCE_FILES CONFIGURE_DEPENDS
     LIST_DIRECTORIES false ${MORIX_ROOT}/resources/*)
list(FILTER MORIX_RESOURCE_FILES EXCLUDE REGEX "/(README\\.md|\\.gitkeep)$")
list(SORT MORIX_RESOURCE_FILES)

set(_res_dir "${CMAKE_BINARY_DIR}/morix_resources")
file(MAKE_DIRECTORY "${_res_dir}")
set(_res_outputs "${_res_dir}/MorixBinaryData.h")
set(_res_list_text "")
set(_res_index 0)
foreach(_f IN LISTS MORIX_RESOURCE_FILES)
    math(EXPR _res_index "${_res_index} + 1")
    list(APPEND _res_outputs "${_res_dir}/BinaryData${_res_index}.cpp")
    string(APPEND _res_list_text "${_f}\n")
endforeach()
if(_res_index EQUAL 0)
    message(FATAL_ERROR "resources/ holds no file to embed")
endif()
file(CONFIGURE OUTPUT "${_res_dir}/input_file_list" CONTENT "${_res_list_text}")

add_custom_command(OUTPUT ${_res_outputs}
    COMMAND juce::juceaide binarydata MorixBinaryData MorixBinaryData.h
            "${_res_dir}" "${_res_dir}/input_file_list"
    DEPENDS "${_res_dir}/input_file_list" ${MORIX_RESOURCE_FILES}
    VERBATIM)

add_library(morix_resources STATIC ${_res_outputs})
target_include_directories(morix_resources PUBLIC "${_res_dir}")
