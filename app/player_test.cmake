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
foreach(flag --size --lang --assets --data-dir --headless --frames --screenshot --help)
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
message(STATUS "the player ran as expected")
