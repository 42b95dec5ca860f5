#!/usr/bin/env bash
# Builds the browser version into build-web/site (emscripten, in its own CMake build folder beside the native
# ones). Needs the packages of tools/deps.sh's "web" group (./test and ./run --web install them).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="${TAPGAME_WEB_BUILD:-$root/build-web}"
jobs="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
# Debian's emscripten keeps its cache under /usr/share; a user who cannot write there gets a private copy.
if [ ! -w /usr/share/emscripten/cache ] && [ -z "${EM_CACHE:-}" ]; then
  export EM_CACHE="$HOME/.cache/tapgame-emscripten"
  [ -d "$EM_CACHE" ] || cp -r /usr/share/emscripten/cache "$EM_CACHE"
fi
# Debian keeps the modules emscripten's JavaScript optimiser needs (acorn) in /usr/share/nodejs, where a node
# from elsewhere does not look.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
python3 "$root/tools/web/stage.py" vfs "$root" "$out"
# -Oz: the wasm is most of the bytes fetched before the first frame, and its code is under 1% of the page's time.
# Configured every time, so that a build folder made before a change of flags takes it up.
emcmake cmake -G Ninja -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_C_FLAGS_MINSIZEREL="-Oz -DNDEBUG" \
  -DCMAKE_CXX_FLAGS_MINSIZEREL="-Oz -DNDEBUG" -DTAPGAME_WEB_VFS="$out/vfs" >"$out/configure.log" 2>&1 ||
  { cat "$out/configure.log"; exit 1; }
cmake --build "$out" -j "$jobs" --target tapgame_web
python3 "$root/tools/web/stage.py" site "$root" "$out"
