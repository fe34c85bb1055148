# Plays a level with the built duskward and compares the SHA-256 of its trace with the digest
# kept beside this script, so that a build whose arithmetic differs from the others (another
# optimiser level, the sanitizers, another compiler) is caught even where its own two runs
# agree. With -DUPDATE=ON the digest file is written again instead (scripts/update-trace-digest).
#   cmake -DDUSKWARD=... -DLEVEL=... -DARGS="--sample;60" -DDIGEST=... -DWORK=... -P CheckTraceDigest.cmake
foreach(Required DUSKWARD LEVEL DIGEST WORK)
  if(NOT DEFINED ${Required})
    message(FATAL_ERROR "CheckTraceDigest: ${Required} is not set")
  endif()
endforeach()
set(Trace ${WORK}/trace.jsonl)
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${DUSKWARD} run ${LEVEL} ${ARGS} --trace ${Trace}
                RESULT_VARIABLE Exit OUTPUT_QUIET ERROR_VARIABLE Errors)
if(NOT Exit EQUAL 0)
  message(FATAL_ERROR "duskward run ${LEVEL} ${ARGS} exited with ${Exit}: ${Errors}")
endif()
file(SHA256 ${Trace} Actual)
string(REPLACE ";" " " Shown "${ARGS}")
if(UPDATE)
  file(WRITE ${DIGEST} "${Actual}\n")
  message(STATUS "${DIGEST}: ${Actual}")
  return()
endif()
file(READ ${DIGEST} Expected)
string(STRIP "${Expected}" Expected)
if(NOT Actual STREQUAL Expected)
  message(FATAL_ERROR "the trace of ${LEVEL} (${Shown}) has the digest ${Actual}, not the ${Expected} kept in ${DIGEST}: "
                      "this build plays differently from the one that wrote it (the trace is ${Trace}). "
                      "If the play was meant to change, write the digest again with scripts/update-trace-digest.")
endif()
