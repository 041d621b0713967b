# The include check on a small tree (fixture/) with one include against the
# layers of each kind, beside includes that keep to them: it must fail, name
# both folders of each fault on the line of the include, and nothing else.
#
#   cmake -DCHECK=<cmake/layer_includes.cmake> -DFIXTURE=<fixture> -P layer_includes_test.cmake

execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${FIXTURE} -P ${CHECK}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(out "${out}${err}")
if(result EQUAL 0)
  message(FATAL_ERROR "The check passed a tree with includes against the layers:\n${out}")
endif()

set(expected
    # The run-time library on the component layer above it.
    "runtime/clock.h:4: runtime/ includes ui/control.h, but runtime/ does not stand on ui/"
    # The component layer on a game folder.
    "ui/grid.cpp:1: ui/ includes app/form1.h, but ui/ does not stand on app/"
    # A back end on the board's colours: constant-only headers are for the game folders.
    "ui/qt/grid_view.cpp:1: ui/qt/ includes board/colors.h, but ui/qt/ does not stand on board/"
    # One back end on the other.
    "ui/win32/grid_view.cpp:1: ui/win32/ includes ui/qt/style.h, but ui/win32/ does not stand on ui/qt/"
    # A game folder on one beside it.
    "play/shot.cpp:7: play/ includes savegame/writer.h, but play/ does not stand on savegame/"
    # A game folder on a header of the board with code, not one of its constants.
    "fleet/placement.cpp:5: fleet/ includes board/spoken_cells.h, but fleet/ does not stand on board/")
foreach(line IN LISTS expected)
  string(FIND "${out}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "Not reported: ${line}\nThe check said:\n${out}")
  endif()
endforeach()

# Nothing more: the constants, what a folder stands on through another, the
# game's and the programs' files, tests/ and bench/ are all allowed.
string(REGEX MATCHALL "does not stand on" faults "${out}")
list(LENGTH faults reported)
list(LENGTH expected wanted)
if(NOT reported EQUAL wanted)
  message(FATAL_ERROR "${reported} faults reported, ${wanted} expected:\n${out}")
endif()
