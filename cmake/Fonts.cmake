# Finds the distribution's fonts at configure time and copies them into the build's assets.
# DejaVu Sans covers Latin and Cyrillic; Droid Sans Fallback covers Chinese, Japanese and Korean.
# The fonts are data read from the host, also when cross-compiling (the browser build packs them).
set(CARWASH_FONT_SEARCH_DIRS
  /usr/share/fonts/truetype/dejavu /usr/share/fonts/truetype/droid /usr/share/fonts/truetype
  /usr/share/fonts/TTF /usr/share/fonts)
find_file(CARWASH_FONT_LATIN NAMES DejaVuSans.ttf PATHS ${CARWASH_FONT_SEARCH_DIRS} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_file(CARWASH_FONT_LATIN_BOLD NAMES DejaVuSans-Bold.ttf PATHS ${CARWASH_FONT_SEARCH_DIRS} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_file(CARWASH_FONT_CJK NAMES DroidSansFallbackFull.ttf DroidSansFallback.ttf PATHS ${CARWASH_FONT_SEARCH_DIRS} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
foreach(font CARWASH_FONT_LATIN CARWASH_FONT_CJK)
  if(NOT ${font})
    message(FATAL_ERROR "${font} not found: install fonts-dejavu-core and fonts-droid-fallback (scripts/deps.sh does)")
  endif()
endforeach()

function(carwash_copy_fonts target dest)
  set(fonts ${CARWASH_FONT_LATIN} ${CARWASH_FONT_CJK})
  if(CARWASH_FONT_LATIN_BOLD)
    list(APPEND fonts ${CARWASH_FONT_LATIN_BOLD})
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dest}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${fonts} ${dest})
endfunction()
