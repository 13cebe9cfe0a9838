# Runs the shipped program headless on the shipped assets in a fresh data folder and checks its log.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# Twice from a fresh data folder with the calendar pinned by --clock: the log and the analytics file are
# the same bytes both times, and the events carry the pinned time.
foreach(pass first second)
    file(REMOVE_RECURSE ${WORK}/data)
    execute_process(COMMAND ${PROGRAM} --headless --frames 30 --clock 2027-01-04T12:00:00 --data-dir ${WORK}/data
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "rollbomb exited with ${rc}\n${out}\n${err}")
    endif()
    file(READ ${WORK}/data/analytics-events.jsonl events)
    set(${pass}_out "${out}")
    set(${pass}_events "${events}")
endforeach()
if(NOT first_out STREQUAL second_out OR NOT first_events STREQUAL second_events
   OR NOT first_events MATCHES "^{\"time\":\"2027-01-04T12:00:00.000Z\",\"kind\":\"initialise\"}")
    message(FATAL_ERROR "two runs with the same --clock differ:\n${first_out}\n${second_out}\n${first_events}\n${second_events}")
endif()
foreach(expected "boot scene 'Boot' loaded" "Scene: loaded 'Level1' (build index 1)" "ran 30 frames, 2 scenes loaded")
    string(FIND "${out}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "missing '${expected}' in the log:\n${out}")
    endif()
endforeach()
if(out MATCHES "error:")
    message(FATAL_ERROR "the log has errors:\n${out}")
endif()
# SIGTERM and Ctrl-C (SIGINT) quit a long headless run at once, through the quit and its save (the analytics
# model counts the session the quit ends), and the exit code names the signal (128 + its number).
file(WRITE ${WORK}/long.txt "seconds 86400\n")
foreach(run "TERM;143;--frames;100000000" "INT;130;--script;${WORK}/long.txt")
    list(POP_FRONT run signal code)
    file(REMOVE_RECURSE ${WORK}/signal-data)
    execute_process(COMMAND timeout --preserve-status -k 5 -s ${signal} 0.5 ${PROGRAM} --headless ${run}
                            --data-dir ${WORK}/signal-data
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
    set(saved "<none>")
    if(EXISTS ${WORK}/signal-data/AnalyticsModel.save)
        file(READ ${WORK}/signal-data/AnalyticsModel.save saved)
    endif()
    if(NOT rc EQUAL code OR NOT out MATCHES "Rollbomb: quit on SIG${signal}" OR NOT saved MATCHES "\"NumSessions\":1")
        message(FATAL_ERROR "SIG${signal} did not quit '${run}' with its save (${rc}, saved ${saved}):\n${out}\n${err}")
    endif()
endforeach()
# Bad arguments are refused with a usage text and a non-zero exit.
execute_process(COMMAND ${PROGRAM} --frames lots RESULT_VARIABLE bad OUTPUT_QUIET ERROR_VARIABLE usage)
if(bad EQUAL 0 OR NOT usage MATCHES "usage:")
    message(FATAL_ERROR "bad arguments were accepted (${bad}): ${usage}")
endif()
# The README's QA script plays through the real program.
execute_process(COMMAND ${PROGRAM} --script ${SOURCE}/scripts/example.txt --data-dir ${WORK}/script-data
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 0 OR NOT out MATCHES "GameModel.Money = 15" OR out MATCHES "error:")
    message(FATAL_ERROR "the example script failed (${rc}):\n${out}\n${err}")
endif()
# A bad step stops the run with its line and exit code 3.
file(WRITE ${WORK}/bad.txt "frames 1\nfly away\n")
execute_process(COMMAND ${PROGRAM} --script ${WORK}/bad.txt --data-dir ${WORK}/script-data
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 3 OR NOT err MATCHES "bad.txt:2: unknown step 'fly'")
    message(FATAL_ERROR "a bad script was not refused (${rc}): ${err}")
endif()
# A script that cannot be read (missing, a folder, a FIFO, whose open must not wait for a writer) is
# refused with exit 2 before the game boots, saying why.
file(MAKE_DIRECTORY ${WORK}/a-folder)
execute_process(COMMAND mkfifo ${WORK}/pipe.txt)
foreach(case "a-folder:it is a folder" "missing.txt:no such file" "pipe.txt:not a regular file \\(a named pipe\\)")
    string(REGEX REPLACE ":.*" "" name "${case}")
    string(REGEX REPLACE "^[^:]*:" "" reason "${case}")
    set(script ${WORK}/${name})
    execute_process(COMMAND ${PROGRAM} --script ${script} --data-dir ${WORK}/script-data
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
    if(NOT rc EQUAL 2 OR NOT err MATCHES "cannot read the script ${script}: ${reason}" OR out MATCHES "boot scene")
        message(FATAL_ERROR "an unreadable script was not refused (${rc}):\n${out}\n${err}")
    endif()
endforeach()
# So is writing a member the game finds for itself: the run never goes on with a broken game.
file(WRITE ${WORK}/readonly.txt "frames 1\nset GameController.LevelLoader null\nframes 1\n")
execute_process(COMMAND ${PROGRAM} --script ${WORK}/readonly.txt --data-dir ${WORK}/script-data
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 3 OR NOT err MATCHES "readonly.txt:2: field 'LevelLoader' is read-only")
    message(FATAL_ERROR "a write to a read-only field was not refused (${rc}): ${err}")
endif()
# A headless run that asks for a picture draws offscreen (no display needed) and writes a PNG of its
# last frame; so does a script's screenshot step.
file(REMOVE ${WORK}/last.png ${WORK}/step.png)
execute_process(COMMAND ${PROGRAM} --headless --frames 5 --screenshot ${WORK}/last.png --data-dir ${WORK}/shot-data
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
file(READ ${WORK}/last.png signature LIMIT 4 HEX)
if(NOT rc EQUAL 0 OR NOT signature STREQUAL "89504e47" OR NOT out MATCHES "drawing offscreen")
    message(FATAL_ERROR "no screenshot of a headless run (${rc}, ${signature}):\n${out}\n${err}")
endif()
file(WRITE ${WORK}/shot.txt "frames 3\nscreenshot ${WORK}/step.png\nprint RenderStats.drawCalls\n")
execute_process(COMMAND ${PROGRAM} --script ${WORK}/shot.txt --data-dir ${WORK}/shot-data
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 0 OR NOT EXISTS ${WORK}/step.png OR NOT out MATCHES "RenderStats.drawCalls = [1-9]")
    message(FATAL_ERROR "the screenshot step failed (${rc}):\n${out}\n${err}")
endif()
# A window that cannot be opened is a clear message and a non-zero exit, not a silent headless run.
set(ENV{SDL_VIDEODRIVER} "no-such-driver")
execute_process(COMMAND ${PROGRAM} --frames 1 --data-dir ${WORK}/shot-data
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err TIMEOUT 60)
unset(ENV{SDL_VIDEODRIVER})
if(rc EQUAL 0 OR NOT err MATCHES "cannot open a window")
    message(FATAL_ERROR "a window that cannot open was not reported (${rc}): ${err}")
endif()
# A level by its scene name plays as the current level; an unknown name is refused before the game boots.
execute_process(COMMAND ${PROGRAM} --headless --frames 30 --level Level3 --data-dir ${WORK}/level-data
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 0 OR NOT out MATCHES "Scene: loaded 'Level3' \\(build index 3\\)" OR out MATCHES "loaded 'Level1'"
   OR out MATCHES "error:")
    message(FATAL_ERROR "--level Level3 did not play Level3 (${rc}):\n${out}\n${err}")
endif()
foreach(name Nowhere Boot)
    execute_process(COMMAND ${PROGRAM} --headless --level ${name} --data-dir ${WORK}/level-data
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
    if(NOT rc EQUAL 2 OR NOT err MATCHES "--level ${name}: " OR out MATCHES "boot scene")
        message(FATAL_ERROR "--level ${name} was not refused before the boot (${rc}):\n${out}\n${err}")
    endif()
endforeach()
# The playground's script rolls the sphere through the shipped program.
execute_process(COMMAND ${PROGRAM} --level Playground --script ${SOURCE}/scripts/playground.txt
                        --data-dir ${WORK}/playground-data
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 0 OR NOT out MATCHES "Scene: loaded 'Playground'" OR NOT out MATCHES "MovingSphere.State = Ground"
   OR NOT out MATCHES "MovingSphere.Velocity = \\([-0-9.E]+, [-0-9.E]+, [-0-9.E]+\\)" OR out MATCHES "error:")
    message(FATAL_ERROR "the playground script failed (${rc}):\n${out}\n${err}")
endif()
# A recorded run replays to the same state: the playground's script recorded, then replayed on its own.
execute_process(COMMAND ${PROGRAM} --level Playground --script ${SOURCE}/scripts/playground.txt --seed 4
                        --record ${WORK}/playground.rec --data-dir ${WORK}/record-data
                RESULT_VARIABLE rc OUTPUT_VARIABLE recorded ERROR_VARIABLE err TIMEOUT 60)
string(REGEX MATCH "state hash [0-9a-f]+ after [0-9]+ frames" recordedHash "${recorded}")
if(NOT rc EQUAL 0 OR NOT recordedHash OR NOT EXISTS ${WORK}/playground.rec)
    message(FATAL_ERROR "the recording failed (${rc}):\n${recorded}\n${err}")
endif()
execute_process(COMMAND ${PROGRAM} --headless --replay ${WORK}/playground.rec --data-dir ${WORK}/replay-data
                RESULT_VARIABLE rc OUTPUT_VARIABLE replayed ERROR_VARIABLE err TIMEOUT 60)
string(REGEX MATCH "state hash [0-9a-f]+ after [0-9]+ frames" replayedHash "${replayed}")
if(NOT rc EQUAL 0 OR NOT replayedHash STREQUAL recordedHash OR NOT replayed MATCHES "Scene: loaded 'Playground'")
    message(FATAL_ERROR "the replay went another way (${rc}): '${recordedHash}' then '${replayedHash}'\n${replayed}\n${err}")
endif()
# A given seed or level that is not the recording's, and a broken recording, are refused before the boot.
file(READ ${WORK}/playground.rec good)
string(REPLACE "\nend " "\n3 move nan 5\nend " broken "${good}")
file(WRITE ${WORK}/broken.rec "${broken}")
foreach(args "--seed;5;--replay;${WORK}/playground.rec" "--level;Level1;--replay;${WORK}/playground.rec"
             "--replay;${WORK}/broken.rec" "--replay;${WORK}/missing.rec")
    execute_process(COMMAND ${PROGRAM} --headless ${args} --data-dir ${WORK}/replay-data
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
    if(NOT rc EQUAL 2 OR NOT err MATCHES "rollbomb: (--seed|--level|--replay)" OR out MATCHES "boot scene")
        message(FATAL_ERROR "'${args}' was not refused before the boot (${rc}):\n${out}\n${err}")
    endif()
endforeach()
# A level the recording names but the build list lacks is reported at the recording's line, not as a flag
# the user never gave.
string(REPLACE "\nlevel Playground\n" "\nlevel NoSuchLevel\n" nolevel "${good}")
file(WRITE ${WORK}/nolevel.rec "${nolevel}")
execute_process(COMMAND ${PROGRAM} --headless --replay ${WORK}/nolevel.rec --data-dir ${WORK}/replay-data
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 2 OR NOT err MATCHES "rollbomb: --replay [^ ]*nolevel.rec: line 3: level NoSuchLevel: no scene"
   OR err MATCHES "--level" OR out MATCHES "boot scene")
    message(FATAL_ERROR "an unknown level in a recording was not reported at its line (${rc}):\n${out}\n${err}")
endif()
# The first level as a person won it with the mouse in a window (tools/mouse_play_level1.sh made the
# recording): played back headless, it still wins, well within a minute of game time.
execute_process(COMMAND ${PROGRAM} --headless --replay ${SOURCE}/tests/data/recordings/level1-mouse.rec
                        --data-dir ${WORK}/mouse-data
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
string(REGEX MATCH "state hash [0-9a-f]+ after ([0-9]+) frames" ended "${out}")
if(NOT rc EQUAL 0 OR NOT out MATCHES "GameStateChanged LevelCompleted" OR NOT ended OR CMAKE_MATCH_1 GREATER 3600)
    message(FATAL_ERROR "the mouse-won first level no longer wins (${rc}):\n${out}\n${err}")
endif()
