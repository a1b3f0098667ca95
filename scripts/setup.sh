#!/usr/bin/env bash
# Installs what the build and the tests need (Debian packages), then configures and builds.
#   scripts/setup.sh run    build the editor (release) and start it
#   scripts/setup.sh test   build with sanitizers and run every test
#   scripts/setup.sh deps   only install the packages
#   scripts/setup.sh bench  build the benchmarks (release) and time the page image against two
#                           other diagram programs (installed for it, never for the build)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libwxgtk3.2-dev libgtk-3-dev
  libcairo2-dev libpango1.0-dev libglib2.0-dev
  libgcab-dev gcab cabextract libdeflate-dev zlib1g-dev
  libjpeg62-turbo-dev libpng-dev libgif-dev libtiff-dev
  libfreetype-dev libfontconfig-dev
  fonts-noto-cjk fonts-ipafont-gothic fonts-ipafont-mincho
  libsdl2-dev
  libcurl4-openssl-dev
  xvfb xauth imagemagick openbox x11-utils xclip libxtst-dev
  poppler-utils libpoppler-glib-dev
)

# Programs the page image benchmark measures against (scripts/bench-peers.sh).
PEERS=(dia graphviz)

install_deps() {
  local missing=()
  for p in "${PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -q
    $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
}

jobs=$(nproc)

case "${1:-test}" in
  deps)
    install_deps
    ;;
  run)
    install_deps
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build build -j "$jobs" --target tessaro roamshow
    shift || true
    exec ./build/bin/tessaro "$@"
    ;;
  bench)
    install_deps "${PEERS[@]}"
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build build -j "$jobs" --target bench_view_PageImage_bench bench_frame_Startup_bench
    exec scripts/bench-peers.sh build
    ;;
  test)
    install_deps
    # The file readers' fuzz targets replay their committed corpora (each input once, no
    # random fuzzing: scripts/fuzz.sh runs campaigns). libFuzzer needs clang: a build of its own.
    if ls fuzz/*_fuzz.cpp >/dev/null 2>&1; then
      CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTESSARO_SANITIZE=ON -DTESSARO_FUZZ=ON -DTESSARO_TESTS=OFF -DTESSARO_BENCH=OFF
      cmake --build build-fuzz -j "$jobs" --target fuzzers
      (cd build-fuzz && ctest --output-on-failure -j "$jobs" -L fuzz)
    fi
    cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTESSARO_SANITIZE=ON -DTESSARO_SHARED_LIBS=ON
    cmake --build build-test -j "$jobs"
    cd build-test
    # Window tests carry the label "window"; they need an X server, which xvfb-run provides.
    xvfb-run -a -s "-screen 0 1600x1000x24" ctest --output-on-failure -L window
    # Those that need a window manager start their own screen with one.
    ctest --output-on-failure -L desktop
    ctest --output-on-failure -j "$jobs" -LE 'window|desktop'
    ;;
  *)
    echo "usage: scripts/setup.sh [run|test|deps|bench]" >&2
    exit 2
    ;;
esac
