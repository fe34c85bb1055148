# libFuzzer harnesses, one per content reader (levels, scripts, Blueprints, the game, run, input and collision
# settings files), one for saved traces (the play report) and one for the command line, built with clang and the address and undefined-behaviour sanitizers by the `fuzz`
# preset; scripts/fuzz runs them from a seed corpus of the shipped content and the test levels
# (`make fuzz`).
set(DUSKWARD_FUZZ_HARNESSES Level Script Blueprint GameSettings RunSettings InputSettings CollisionSettings Trace CommandLine)
add_custom_target(fuzz-harnesses)
foreach(Name IN LISTS DUSKWARD_FUZZ_HARNESSES)
  add_executable(Fuzz${Name} ${CMAKE_CURRENT_LIST_DIR}/Fuzz${Name}.cpp)
  target_link_libraries(Fuzz${Name} PRIVATE DuskLaunch ${DUSKWARD_GAME_LIBRARIES})
  target_link_options(Fuzz${Name} PRIVATE -fsanitize=fuzzer)
  target_compile_definitions(Fuzz${Name} PRIVATE DUSKWARD_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  add_dependencies(fuzz-harnesses Fuzz${Name})
endforeach()
