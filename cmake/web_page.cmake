# The browser page's static files in one folder: the page and the manifest
# from app/web/page, its script, style and service worker from ui/web/page, the program
# (.js and .wasm) beside them, the fonts from Debian's packages and the icons.
# The worker's cache is named by a hash of all of them, so that each build
# that changes anything replaces the files a browser keeps.
#
#   cmake -DSOURCE=<ui/web/page> -DAPP_SOURCE=<app/web/page> -DTARGET=<folder>
#         -DPROGRAM=<tovrandel.js> -P web_page.cmake

get_filename_component(root ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
get_filename_component(program_dir ${PROGRAM} DIRECTORY)
file(MAKE_DIRECTORY ${TARGET}/fonts ${TARGET}/icons)

set(fonts
  /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf
  /usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf
  /usr/share/fonts/truetype/crosextra/Carlito-Bold.ttf
  /usr/share/fonts/truetype/crosextra/Carlito-BoldItalic.ttf
  /usr/share/fonts/opentype/urw-base35/URWBookman-Demi.otf)
set(files)
foreach(font IN LISTS fonts)
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "${font} is missing: scripts/install-deps.sh installs it")
  endif()
  file(COPY ${font} DESTINATION ${TARGET}/fonts)
  get_filename_component(name ${font} NAME)
  list(APPEND files fonts/${name})
endforeach()
foreach(size 48 128 256)
  set(icon ${root}/packaging/icons/png/tovrandel-${size}.png)
  if(EXISTS ${icon})
    file(COPY ${icon} DESTINATION ${TARGET}/icons)
    list(APPEND files icons/tovrandel-${size}.png)
  endif()
endforeach()
# Browsers install a page as an app with icons of 192 and 512 pixels, drawn
# from the desktop icon.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
foreach(size 192 512)
  set(icon ${TARGET}/icons/tovrandel-${size}.png)
  if(NOT EXISTS ${icon} OR ${root}/packaging/icons/tovrandel.svg IS_NEWER_THAN ${icon})
    execute_process(COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${icon}
                            ${root}/packaging/icons/tovrandel.svg COMMAND_ERROR_IS_FATAL ANY)
  endif()
  list(APPEND files icons/tovrandel-${size}.png)
endforeach()
file(COPY ${program_dir}/tovrandel.js ${program_dir}/tovrandel.wasm DESTINATION ${TARGET})
list(APPEND files tovrandel.js tovrandel.wasm)
foreach(page ui.js style.css)
  configure_file(${SOURCE}/${page} ${TARGET}/${page} COPYONLY)
  list(APPEND files ${page})
endforeach()
foreach(page index.html manifest.webmanifest)
  configure_file(${APP_SOURCE}/${page} ${TARGET}/${page} COPYONLY)
  list(APPEND files ${page})
endforeach()

set(hashes "")
foreach(f IN LISTS files)
  file(SHA256 ${TARGET}/${f} h)
  string(APPEND hashes "${f} ${h}\n")
endforeach()
string(SHA256 build "${hashes}")
string(SUBSTRING "${build}" 0 16 BUILD)
list(JOIN files "\",\n  \"" FILE_LIST)
set(FILE_LIST "\"./\",\n  \"${FILE_LIST}\"")
configure_file(${SOURCE}/sw.js ${TARGET}/sw.js @ONLY)
