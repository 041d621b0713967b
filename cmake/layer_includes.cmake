# The layers at include level: every #include "folder/..." of the tree's
# libraries and programs names a folder its own folder stands on (the table
# of docs/layout.md), or one of the constant-only headers below. The link
# check cannot see a header's inline code; this one can. tests/ and bench/
# are not looked at.
#
#   cmake -DROOT=<tree> [-DSTAMP=<file>] -P layer_includes.cmake
#
# Fails with one line for each include against the layers, naming the
# including folder and the included one; touches STAMP when there is none.

cmake_minimum_required(VERSION 3.25)

if(NOT ROOT)
  message(FATAL_ERROR "layer_includes.cmake: ROOT not given")
endif()

# Who stands on whom, directly; what they stand on in turn comes along.
# "game" is the whole game above every game folder (tovrandel_game), and the
# two programs put it on their back end.
set(stands_on_runtime)
set(stands_on_ui runtime)
set(stands_on_ui/qt ui)
set(stands_on_ui/win32 ui)
set(stands_on_ui/web ui)
set(stands_on_app ui runtime)
set(stands_on_play app ui runtime)
set(stands_on_fleet app ui runtime)
set(stands_on_savegame app ui runtime)
set(stands_on_board play app ui)
set(stands_on_game board fleet play savegame app)
set(stands_on_app/main.cpp game ui/qt)
set(stands_on_app/windows game ui/win32)
set(stands_on_app/web game ui/web)
set(layers runtime ui ui/qt ui/win32 ui/web app play fleet savegame board game app/main.cpp
    app/windows app/web)

# Headers of the game folders that hold only constants: every game folder may
# include them, whatever it stands on. What has code must be stood on.
set(constant_headers board/cell_index.h board/colors.h fleet/afloat_colors.h fleet/ship_table.h)
set(game_layers app play fleet savegame board game app/main.cpp app/windows app/web)

# The layer a file of the tree belongs to, by its path from the root; empty
# for one outside the layers.
function(layer_of path out)
  if(path MATCHES "^app/(event_bindings\\.cpp|run_game\\.(cpp|h))$")
    set(layer game)
  elseif(path STREQUAL "app/main.cpp")
    set(layer app/main.cpp)
  elseif(path MATCHES "^(ui/qt|ui/win32|ui/web|app/windows|app/web)/")
    set(layer ${CMAKE_MATCH_1})
  elseif(path MATCHES "^(runtime|ui|app|board|fleet|play|savegame)/")
    set(layer ${CMAKE_MATCH_1})
  else()
    set(layer "")
  endif()
  set(${out} "${layer}" PARENT_SCOPE)
endfunction()

# How a layer is named in a message: by its folder.
function(layer_name layer out)
  if(layer STREQUAL "game")
    set(${out} "the game (app/event_bindings.cpp, app/run_game.*)" PARENT_SCOPE)
  elseif(layer MATCHES "\\.cpp$")
    set(${out} "${layer}" PARENT_SCOPE)
  else()
    set(${out} "${layer}/" PARENT_SCOPE)
  endif()
endfunction()

# Each layer with all it stands on, directly or through another.
foreach(layer IN LISTS layers)
  set(reach ${stands_on_${layer}})
  set(index 0)
  list(LENGTH reach count)
  while(index LESS count)
    list(GET reach ${index} below)
    foreach(further IN LISTS stands_on_${below})
      if(NOT further IN_LIST reach)
        list(APPEND reach ${further})
      endif()
    endforeach()
    math(EXPR index "${index} + 1")
    list(LENGTH reach count)
  endwhile()
  set(reach_${layer} ${layer} ${reach})
endforeach()

file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/runtime/*.h ${ROOT}/runtime/*.cpp
     ${ROOT}/ui/*.h ${ROOT}/ui/*.cpp ${ROOT}/app/*.h ${ROOT}/app/*.cpp ${ROOT}/board/*.h
     ${ROOT}/board/*.cpp ${ROOT}/fleet/*.h ${ROOT}/fleet/*.cpp ${ROOT}/play/*.h ${ROOT}/play/*.cpp
     ${ROOT}/savegame/*.h ${ROOT}/savegame/*.cpp)
list(SORT sources)

set(faults)
foreach(source IN LISTS sources)
  layer_of(${source} from)
  if(from STREQUAL "")
    continue()
  endif()
  file(STRINGS ${ROOT}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">]")
      continue()
    endif()
    set(header ${CMAKE_MATCH_1})
    layer_of(${header} to)
    if(to STREQUAL "" OR to IN_LIST reach_${from})
      continue()
    endif()
    if(header IN_LIST constant_headers AND from IN_LIST game_layers)
      continue()
    endif()
    # The line's number, so that the message leads to it.
    file(READ ${ROOT}/${source} text)
    string(FIND "${text}" "${line}" at)
    string(SUBSTRING "${text}" 0 ${at} before)
    string(REGEX MATCHALL "\n" breaks "${before}")
    list(LENGTH breaks number)
    math(EXPR number "${number} + 1")
    layer_name(${from} from_name)
    layer_name(${to} to_name)
    list(APPEND faults
         "${source}:${number}: ${from_name} includes ${header}, but ${from_name} does not stand on ${to_name}")
  endforeach()
endforeach()

if(faults)
  # Indented, so that CMake prints each on one line.
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes against the layers (docs/layout.md has who stands on whom):\n  ${text}\n")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
