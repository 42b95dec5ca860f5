# Installs the Debian packages a command needs, or says which apt-get line to run.
# Sourced by ./test and ./run.

deps_build=(cmake ninja-build g++ make pkg-config nlohmann-json3-dev libgtest-dev libbenchmark-dev libcli11-dev)
# Only for ./test --fuzz: clang with its libFuzzer and sanitizer runtimes.
deps_fuzz=(clang libclang-rt-14-dev)
deps_play=(libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-dejavu-core xvfb xauth)
# The browser build and its test: the compiler, sound compression, icons from the art, node with npm, Chromium.
# Node and Chromium may come from elsewhere (a node with its own npm, a browser named by CHROMIUM): the Debian
# packages are only installed when the commands are missing.
deps_web=(emscripten python3 opus-tools librsvg2-bin fonts-dejavu-core)
deps_node=(nodejs npm)
deps_browser=(chromium)
# The balance simulator draws its plots with gnuplot (as SVG; no X needed).
deps_simulate=(gnuplot-nox)

ensure_packages() {
  local wanted=() missing=() p
  for group in "$@"; do
    case "$group" in
      build) wanted+=("${deps_build[@]}") ;;
      play) wanted+=("${deps_play[@]}") ;;
      web)
        wanted+=("${deps_web[@]}")
        { command -v node && command -v npm; } >/dev/null 2>&1 || wanted+=("${deps_node[@]}")
        [ -n "${CHROMIUM:-}" ] || command -v chromium >/dev/null 2>&1 || wanted+=("${deps_browser[@]}")
        ;;
      simulate) wanted+=("${deps_simulate[@]}") ;;
      fuzz) wanted+=("${deps_fuzz[@]}") ;;
    esac
  done
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" = 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq && apt-get install -y -qq "${missing[@]}" >/dev/null
  else
    echo "Missing packages. Run this once, then try again:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
}
