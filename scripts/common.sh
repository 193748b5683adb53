# Shared by scripts/run and scripts/test: installs the Debian packages that
# are missing, then configures and builds with all cores.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${MENSARO_BUILD:-$ROOT/build}"

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev
  libsqlite3-dev libxlsxwriter-dev
  libgtest-dev libbenchmark-dev
  fonts-dejavu-core fonts-comic-neue unzip
  python3
  xvfb xauth x11-utils
  xdg-utils file
  strace
)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends --no-upgrade "${missing[@]}"
  fi
}

# Ninja where it is installed. A build folder already configured keeps its
# generator (CMake refuses another one there), and so do its settings.
configure() {
  local generator=()
  if [ ! -e "$BUILD/CMakeCache.txt" ] && [ -z "${CMAKE_GENERATOR:-}" ] && command -v ninja >/dev/null; then
    generator=(-G Ninja)
  fi
  cmake -S "$ROOT" -B "$BUILD" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
}

# Everything: the program, its tools, the tests and the benchmarks.
build_all() {
  configure
  cmake --build "$BUILD" -j"$(nproc)"
}

# Only the named targets (and what they need).
build_targets() {
  configure
  cmake --build "$BUILD" -j"$(nproc)" --target "$@"
}
