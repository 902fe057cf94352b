#!/usr/bin/env bash
# Builds the game and the whole test suite with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/ and runs every test under both.
# Run by hand (docs/testing.md), not from CI: the build and the run take a few
# times as long as the plain ones. Extra arguments go to ctest (-R NAME ...).
#
# Undefined behaviour stops the test that hit it. Leaks are reported except
# those inside the graphics driver's library (Mesa, which SDL's offscreen
# video driver loads), listed in scripts/lsan.supp.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
sanitizers="-fsanitize=address,undefined"
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# The build runs its own tools (the archive packer) under the sanitizers too.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLIMO_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$sanitizers -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" >/dev/null
cmake --build build-asan -j "$jobs"

# SDL unloads EGL, and with it Mesa, when its video quits; the leak check at
# exit then sees Mesa's blocks in "<unknown module>", which no suppression can
# name. Loaded ahead of everything, Mesa stays to the end, so its leaks are
# its own (and lsan.supp names it). ASan must then be told that a library
# before its runtime is meant.
arch=$(gcc -print-multiarch 2>/dev/null || echo x86_64-linux-gnu)
keep=()
for lib in "/usr/lib/$arch/libEGL_mesa.so.0" "/usr/lib/$arch/dri/swrast_dri.so"; do
  [ -e "$lib" ] && keep+=("$lib")
done
if [ ${#keep[@]} -gt 0 ]; then
  export LD_PRELOAD="$(IFS=:; echo "${keep[*]}")${LD_PRELOAD:+:$LD_PRELOAD}"
  export ASAN_OPTIONS="$ASAN_OPTIONS:verify_asan_link_order=0"
fi
ctest --test-dir build-asan --output-on-failure -j "$jobs" "$@"
