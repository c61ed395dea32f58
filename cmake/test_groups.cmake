# Read by CTest when it starts (a test include file): lists the tests of every
# GoogleTest binary and hands them to CTest.
#
# Starting a test process costs more than most tests do (the game links SDL
# and its many libraries, and a sanitized process sets up its shadow memory
# and registers every global), so the short tests of one suite run in one
# process, as one CTest case named "<suite>.*"; each runs after the other
# there just as when the binary is run by hand, and a failure names the test
# in the output. The long tests (the runs through the whole game, an AREA or
# a stage, the soaks, the generator's own runs, the tests that read the whole
# game folder) and the tests that may skip (they need a window, or the asset
# list beside the source folder) stay one CTest case each, named
# "<suite>.<test>", so that they spread over the cores, start first, carry
# timeouts of their own and show a skip as a skip.
#
# Each tier is "cost|timeout in seconds|name pattern": a parallel run starts
# the costliest first (on a fresh build folder CTest knows no test's time yet,
# and a whole-game run that started last would run alone at the end; later
# runs in the same folder go by the times CTest recorded). The timeouts leave
# several times what each takes on a busy two-core machine, one test per core,
# in the slowest pass that runs it (the whole game about 3 minutes, an AREA
# about 50 seconds, a whole stage or a soak under the sanitizers at most about
# a minute, a suite's short tests together a few seconds): a slow machine gets
# a slow pass, never a timeout.
#
# Needs kelvarin_test_binaries ("<binary path>|<target>" entries) and
# kelvarin_test_working_dir, written by the build into test_binaries.cmake,
# which is included first.
set(kelvarin_test_tiers
  "3000|1800|^WholeGameRunTest\\."
  "1000|900|^Area(One|Two|Three|Four)RunTest\\."
  "100|900|^(DatagenTest|WholeRunTest)\\."
  "10|900|(Run|Clear|Soak)Test\\.|^(GameDataTest|GoldenFrameTest|PicturesTest|MenuFramesTest|GameLoopsTest)\\."
  "1|900|^(WindowedPointerTest|WindowedInputTest|PictureLoadsAgainstAssetList)\\.")
set(kelvarin_group_timeout 900)
set(kelvarin_test_environment SDL_AUDIODRIVER=dummy)
set(kelvarin_test_environment_changes SDL_VIDEODRIVER=set:dummy)

# The tier of a test: sets <out>_cost and <out>_timeout, empty for a short
# test.
function(kelvarin_test_tier name out)
  set(cost "")
  set(timeout "")
  foreach(tier IN LISTS kelvarin_test_tiers)
    string(REPLACE "|" ";" tier "${tier}")
    list(POP_FRONT tier tierCost tierTimeout)
    list(JOIN tier "|" pattern)
    if(name MATCHES "${pattern}")
      set(cost ${tierCost})
      set(timeout ${tierTimeout})
      break()
    endif()
  endforeach()
  set(${out}_cost "${cost}" PARENT_SCOPE)
  set(${out}_timeout "${timeout}" PARENT_SCOPE)
endfunction()

function(kelvarin_add_test name binary filter)
  add_test("${name}" "${binary}" "--gtest_filter=${filter}")
  set_tests_properties("${name}" PROPERTIES
    WORKING_DIRECTORY "${kelvarin_test_working_dir}"
    ENVIRONMENT "${kelvarin_test_environment}"
    ENVIRONMENT_MODIFICATION "${kelvarin_test_environment_changes}")
endfunction()

foreach(entry IN LISTS kelvarin_test_binaries)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 binary)
  list(GET entry 1 target)
  if(NOT EXISTS "${binary}")
    add_test("${target}_NOT_BUILT" "${target}_NOT_BUILT")
    continue()
  endif()
  execute_process(COMMAND "${binary}" --gtest_list_tests
    WORKING_DIRECTORY "${kelvarin_test_working_dir}"
    OUTPUT_VARIABLE listing RESULT_VARIABLE listed TIMEOUT 60)
  if(NOT listed EQUAL 0)
    # The binary cannot even list its tests: one case that runs it and fails.
    add_test("${target}_CANNOT_LIST_ITS_TESTS" "${binary}" --gtest_list_tests)
    continue()
  endif()
  # The listing: "Suite." lines, each followed by its "  Test" lines; either
  # may carry a "  # TypeParam = ..." or "  # GetParam() = ..." comment.
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(suite "")
  set(suites)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE " *#.*$" "" line "${line}")
    if(line MATCHES "^([^ ].*)\\.$")
      set(suite "${CMAKE_MATCH_1}")
      list(APPEND suites "${suite}")
      set(long_${suite})
      set(short_${suite} 0)
    elseif(line MATCHES "^  ([^ ]+)$" AND NOT suite STREQUAL "")
      set(name "${suite}.${CMAKE_MATCH_1}")
      kelvarin_test_tier("${name}" tier)
      if(tier_cost STREQUAL "")
        math(EXPR short_${suite} "${short_${suite}} + 1")
      else()
        list(APPEND long_${suite} "${name}")
        kelvarin_add_test("${name}" "${binary}" "${name}")
        set_tests_properties("${name}" PROPERTIES COST ${tier_cost} TIMEOUT ${tier_timeout}
          SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
        if(name MATCHES "^WholeGameRunTest\\.")
          # The whole game in one run can be run (ctest -L whole_game) or
          # left out (-LE whole_game) by itself.
          set_tests_properties("${name}" PROPERTIES LABELS whole_game)
        endif()
      endif()
    endif()
  endforeach()
  foreach(suite IN LISTS suites)
    if(short_${suite} EQUAL 0)
      continue()
    endif()
    set(filter "${suite}.*")
    if(long_${suite})
      list(JOIN long_${suite} ":" others)
      string(APPEND filter "-${others}")
    endif()
    kelvarin_add_test("${suite}.*" "${binary}" "${filter}")
    set_tests_properties("${suite}.*" PROPERTIES COST ${short_${suite}} TIMEOUT ${kelvarin_group_timeout})
  endforeach()
endforeach()
