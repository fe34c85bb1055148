# Determinism across builds: the default level's trace with samples every 60 frames must hash
# to the digest kept in DefaultLevel.sample60.sha256, in every build that runs the tests (the
# release build of `make test` and the sanitizer build of `make asan-test` alike). Two runs of
# one build agreeing (DefaultLevel.TwoRunsOfTheProgramWriteTheSameTraceFileByteForByte) cannot
# catch a build whose optimiser rounds differently; this can.
add_test(NAME Determinism.DefaultLevelTraceDigest
  COMMAND ${CMAKE_COMMAND} -DDUSKWARD=$<TARGET_FILE:duskward> -DLEVEL=Content/Maps/Default.json "-DARGS=--sample;60"
          -DDIGEST=${CMAKE_CURRENT_LIST_DIR}/DefaultLevel.sample60.sha256 -DWORK=${CMAKE_BINARY_DIR}/Determinism
          -P ${CMAKE_CURRENT_LIST_DIR}/CheckTraceDigest.cmake
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
set_tests_properties(Determinism.DefaultLevelTraceDigest PROPERTIES LABELS determinism)
