target_sources(plimo_playfield PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/Synth.cpp)
