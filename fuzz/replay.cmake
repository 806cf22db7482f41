# The fuzz targets as plain test programs: each replays the crafted seeds,
# the corpus of real files (when present) and every input kept under
# fuzz/regressions once, as part of the normal tests. Included by the song
# tests.
foreach(target songreader songinforeader songchannels miditrack midifilewalk)
  add_executable(${target}_replay ${PROJECT_SOURCE_DIR}/fuzz/${target}_fuzz.cpp
                                  ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp)
  target_link_libraries(${target}_replay PRIVATE cantalo_song cantalo_files)
  if(target STREQUAL midifilewalk)
    # The device's walk alone, without the device around it.
    target_sources(${target}_replay PRIVATE
                   ${PROJECT_SOURCE_DIR}/src/platform/fluidsynth/midifilewalk.cpp)
  endif()
  cantalo_warnings(${target}_replay)
  add_test(NAME FuzzReplay.${target}
           COMMAND ${target}_replay ${PROJECT_SOURCE_DIR}/fuzz/seeds
                   ${PROJECT_SOURCE_DIR}/fuzz/regressions ${CANTALO_CORPUS_DIR})
  set_tests_properties(FuzzReplay.${target} PROPERTIES LABELS unit)
endforeach()
