# The whole road played by the autoplay, headless and fast, read back from its trace: the scenes in
# order, every hair picture of every style in order, the finish voice of every style, and no step
# without a hint but those listed in NO_HINTS. Then its recording replays to the same state hash, a
# recording cut in the middle replays to the cut, and a damaged one is refused. The same autoplay from
# the pack's zip, read as an Android host names it (ARCHIVE!/assets/), reaches the same state.
# -DPLAYER=the player -DASSETS=the asset pack -DARCHIVE=the pack's zip -DWORK=a scratch directory
# -DSTYLES=1,2,3,4,5
# -DNO_HINTS=the file listing the steps the autoplay plays from its own knowledge
# -DPICTURES=the file listing each style's hair pictures in play order
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{SDL_AUDIODRIVER} dummy)
string(REPLACE "," ";" style_list "${STYLES}")

function(fail text)
  message(FATAL_ERROR "${text}")
endfunction()

function(expect_in output text)
  string(FIND "${output}" "${text}" at)
  if(at EQUAL -1)
    fail("the player's output lacks \"${text}\"")
  endif()
endfunction()

# The value of "state hash H" in a run's output.
function(state_hash output var)
  string(REGEX MATCH "state hash ([0-9a-f]+)" m "${output}")
  if(NOT m)
    fail("no state hash in the output")
  endif()
  set(${var} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

execute_process(COMMAND ${PLAYER} --autoplay ${STYLES} --headless --fast --trace --size 768x1024 --assets ${ASSETS}
                        --data-dir ${WORK}/data --record ${WORK}/autoplay.rec --stats-json ${WORK}/stats.json
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(WRITE ${WORK}/autoplay.log "${err}")
if(NOT rc EQUAL 0)
  string(REGEX MATCHALL "E/solvane: autoplay[^\n]*" why "${err}")
  fail("the autoplay exited with ${rc}: ${why} (whole log in ${WORK}/autoplay.log)")
endif()
expect_in("${err}" "autoplay: the whole game played")

# The trace lines of interest, in order.
string(REGEX MATCHALL "trace scene [^\n]+|trace picture hairSprite [^\n]+|trace sound [0-9]+ i am sure it will look good.mp3"
       lines "${err}")

# The scenes: the title, then selection, spa and hair salon for every style, and the selection again.
set(want_scenes "Main_Screen")
foreach(s ${style_list})
  list(APPEND want_scenes Hair_Style_Select_View Spa_view Hair_Style${s}_view)
endforeach()
list(APPEND want_scenes Hair_Style_Select_View)
set(scenes "")
foreach(l ${lines})
  if(l MATCHES "^trace scene (.+)$")
    list(APPEND scenes ${CMAKE_MATCH_1})
  endif()
endforeach()
if(NOT scenes STREQUAL want_scenes)
  fail("the scenes ran as\n  ${scenes}\nnot\n  ${want_scenes}")
endif()

# Per hair scene: its pictures after the first, as PICTURES lists them, and its finish voice.
file(STRINGS ${PICTURES} picture_lines REGEX "^Hair_Style[1-5]_view ")
set(in_hair "")
foreach(l ${lines} "trace scene end")
  if(l MATCHES "^trace scene (.+)$")
    if(in_hair)
      set(want "")
      foreach(p ${picture_lines})
        if(p MATCHES "^Hair_Style${in_hair}_view (.+)$")
          string(REPLACE " " ";" numbers "${CMAKE_MATCH_1}")
          foreach(n ${numbers})
            list(APPEND want Hair_style${in_hair}_${n}.png)
          endforeach()
        endif()
      endforeach()
      if(NOT pictures STREQUAL want)
        fail("style ${in_hair} showed the hair pictures\n  ${pictures}\nnot\n  ${want}")
      endif()
      if(NOT finished)
        fail("style ${in_hair} ended without its finish voice")
      endif()
    endif()
    set(in_hair "")
    set(pictures "")
    set(finished FALSE)
    if(CMAKE_MATCH_1 MATCHES "^Hair_Style([1-5])_view$")
      set(in_hair ${CMAKE_MATCH_1})
    endif()
  elseif(l MATCHES "^trace picture hairSprite (.+)$")
    list(APPEND pictures ${CMAKE_MATCH_1})
  elseif(l MATCHES "i am sure it will look good")
    set(finished TRUE)
  endif()
endforeach()

# The steps played without a hint are exactly those the closing note names (for these styles).
string(REGEX MATCHALL "autoplay: no hint for [^\n]+" no_hints "${err}")
file(STRINGS ${NO_HINTS} allowed REGEX "^autoplay: no hint for ")
foreach(l ${no_hints})
  list(FIND allowed "${l}" at)
  if(at EQUAL -1)
    fail("an unlisted step without a hint: ${l}")
  endif()
endforeach()
state_hash("${err}" played)
file(READ ${WORK}/stats.json stats)
foreach(scene ${want_scenes})
  expect_in("${stats}" "{\"scene\": \"${scene}\", \"frames\": ")
endforeach()

# From the zip: the same state, and no line about the archive or a missing asset.
execute_process(COMMAND ${PLAYER} --autoplay ${STYLES} --headless --fast --size 768x1024 --assets ${ARCHIVE}!/assets/
                        --data-dir ${WORK}/archive-data
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(WRITE ${WORK}/archive.log "${err}")
if(NOT rc EQUAL 0)
  fail("the autoplay from ${ARCHIVE} exited with ${rc} (whole log in ${WORK}/archive.log)")
endif()
state_hash("${err}" from_archive)
if(NOT from_archive STREQUAL played)
  fail("the autoplay from ${ARCHIVE} reached state ${from_archive}, from the directory ${played}")
endif()
string(REGEX MATCHALL "W/solvane: [^\n]*(archive|missing|not found)[^\n]*" archive_lines "${err}")
if(archive_lines)
  fail("the autoplay from ${ARCHIVE} logged: ${archive_lines}")
endif()

# The recording replays to the same state, drawn or not.
foreach(fast --fast "")
  execute_process(COMMAND ${PLAYER} --replay ${WORK}/autoplay.rec --headless ${fast} --assets ${ASSETS}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    fail("the replay ${fast} exited with ${rc}:\n${err}")
  endif()
  expect_in("${err}" "played back")
  state_hash("${err}" replayed)
  if(NOT replayed STREQUAL played)
    fail("the replay ${fast} reached state ${replayed}, the autoplay ${played}")
  endif()
endforeach()

# Cut in the middle of a line halfway through: replayed to its last whole event, without an error.
file(READ ${WORK}/autoplay.rec rec)
string(LENGTH "${rec}" size)
math(EXPR half "${size} / 2")
string(SUBSTRING "${rec}" 0 ${half} cut)
file(WRITE ${WORK}/cut.rec "${cut}")
execute_process(COMMAND ${PLAYER} --replay ${WORK}/cut.rec --headless --fast --assets ${ASSETS}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  fail("the cut replay exited with ${rc}:\n${err}")
endif()
expect_in("${err}" "was cut short; played back to its last event")

# One digit changed in the middle: refused, naming the line.
string(REGEX MATCH "\n[0-9]+ moved 0 [0-9]" probe "${cut}")
string(FIND "${rec}" "${probe}" at)
string(LENGTH "${probe}" probe_length)
math(EXPR digit "${at} + ${probe_length} - 1")
string(SUBSTRING "${rec}" ${digit} 1 old)
if(old STREQUAL "1")
  set(new 2)
else()
  set(new 1)
endif()
string(SUBSTRING "${rec}" 0 ${digit} head)
math(EXPR tail_at "${digit} + 1")
string(SUBSTRING "${rec}" ${tail_at} -1 tail)
file(WRITE ${WORK}/damaged.rec "${head}${new}${tail}")
execute_process(COMMAND ${PLAYER} --replay ${WORK}/damaged.rec --headless --fast --assets ${ASSETS}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 2)
  fail("the damaged replay exited with ${rc}, not 2:\n${err}")
endif()
expect_in("${err}" "is damaged at line")
expect_in("${err}" "its checksum does not match; it is not replayed")
message(STATUS "styles ${STYLES} played through, replayed to state ${played}")
