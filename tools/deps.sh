# Installs the Debian packages a command needs, or says which apt-get line to run.
# Sourced by ./test and ./run.

deps_build=(cmake g++ make pkg-config nlohmann-json3-dev libgtest-dev libbenchmark-dev libcli11-dev)
deps_play=(libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-dejavu-core xvfb xauth)

ensure_packages() {
  local wanted=() missing=() p
  for group in "$@"; do
    case "$group" in
      build) wanted+=("${deps_build[@]}") ;;
      play) wanted+=("${deps_play[@]}") ;;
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
