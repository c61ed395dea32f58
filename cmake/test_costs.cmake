# Read by CTest after the test binaries have listed their tests: gives the
# long ones a cost so that a parallel run starts them first. On a fresh build
# folder CTest knows no test's time yet and would start the tests in the order
# they are listed, leaving a whole-game run that starts last to run alone at
# the end. Later runs in the same folder go by the times CTest recorded.
#
# The slowest first: the run through the whole game, the runs through a whole
# area, then the generator's own runs and every other whole-stage run, the
# soak and the tests that read the whole generated game folder.
set(kelvarin_cost_tiers
  "3000|^WholeGameRunTest\\."
  "1000|^Area(One|Two|Three|Four)RunTest\\."
  "100|^(DatagenTest|WholeRunTest)\\."
  "10|(Run|Clear|Soak)Test\\.|^(GameDataTest|GoldenFrameTest|PicturesTest|MenuFramesTest|GameLoopsTest)\\.")
foreach(kelvarin_area platform core world enemies stages game tools)
  foreach(kelvarin_test IN LISTS ${kelvarin_area}_tests_TESTS)
    foreach(kelvarin_tier IN LISTS kelvarin_cost_tiers)
      string(REPLACE "|" ";" kelvarin_tier "${kelvarin_tier}")
      list(POP_FRONT kelvarin_tier kelvarin_cost)
      list(JOIN kelvarin_tier "|" kelvarin_pattern)
      if(kelvarin_test MATCHES "${kelvarin_pattern}")
        set_tests_properties("${kelvarin_test}" PROPERTIES COST ${kelvarin_cost})
        break()
      endif()
    endforeach()
  endforeach()
endforeach()

# The whole game in one run carries a label of its own, so that it can be run
# (ctest -L whole_game) or left out (-LE whole_game) by itself.
foreach(kelvarin_test IN LISTS game_tests_TESTS)
  if(kelvarin_test MATCHES "^WholeGameRunTest\\.")
    set_tests_properties("${kelvarin_test}" PROPERTIES LABELS whole_game)
  endif()
endforeach()
