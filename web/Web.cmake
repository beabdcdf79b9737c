# The browser build: included by the top-level CMakeLists when the toolchain is Emscripten.
# scripts/web-deps builds every library into build/web-deps/prefix (static, from Debian's sources);
# this file points the build at them, names their static targets the way the rest of the build
# links them, and turns the game executable into the page's script, wasm and preloaded assets.

set(CLOUDHOP_TESTS OFF)
set(CLOUDHOP_BENCH OFF)
# Plain -I for the libraries: as system folders they would come after Emscripten's own SDL 1 headers.
set(CMAKE_NO_SYSTEM_FROM_IMPORTED ON)

set(CLOUDHOP_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Libraries built by scripts/web-deps")
if(NOT EXISTS "${CLOUDHOP_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "No web libraries in ${CLOUDHOP_WEB_DEPS}: run scripts/web-deps (scripts/web does)")
endif()
list(PREPEND CMAKE_PREFIX_PATH "${CLOUDHOP_WEB_DEPS}")
list(PREPEND CMAKE_FIND_ROOT_PATH "${CLOUDHOP_WEB_DEPS}")

# CMake's Emscripten platform does not say how to link a whole archive; wasm-ld takes the GNU flags.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# SDL_image's package asks for libjpeg and libpng even when it reads both with the stb_image inside
# it, as it does here: empty stand-ins satisfy the question.
foreach(_t JPEG::JPEG PNG::PNG)
  if(NOT TARGET ${_t})
    add_library(${_t} INTERFACE IMPORTED)
  endif()
endforeach()

# EM_ASM's JavaScript names its arguments $0, $1 ...: not identifiers the compiler should warn of
# (after -Wpedantic, which would turn the warning back on).
list(APPEND CLOUDHOP_WARNINGS -Wno-dollar-in-identifier-extension)
# C++ exceptions carry content errors to the runner; the page's libc++ is the one with them enabled.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Debian's Emscripten has C++20 coroutines in its compiler but not the <coroutine> header.
include_directories(BEFORE SYSTEM "${CMAKE_CURRENT_LIST_DIR}/compat")

# Called once the packages are found: the static libraries stand in for the names the native build
# links (SDL's and zstd's packages name their static targets apart from their shared ones); a package
# the build did not ask for (SDL_ttf, now that text is drawn from our pixel font) is passed over.
macro(cloudhop_web_libraries)
  foreach(pair "SDL2::SDL2=SDL2::SDL2-static" "SDL2_image::SDL2_image=SDL2_image::SDL2_image-static"
               "SDL2_mixer::SDL2_mixer=SDL2_mixer::SDL2_mixer-static" "SDL2_ttf::SDL2_ttf=SDL2_ttf::SDL2_ttf-static")
    string(REPLACE "=" ";" names "${pair}")
    list(GET names 0 wanted)
    list(GET names 1 static)
    if(NOT TARGET ${wanted} AND TARGET ${static})
      add_library(${wanted} ALIAS ${static})
    endif()
  endforeach()
  set(CLOUDHOP_ZSTD zstd::libzstd_static)
endmacro()

# The executable becomes cloudhop.js + cloudhop.wasm + cloudhop.data (the assets, mounted at
# /assets), next to the page (web/index.html, web/page.js) copied into the build folder.
function(cloudhop_web_page target)
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sFORCE_FILESYSTEM=1 -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','addRunDependency','removeRunDependency']" -sEXIT_RUNTIME=0
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
    # SDL's browser audio calls these two helpers of Emscripten's library by name.
    # (read from a file: their names start with a dollar sign, which the shell would eat)
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_FUNCTION_LIST_DIR}/library-funcs.json"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--exclude-file *.md" "SHELL:--exclude-file *.tiled-project")
  # Changed assets must reach the .data package even when no code changed.
  file(GLOB_RECURSE _assets CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${_assets})
  foreach(f index.html page.js)
    configure_file("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${f}" "${CMAKE_BINARY_DIR}/${f}" COPYONLY)
  endforeach()
endfunction()
