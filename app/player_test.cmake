# Runs the desktop player the way a user would and checks what it printed and wrote.
# -DPLAYER=the player -DASSETS=the asset pack -DWORK=a scratch directory
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(expect_in output text)
  string(FIND "${output}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the player's output lacks \"${text}\":\n${output}")
  endif()
endfunction()

execute_process(COMMAND ${PLAYER} --help RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "--help exited with ${rc}: ${err}")
endif()
foreach(flag --size --lang --assets --data-dir --headless --frames --screenshot --scene --style --trace --help
             --autoplay --repeat --fast --stats --stats-json --record --replay --seed --shots --state-text)
  expect_in("${out}" "${flag}")
endforeach()

execute_process(COMMAND ${PLAYER} --size 12by3 RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "a malformed --size exited with ${rc}, not 2")
endif()
expect_in("${err}" "--size wants WxH")

set(ENV{SDL_AUDIODRIVER} dummy)
execute_process(COMMAND ${PLAYER} --headless --frames 90 --size 384x512 --lang de --assets ${ASSETS}
                        --data-dir ${WORK}/data --screenshot ${WORK}/shot.png
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the headless run exited with ${rc}:\n${err}")
endif()
expect_in("${err}" "Solvane.call_multilang(10)")
expect_in("${err}" "LanguageID IsLocalAppLanguage false 2")
expect_in("${err}" "GoogleAnalytics.sendScreen(Solvane_Main_Screen)")
expect_in("${err}" "screenshot written to ${WORK}/shot.png")
if(NOT EXISTS ${WORK}/shot.png)
  message(FATAL_ERROR "no screenshot")
endif()
file(READ ${WORK}/data/UserDefault.txt settings)
expect_in("${settings}" "Scale_Ratio\tfloat\t1")
expect_in("${settings}" "Ad_Gravity_Bottom\tbool\tfalse")
execute_process(COMMAND ${PLAYER} --scene nowhere RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "an unknown --scene exited with ${rc}, not 2")
endif()
expect_in("${err}" "--scene wants")

# The trace from the environment, and a start at another scene with --trace.
set(ENV{SOLVANE_TRACE} 1)
execute_process(COMMAND ${PLAYER} --headless --frames 300 --assets ${ASSETS} --data-dir ${WORK}/data-trace
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
unset(ENV{SOLVANE_TRACE})
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the traced run exited with ${rc}:\n${err}")
endif()
foreach(line "trace scene Main_Screen" "trace music mainscreen.mp3" "trace sound 1 solvane.mp3"
             "trace host GoogleAnalytics.sendScreen(Solvane_Main_Screen)" "trace volume music 0.20")
  expect_in("${err}" "${line}")
endforeach()
execute_process(COMMAND ${PLAYER} --headless --frames 30 --assets ${ASSETS} --data-dir ${WORK}/data-scene
                        --scene selection --trace
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the run at the selection exited with ${rc}:\n${err}")
endif()
expect_in("${err}" "trace scene Hair_Style_Select_View")
string(FIND "${err}" "trace scene Main_Screen" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "--scene selection showed the title first:\n${err}")
endif()

# A recorded run replays to the same state hash: the size, seed, language and settings come from the
# recording. --fast wants --headless; a file that is no recording is refused.
execute_process(COMMAND ${PLAYER} --headless --fast --frames 200 --size 384x512 --lang fr --assets ${ASSETS}
                        --data-dir ${WORK}/data-record --record ${WORK}/run.rec
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the recorded run exited with ${rc}:\n${err}")
endif()
expect_in("${err}" "record: ${WORK}/run.rec written, 200 frames")
string(REGEX MATCH "state hash [0-9a-f]+" recorded "${err}")
# Without --data-dir the replay's settings go to a scratch directory that is gone at exit.
file(MAKE_DIRECTORY ${WORK}/tmp)
set(ENV{TMPDIR} ${WORK}/tmp)
execute_process(COMMAND ${PLAYER} --headless --replay ${WORK}/run.rec --assets ${ASSETS}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
unset(ENV{TMPDIR})
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the replay exited with ${rc}:\n${err}")
endif()
expect_in("${err}" "${recorded} after 200 frames")
expect_in("${err}" "LanguageID IsLocalAppLanguage false 1")
file(GLOB left ${WORK}/tmp/*)
if(left)
  message(FATAL_ERROR "the replay left ${left} behind")
endif()
# Pointed at a data directory in use, the replay keeps the stored choices aside.
file(MAKE_DIRECTORY ${WORK}/data-in-use)
file(COPY_FILE ${WORK}/data/UserDefault.txt ${WORK}/data-in-use/UserDefault.txt)
execute_process(COMMAND ${PLAYER} --headless --replay ${WORK}/run.rec --assets ${ASSETS} --data-dir ${WORK}/data-in-use
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the replay into a data directory in use exited with ${rc}:\n${err}")
endif()
expect_in("${err}" "kept as '${WORK}/data-in-use/UserDefault.txt.before-replay-1'")
file(READ ${WORK}/data/UserDefault.txt was)
file(READ ${WORK}/data-in-use/UserDefault.txt.before-replay-1 kept)
if(NOT was STREQUAL kept)
  message(FATAL_ERROR "the settings kept aside are not those that were there")
endif()

# A link planted where the replay's settings go is moved aside, never written through.
foreach(kind symbolic hard)
  file(MAKE_DIRECTORY ${WORK}/data-link-${kind} ${WORK}/victim-${kind})
  file(WRITE ${WORK}/victim-${kind}/precious.txt "the parent's file")
  if(kind STREQUAL symbolic)
    file(CREATE_LINK ${WORK}/victim-${kind}/precious.txt ${WORK}/data-link-${kind}/UserDefault.txt SYMBOLIC)
  else()
    file(CREATE_LINK ${WORK}/victim-${kind}/precious.txt ${WORK}/data-link-${kind}/UserDefault.txt)
  endif()
  execute_process(COMMAND ${PLAYER} --headless --replay ${WORK}/run.rec --assets ${ASSETS}
                          --data-dir ${WORK}/data-link-${kind}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the replay over a ${kind} link exited with ${rc}:\n${err}")
  endif()
  file(READ ${WORK}/victim-${kind}/precious.txt victim)
  if(NOT victim STREQUAL "the parent's file")
    message(FATAL_ERROR "the replay wrote through a ${kind} link")
  endif()
  if(IS_SYMLINK ${WORK}/data-link-${kind}/UserDefault.txt)
    message(FATAL_ERROR "the ${kind} link is still where the settings go")
  endif()
  expect_in("${err}" "${recorded} after 200 frames")
endforeach()

# A folder that does not exist or holds no pack is refused with one line that names it.
file(MAKE_DIRECTORY ${WORK}/empty-pack)
foreach(pack ${WORK}/no-such-folder ${WORK}/empty-pack)
  execute_process(COMMAND ${PLAYER} --headless --frames 10 --assets ${pack} --data-dir ${WORK}/data-nopack
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(rc EQUAL 0)
    message(FATAL_ERROR "a run on ${pack} exited with 0:\n${err}")
  endif()
  expect_in("${err}" "no asset pack in '${pack}")
  expect_in("${err}" "--assets DIR")
  string(FIND "${err}" "is missing" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "a run on ${pack} went on to look for pictures:\n${err}")
  endif()
endforeach()
execute_process(COMMAND ${PLAYER} --fast RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "--fast in a window exited with ${rc}, not 2")
endif()
expect_in("${err}" "--fast runs headless only")
execute_process(COMMAND ${PLAYER} --headless --replay ${WORK}/shot.png --assets ${ASSETS}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "a picture given as a recording exited with ${rc}, not 2")
endif()
expect_in("${err}" "is damaged at line 1")

# Shots: the scene running at the start, a contact sheet of them; the stats as JSON per scene.
execute_process(COMMAND ${PLAYER} --headless --fast --frames 30 --scene selection --assets ${ASSETS}
                        --data-dir ${WORK}/data-shots --shots ${WORK}/shots --stats-json ${WORK}/stats.json
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the run with shots exited with ${rc}:\n${err}")
endif()
foreach(f 0001-Hair_Style_Select_View.png contact-sheet.png contact-sheet.txt)
  if(NOT EXISTS ${WORK}/shots/${f})
    message(FATAL_ERROR "no ${f} among the shots")
  endif()
endforeach()
file(READ ${WORK}/stats.json stats)
expect_in("${stats}" "{\"scene\": \"Hair_Style_Select_View\", \"frames\": 30")
message(STATUS "the player ran as expected")
