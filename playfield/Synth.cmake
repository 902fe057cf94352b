# The synthesiser: the bank and its clips, the definition readers, the generation.
target_sources(plimo_playfield PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/Synth.cpp ${CMAKE_CURRENT_SOURCE_DIR}/SoundDefinitions.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/SoundGeneration.cpp)
