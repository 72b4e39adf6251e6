#!/usr/bin/env bash
# Installs what the browser build needs and builds its libraries once, into a cache folder
# outside the tree:
#   - Debian's emscripten (the compiler) and the header-only libraries (glm, nlohmann-json, stb);
#   - SDL2, SDL2_mixer (no codecs: the game synthesises its sounds), FreeType and pugixml, from
#     Debian's own source packages (apt-get source), compiled to WebAssembly with emcmake.
# emscripten's own ports are downloaded at build time and are never used here.
#
# The cache is ${CARWASH_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/carwash-web}, one folder a
# package and version (for example sdl2-2.26.5+dfsg-1), each built once; the build tree finds
# them through web-deps.cmake in the cache, which this script writes last.
set -euo pipefail
cd "$(dirname "$0")/.."

cache=${CARWASH_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/carwash-web}
jobs=${CARWASH_WEB_JOBS:-$(( $(nproc) < 6 ? $(nproc) : 6 ))}

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive

# ---- packages from the binary archive: the desktop build's, and the compiler ----
CARWASH_EXTRA_PACKAGES="emscripten dpkg-dev ${CARWASH_EXTRA_PACKAGES:-}" bash scripts/deps.sh

# Debian's emscripten runs its JavaScript tools with node and finds acorn under
# /usr/share/nodejs; a node that is not Debian's own does not look there.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# ---- the source archive: deb-src entries beside the machine's deb entries ----
has_deb_src() {
  grep -rqsE '^[[:space:]]*(Types:.*\bdeb-src\b|deb-src[[:space:]])' /etc/apt/sources.list /etc/apt/sources.list.d/
}
if ! has_deb_src; then
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    src_list=/etc/apt/sources.list.d/carwash-web-src.sources
    # deb822: the same archives, suites and keys, as source entries.
    sed -E 's/^Types:.*$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      "${sudo_cmd[@]}" tee "$src_list" >/dev/null
  elif [ -f /etc/apt/sources.list ]; then
    src_list=/etc/apt/sources.list.d/carwash-web-src.list
    grep -E '^[[:space:]]*deb[[:space:]]' /etc/apt/sources.list | sed -E 's/^([[:space:]]*)deb([[:space:]])/\1deb-src\2/' |
      "${sudo_cmd[@]}" tee "$src_list" >/dev/null
  else
    echo "web-deps: no apt sources found to add source entries to; add deb-src entries and run again" >&2
    exit 1
  fi
  echo "Enabled the source archive: $src_list"
  "${sudo_cmd[@]}" apt-get update -qq
fi
if ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package:'; then
  "${sudo_cmd[@]}" apt-get update -qq
fi

mkdir -p "$cache/src" "$cache/headers"

# The version of a source package that apt would fetch.
source_version() {
  apt-cache showsrc "$1" | awk '/^Version:/ { print $2; exit }'
}

# Fetches and unpacks source package $1 at version $2 in $cache/src; prints the unpacked folder.
fetch_source() {
  local pkg=$1 version=$2
  local upstream=${version#*:}
  upstream=${upstream%-*}
  local dir="$cache/src/$pkg-$upstream"
  if [ ! -f "$dir/.unpacked-$version" ]; then
    rm -rf "$dir"
    # apt drops privileges to _apt while downloading; give it a folder it may reach and write to.
    local work
    work=$(mktemp -d "${TMPDIR:-/tmp}/carwash-web-src.XXXXXX")
    chmod 755 "$work"
    if [ "$(id -u)" -eq 0 ] && id _apt >/dev/null 2>&1; then
      chown _apt "$work"
    fi
    (cd "$work" && apt-get source -qq "$pkg=$version" >&2)
    local unpacked
    unpacked=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1)
    mv "$unpacked" "$dir"
    rm -rf "$work"
    touch "$dir/.unpacked-$version"
  fi
  printf '%s\n' "$dir"
}

