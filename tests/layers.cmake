# Fails when a folder includes a folder above it (ctest's layers.order): the
# order is app -> flow -> progression/services -> playfield -> host. The
# libraries catch a call against the order at link time; this catches the
# includes that would not link anything (an enum, an inline function).
# Run as: cmake -DSOURCE_DIR=<tree> -P layers.cmake
set(order_host flow playfield progression services app)
set(order_playfield flow progression services app)
set(order_progression flow app)
set(order_services flow app)
set(order_flow app)
set(bad "")
foreach(folder host playfield progression services flow)
  file(GLOB_RECURSE files "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(f ${files})
    file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${lines})
      foreach(above ${order_${folder}})
        if(line MATCHES "\"${above}/")
          file(RELATIVE_PATH rel "${SOURCE_DIR}" "${f}")
          list(APPEND bad "${rel}: ${line}")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()
if(bad)
  list(JOIN bad "\n  " text)
  message(FATAL_ERROR "Includes against the layer order:\n  ${text}")
endif()
