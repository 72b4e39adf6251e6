# The browser build: the game compiled to WebAssembly with emscripten, drawing with WebGL 2.
#
#   bash scripts/web-deps.sh                      # once: emscripten and the libraries below
#   emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release
#   cmake --build build-web -j6
#
# SDL2, SDL2_mixer, FreeType and pugixml come from Debian's source packages, compiled by
# scripts/web-deps.sh into a cache folder outside the tree; glm, nlohmann-json and stb are the
# Debian packages' headers. emscripten's own ports (-sUSE_SDL=2 and the like) download their
# sources at build time; they are switched off here and must stay off.
#
# Defines the libraries under the names the desktop's find_package gives them, and
# carwash_web_page(target),
# which makes the game's page of an executable: target.js, target.wasm and target.data (the
# packed assets) beside index.html.

set(CARWASH_WEB_CACHE "" CACHE PATH
  "Folder of the browser build's libraries (scripts/web-deps.sh); empty: \$XDG_CACHE_HOME/carwash-web or ~/.cache/carwash-web")
if(CARWASH_WEB_CACHE)
  set(carwash_web_cache "${CARWASH_WEB_CACHE}")
elseif(DEFINED ENV{CARWASH_WEB_CACHE} AND NOT "$ENV{CARWASH_WEB_CACHE}" STREQUAL "")
  set(carwash_web_cache "$ENV{CARWASH_WEB_CACHE}")
elseif(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(carwash_web_cache "$ENV{XDG_CACHE_HOME}/carwash-web")
else()
  set(carwash_web_cache "$ENV{HOME}/.cache/carwash-web")
endif()
if(NOT EXISTS "${carwash_web_cache}/web-deps.cmake")
  message(FATAL_ERROR "The browser build's libraries are not in ${carwash_web_cache}: run scripts/web-deps.sh "
                      "(or set CARWASH_WEB_CACHE to where it built them) and configure again.")
endif()
include("${carwash_web_cache}/web-deps.cmake")
message(STATUS "Browser build: emscripten ${CARWASH_WEB_EMSCRIPTEN_VERSION}, libraries from ${carwash_web_cache}")

# One static library of the cache as an imported target.
function(carwash_web_library name library include_dir)
  if(NOT EXISTS "${library}")
    message(FATAL_ERROR "${library} is missing: run scripts/web-deps.sh again.")
  endif()
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION "${library}"
                                           INTERFACE_INCLUDE_DIRECTORIES "${include_dir}")
endfunction()

# Named as the desktop's find_package targets, so the layers link the same names on both.
carwash_web_library(SDL2::SDL2 "${CARWASH_WEB_SDL2_PREFIX}/lib/libSDL2.a"
                    "${CARWASH_WEB_SDL2_PREFIX}/include/SDL2")
carwash_web_library(PkgConfig::SDL2_MIXER "${CARWASH_WEB_SDL2_MIXER_PREFIX}/lib/libSDL2_mixer.a"
                    "${CARWASH_WEB_SDL2_MIXER_PREFIX}/include/SDL2")
set_property(TARGET PkgConfig::SDL2_MIXER PROPERTY INTERFACE_LINK_LIBRARIES SDL2::SDL2)
carwash_web_library(Freetype::Freetype "${CARWASH_WEB_FREETYPE_PREFIX}/lib/libfreetype.a"
                    "${CARWASH_WEB_FREETYPE_PREFIX}/include/freetype2")
carwash_web_library(pugixml::pugixml "${CARWASH_WEB_PUGIXML_PREFIX}/lib/libpugixml.a"
                    "${CARWASH_WEB_PUGIXML_PREFIX}/include")
# Header-only libraries from the Debian packages (linked into the cache's headers/ folder, so the
# host's /usr/include never comes on the include path); GL ES 3 is emscripten's own WebGL 2; no threads.
foreach(name glm::glm nlohmann_json::nlohmann_json)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${CARWASH_WEB_HEADERS}")
endforeach()
add_library(PkgConfig::GLES INTERFACE IMPORTED GLOBAL)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# Everything compiled for the browser:
# - no built-in SDL 1 emulation (-sUSE_SDL=0 also keeps its SDL.h off the include path);
# - C++ exceptions caught (the game catches parse errors of data files and of the save);
# - <coroutine> from web/compat: emscripten 3.1.6's libc++ 13 has coroutines only as
#   <experimental/coroutine>, which clang 14 accepts with a deprecation warning.
add_compile_options(-sUSE_SDL=0 -fexceptions -mtail-call -Wno-deprecated-experimental-coroutine)
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/web/compat")
add_link_options(-sUSE_SDL=0 -fexceptions)

function(carwash_web_page target)
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=134217728
    -lidbfs.js
    # SDL2 calls JavaScript helpers (web/library_funcs.txt) that emscripten adds by itself only
    # for its own SDL2 port.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library_funcs.txt
    # The data folder on IndexedDB and the log on the console (web/page.js).
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/page.js"
    "SHELL:--preload-file ${CMAKE_BINARY_DIR}/assets@/assets")
  # The assets are packed at link time: a changed asset links the page again.
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${assets} ${CMAKE_SOURCE_DIR}/web/library_funcs.txt
               ${CMAKE_SOURCE_DIR}/web/page.js)
  # The page links a .js (emscripten 3.1.6 cannot minify its own .html output) and loads it from
  # web/index.html.
  configure_file(${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
endfunction()
