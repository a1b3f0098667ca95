#!/bin/sh
# Retakes the pictures of the user manual (resources/manual/pictures/*.png) from the real main
# window: builds manual_shots in build-test (or $BUILD) and runs it under Xvfb. Check the
# pictures, then commit them; the next build lays out Manual.pdf with them.
set -eu
cd "$(dirname "$0")/.."
build=${BUILD:-build-test}
if [ ! -f "$build/build.ninja" ] && [ ! -f "$build/Makefile" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug
fi
cmake --build "$build" -j4 --target manual_shots
ASAN_OPTIONS=detect_leaks=0 NO_AT_BRIDGE=1 GDK_BACKEND=x11 \
    xvfb-run -a -s "-screen 0 1600x1000x24" "$build/bin/manual_shots" resources/manual/pictures
du -ch resources/manual/pictures/*.png | tail -1
