# Fails when a file includes a header from a layer above its own. The layers,
# bottom to top: platform, core, world, enemies, enemies/standard, stages,
# game. A source file and its tests (tests/<layer>/...) may include headers of
# their own layer and of the layers below, never of one above. Within stages/,
# the kit (stages/kit/) serves every stage set and so sits below them: its own
# files include no stage set's header (its tests may, to try a piece in the
# set that uses it).
#
#   cmake -DROOT=<source folder> -P check_layers.cmake
if(NOT ROOT)
  message(FATAL_ERROR "check_layers: give the source folder as -DROOT=...")
endif()

set(LAYERS platform core world enemies enemies/standard stages game)

# The rank of a path below ROOT (or of an include path): the deepest layer
# folder it lies in; -1 for anything else (tools/, tests/support/, <system>).
function(layer_rank path out)
  set(rank -1)
  set(i 0)
  foreach(layer IN LISTS LAYERS)
    if(path MATCHES "^${layer}/")
      set(rank ${i})
    endif()
    math(EXPR i "${i} + 1")
  endforeach()
  set(${out} ${rank} PARENT_SCOPE)
endfunction()

set(files)
foreach(layer IN LISTS LAYERS)
  file(GLOB_RECURSE found RELATIVE "${ROOT}"
       "${ROOT}/${layer}/*.cpp" "${ROOT}/${layer}/*.h"
       "${ROOT}/tests/${layer}/*.cpp" "${ROOT}/tests/${layer}/*.h")
  list(APPEND files ${found})
endforeach()
list(REMOVE_DUPLICATES files)

set(upward)
foreach(f IN LISTS files)
  set(own "${f}")
  string(REGEX REPLACE "^tests/" "" own "${own}")
  layer_rank("${own}" ownRank)
  file(STRINGS "${ROOT}/${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" inc "${line}")
    layer_rank("${inc}" incRank)
    if(incRank GREATER ownRank)
      list(APPEND upward "${f} includes ${inc}")
    elseif(f MATCHES "^stages/kit/" AND inc MATCHES "^stages/" AND NOT inc MATCHES "^stages/kit/")
      list(APPEND upward "${f} includes ${inc}")
    endif()
  endforeach()
endforeach()

if(upward)
  list(JOIN upward "\n  " text)
  message(FATAL_ERROR "Includes that point up a layer (platform < core < world < enemies "
                      "< enemies/standard < stages/kit < stages < game):\n  ${text}")
endif()
list(LENGTH files count)
message(STATUS "Layers hold: ${count} files include only their own layer and those below")
