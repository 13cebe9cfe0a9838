file(GLOB_RECURSE FILES ${SOURCE}/src/*.h ${SOURCE}/src/*.cpp ${SOURCE}/app/*.cpp ${SOURCE}/tests/*.h
     ${SOURCE}/tests/*.cpp ${SOURCE}/bench/*.cpp ${SOURCE}/tools/*.cpp
     ${SOURCE}/fuzz/*.h ${SOURCE}/fuzz/*.cpp)
execute_process(COMMAND ${CLANG_FORMAT} --dry-run -Werror ${FILES} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "Files are not clang-formatted (run tools/format.sh):\n${err}")
endif()
