# The layer guard (layers.cmake) run over small trees with one include
# planted in each, in every form an include can take: each must be caught,
# and a tree of includes that keep the order must pass.
# Run as: cmake -DGUARD=<layers.cmake> -DWORK=<scratch folder> -P layers_planted.cmake
set(cases
  "against|playfield/Frog.h|#include <flow/GameManager.h>"
  "against|host/Engine.cpp|#include \"../app/Game.h\""
  "against|progression/Save.cpp|#include \"services/VoskSDK.h\""
  "against|services/Ads.cpp|  #  include \"progression/StageStars.h\""
  "against|host/deep/Thing.cpp|#include \"../../flow/UiArt.h\""
  "keeps|flow/Run.cpp|#include \"progression/StageStars.h\"\n#include <services/AdSDK.h>\n#include \"../host/Log.h\"\n#include <vector>"
  "keeps|playfield/Frog.cpp|#include \"Frog.h\"\n#include \"./FrogArt.h\"\n#include \"../host/Engine.h\"")
set(faults "")
set(n 0)
foreach(c ${cases})
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 expect)
  list(GET parts 1 file)
  list(GET parts 2 text)
  string(REPLACE "\\n" "\n" text "${text}")
  set(tree "${WORK}/tree${n}")
  math(EXPR n "${n} + 1")
  file(REMOVE_RECURSE "${tree}")
  file(WRITE "${tree}/${file}" "${text}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -P ${GUARD}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expect STREQUAL "against" AND rc EQUAL 0)
    list(APPEND faults "not caught: ${file}: ${text}")
  elseif(expect STREQUAL "against" AND NOT err MATCHES "${file}")
    list(APPEND faults "caught without naming ${file}: ${err}")
  elseif(expect STREQUAL "keeps" AND NOT rc EQUAL 0)
    list(APPEND faults "refused an include that keeps the order: ${file}: ${err}")
  endif()
  file(REMOVE_RECURSE "${tree}")
endforeach()
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "The layer guard:\n  ${text}")
endif()
