# Recorded plays, replayed headless as tests. Each NAME.script.json in this folder is a play
# recorded in the window (duskward-play LEVEL --record NAME.script.json) and NAME.trace.jsonl is
# the trace of that play; the test replays the recording on the level it names and compares the
# new trace with the stored one (--expect), which prints the first difference in words.
# scripts/update-replays writes the stored traces again after a change meant to move them.
file(READ ${CMAKE_CURRENT_LIST_DIR}/trace-options DUSKWARD_REPLAY_OPTIONS)
string(STRIP "${DUSKWARD_REPLAY_OPTIONS}" DUSKWARD_REPLAY_OPTIONS)
separate_arguments(DUSKWARD_REPLAY_OPTIONS UNIX_COMMAND "${DUSKWARD_REPLAY_OPTIONS}")

file(GLOB DUSKWARD_REPLAYS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.script.json)
foreach(Recording IN LISTS DUSKWARD_REPLAYS)
  get_filename_component(ReplayName ${Recording} NAME)
  string(REGEX REPLACE "\\.script\\.json$" "" ReplayName ${ReplayName})
  # The level a recording was made on is its "level" key, relative to the source tree.
  file(READ ${Recording} RecordingText)
  string(JSON ReplayLevel ERROR_VARIABLE NoLevel GET "${RecordingText}" level)
  if(NoLevel)
    message(FATAL_ERROR "${Recording}: a recording names its level under \"level\" (${NoLevel})")
  endif()
  add_test(NAME Replay.${ReplayName}
    COMMAND duskward run ${ReplayLevel} --script ${Recording} ${DUSKWARD_REPLAY_OPTIONS}
            --expect ${CMAKE_CURRENT_LIST_DIR}/${ReplayName}.trace.jsonl
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(Replay.${ReplayName} PROPERTIES LABELS replay)
endforeach()
