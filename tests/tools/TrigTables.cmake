# The trigonometric constants in the source tree are what tools/math/make_trig_tables.py computes from pi.
execute_process(COMMAND ${PYTHON} ${SOURCE}/tools/math/make_trig_tables.py ${WORK} RESULT_VARIABLE rc
                ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "tools/math/make_trig_tables.py failed (${rc}):\n${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK} ${SOURCE}/src/engine/core/base/portable/TrigTables.h
                RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
    message(FATAL_ERROR "src/engine/core/base/portable/TrigTables.h differs from what "
                        "tools/math/make_trig_tables.py writes; run it and commit its output")
endif()
