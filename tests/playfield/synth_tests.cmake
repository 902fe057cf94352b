plimo_test(synth_tests playfield/SynthTest.cpp)