# Builds the CMake project of source package $1 into $cache/<name>-<version>, once.
# The remaining arguments are CMake options.
built_prefix=
build_cmake_package() {
  local pkg=$1 name=$2
  shift 2
  local version
  version=$(source_version "$pkg")
  if [ -z "$version" ]; then
    echo "web-deps: apt knows no source package $pkg; is the source archive enabled?" >&2
    exit 1
  fi
  local prefix="$cache/$name-$version"
  built_prefix=$prefix
  # The stamp holds the version and the options: changed options build the package again.
  local stamp="$version $*"
  if [ -f "$prefix/.built" ] && [ "$(cat "$prefix/.built")" = "$stamp" ]; then
    echo "$name $version: already built in $prefix"
    return
  fi
  local dir
  dir=$(fetch_source "$pkg" "$version")
  local build="$cache/build/$name-$version"
  rm -rf "$build" "$prefix"
  local start=$SECONDS
  echo "$name $version: building into $prefix (log: $build.log)"
  mkdir -p "$(dirname "$build")"
  if ! {
    emcmake cmake -S "$dir" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
      -DBUILD_SHARED_LIBS=OFF "$@" &&
      cmake --build "$build" -j"$jobs" &&
      cmake --install "$build"
  } >"$build.log" 2>&1; then
    echo "web-deps: building $name failed; the end of $build.log:" >&2
    tail -n 30 "$build.log" >&2
    exit 1
  fi
  echo "$stamp" >"$prefix/.built"
  # The unpacked source and the build tree are not needed again (about 100 MB for SDL2).
  rm -rf "$build" "$dir"
  echo "$name $version: built in $((SECONDS - start)) s"
}

# SDL2: the browser's video, events, touch and audio. No threads: the game runs on the main thread.
# Only the subsystems the game and SDL_mixer use (no 2D renderer, joysticks, haptics, power,
# sensors, locale, URL opening or paths: the game has its own). Its configure checks are most of
# the time (each one an emcc link of about a second); they only ask whether a header declares a
# function, so they are compiled into a static library instead of linked (a tenth of the time).
build_cmake_package libsdl2 sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF \
  -DSDL_PTHREADS=OFF -DSDL_RENDER=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_POWER=OFF \
  -DSDL_SENSOR=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_FILESYSTEM=OFF -DSDL_DISKAUDIO=OFF \
  -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY
sdl2_prefix=$built_prefix

# SDL2_mixer: chunks and channels only; every codec off, so nothing else is needed.
build_cmake_package libsdl2-mixer sdl2-mixer -DCMAKE_PREFIX_PATH="$sdl2_prefix" -DCMAKE_FIND_ROOT_PATH="$sdl2_prefix" \
  -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_VORBIS= -DSDL2MIXER_WAVE=OFF
mixer_prefix=$built_prefix

# FreeType: TrueType fonts only (no zlib, bzip2, PNG, HarfBuzz or Brotli).
build_cmake_package freetype freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
freetype_prefix=$built_prefix

# pugixml: the localization dictionary.
build_cmake_package pugixml pugixml -DPUGIXML_BUILD_TESTS=OFF
pugixml_prefix=$built_prefix

# Header-only libraries from the Debian packages, reached through links, so the browser build
# never puts the desktop's /usr/include (with its C library headers) on its include path.
for h in glm nlohmann stb; do
  if [ ! -e "/usr/include/$h" ]; then
    echo "web-deps: /usr/include/$h is missing; is its -dev package installed?" >&2
    exit 1
  fi
  ln -sfn "/usr/include/$h" "$cache/headers/$h"
done

cat >"$cache/web-deps.cmake.tmp" <<EOF
# Written by scripts/web-deps.sh: the browser build's libraries, compiled to WebAssembly.
set(CARWASH_WEB_SDL2_PREFIX "$sdl2_prefix")
set(CARWASH_WEB_SDL2_MIXER_PREFIX "$mixer_prefix")
set(CARWASH_WEB_FREETYPE_PREFIX "$freetype_prefix")
set(CARWASH_WEB_PUGIXML_PREFIX "$pugixml_prefix")
set(CARWASH_WEB_HEADERS "$cache/headers")
set(CARWASH_WEB_EMSCRIPTEN_VERSION "$(emcc -dumpversion)")
EOF
mv "$cache/web-deps.cmake.tmp" "$cache/web-deps.cmake"
echo "Browser libraries ready: $cache/web-deps.cmake"
