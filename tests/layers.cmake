# Fails when a folder includes a folder above it or beside it (ctest's
# layers.order): the order is app -> flow -> progression | services ->
# playfield -> host, progression and services side by side, neither
# including the other. The libraries catch a call against the order at link
# time; this catches the includes that would not link anything (an enum, an
# inline function).
#
# Every form of include counts: "dir/x.h", <dir/x.h>, and a path relative to
# the including file ("../app/Game.h"), which is resolved first.
# Run as: cmake -DSOURCE_DIR=<tree> -P layers.cmake
set(order_host flow playfield progression services app)
set(order_playfield flow progression services app)
set(order_progression flow services app)
set(order_services flow progression app)
set(order_flow app)
set(bad "")
get_filename_component(root "${SOURCE_DIR}" ABSOLUTE)
foreach(folder host playfield progression services flow)
  file(GLOB_RECURSE files "${root}/${folder}/*.h" "${root}/${folder}/*.cpp")
  foreach(f ${files})
    file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    get_filename_component(here "${f}" DIRECTORY)
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*$" "\\1" target "${line}")
      # A path that starts with a dot is relative to the including file;
      # any other is taken from the tree's root (the include directory).
      if(target MATCHES "^\\.")
        get_filename_component(resolved "${here}/${target}" ABSOLUTE)
        file(RELATIVE_PATH target "${root}" "${resolved}")
      endif()
      string(REGEX REPLACE "^\\./+" "" target "${target}")
      string(REGEX MATCH "^[^/]+" top "${target}")
      if(NOT top OR target STREQUAL top)
        continue()
      endif()
      list(FIND order_${folder} "${top}" at)
      if(NOT at EQUAL -1)
        file(RELATIVE_PATH rel "${root}" "${f}")
        list(APPEND bad "${rel}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(bad)
  list(JOIN bad "\n  " text)
  message(FATAL_ERROR "Includes against the layer order:\n  ${text}")
endif()
