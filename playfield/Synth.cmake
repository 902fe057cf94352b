target_sources(plimo_game PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/Synth.cpp)
