# The committed pictures, screens, models, sounds, templates, the playground and the levels are what the
# content tools write: runs every tool on a scratch copy of the assets they read and compares every file
# they write with the committed one, byte for byte (the tools' output is the same on every run).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/scenes)
file(COPY ${SOURCE}/assets/data ${SOURCE}/assets/templates DESTINATION ${WORK})
file(COPY ${SOURCE}/assets/scenes/Boot.json DESTINATION ${WORK}/scenes)
file(REMOVE_RECURSE ${WORK}/templates)

function(run_tool tool)
    execute_process(COMMAND ${PYTHON} ${SOURCE}/${tool} ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                    ERROR_VARIABLE err TIMEOUT 120)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${tool} failed (${rc}):\n${out}\n${err}")
    endif()
endfunction()

run_tool(tools/ui/make_sprites.py)
run_tool(tools/scenes/make_ui.py)
run_tool(tools/models/make_models.py)
run_tool(tools/models/make_humanoid.py)
run_tool(tools/sounds/make_sounds.py)
run_tool(tools/scenes/make_templates.py)
run_tool(tools/scenes/dress_playground.py)
run_tool(tools/scenes/make_levels.py)

file(GLOB_RECURSE written RELATIVE ${WORK} ${WORK}/textures/* ${WORK}/templates/* ${WORK}/models/* ${WORK}/sounds/*)
list(APPEND written scenes/Boot.json scenes/Playground.json)
# The levels and the world materials they bring.
file(GLOB levels RELATIVE ${WORK} ${WORK}/scenes/Level*.json)
list(LENGTH levels level_count)
if(NOT level_count EQUAL 12)
    message(FATAL_ERROR "the level tool wrote ${level_count} levels, not 12: ${levels}")
endif()
list(APPEND written ${levels} data/SandMaterial.json data/CanyonRockMaterial.json data/DryLeavesMaterial.json
     data/SnowMaterial.json data/IceRockMaterial.json data/PineLeavesMaterial.json)
list(LENGTH written count)
if(count LESS 40)
    message(FATAL_ERROR "the tools wrote only ${count} files: ${written}")
endif()
set(stale "")
foreach(f IN LISTS written)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/${f} ${SOURCE}/assets/${f} RESULT_VARIABLE differs)
    if(NOT differs EQUAL 0)
        list(APPEND stale ${f})
    endif()
endforeach()
if(stale)
    message(FATAL_ERROR "assets/ differs from what the tools write; run the tools in tools/ui, tools/scenes, "
                        "tools/models and tools/sounds and commit their output: ${stale}")
endif()
