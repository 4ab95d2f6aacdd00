#!/bin/sh
# The sanitizer run: builds the program, its tests and the fuzz targets with clang under
# AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/, runs every test there, then
# runs each fuzz target for SONVALE_FUZZ_SECONDS seconds (60 unless set; 0 skips them).
# Fails on any sanitizer report, from a test or from any process a test starts. An input that
# makes a fuzz target fail is copied to fuzz/crashes/<target>/, to be kept as a regression case.
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="$ROOT/build-asan"
REPORTS="$BUILD/sanitizer-reports"
FUZZ_SECONDS=${SONVALE_FUZZ_SECONDS:-60}
JOBS=$(nproc)
if [ "$JOBS" -gt 8 ]; then JOBS=8; fi

# The build runs the test programs too, to list their tests: the same suppressions apply there.
export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan-suppressions.txt:print_suppressions=0"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DSONVALE_SANITIZE=ON -DSONVALE_FUZZ=ON -DSONVALE_BENCH=OFF >/dev/null
cmake --build "$BUILD" --parallel "$JOBS"

# Every process writes its reports to a file of its own there, so that one from a child
# process, which its test may not look at, still fails the run. Tests drop to the user nobody.
rm -rf "$REPORTS"
mkdir -p "$REPORTS"
chmod 1777 "$REPORTS"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$REPORTS/report"
export ASAN_OPTIONS="detect_leaks=1:log_path=$REPORTS/report"
export QT_QPA_PLATFORM=offscreen
status=0
ctest --test-dir "$BUILD" --output-on-failure --parallel "$JOBS" --timeout 900 || status=1
if [ -n "$(ls "$REPORTS")" ]; then
    echo "Sanitizer reports:"
    cat "$REPORTS"/*
    status=1
fi
[ "$status" -eq 0 ] || exit "$status"
echo "Sanitizer run clean: every test passed with no report."

[ "$FUZZ_SECONDS" -gt 0 ] || exit 0
# Each target on its own core, at once; their reports go to their logs.
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export ASAN_OPTIONS="detect_leaks=1"
for target in "$BUILD"/fuzz/fuzz_*; do
    [ -f "$target" ] && [ -x "$target" ] || continue
    name=${target##*/fuzz_}
    work="$BUILD/fuzz/work-$name"
    rm -rf "$work"
    mkdir -p "$work/corpus"
    # New inputs go to the first folder, in the build tree; the committed ones are only read.
    set -- "$work/corpus" "$ROOT/fuzz/corpus/$name"
    if [ -d "$ROOT/fuzz/crashes/$name" ]; then set -- "$@" "$ROOT/fuzz/crashes/$name"; fi
    "$target" -max_total_time="$FUZZ_SECONDS" -timeout=20 -print_final_stats=1 -artifact_prefix="$work/" "$@" \
        >"$work/log" 2>&1 &
done
wait
for log in "$BUILD"/fuzz/work-*/log; do
    work=${log%/log}
    name=${work##*/work-}
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    found=$(find "$work" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \))
    if [ -n "$found" ]; then
        mkdir -p "$ROOT/fuzz/crashes/$name"
        cp $found "$ROOT/fuzz/crashes/$name/"
        tail -n 60 "$log"
        echo "fuzz $name: FAILED; the input is kept in fuzz/crashes/$name/"
        status=1
    elif [ -z "$runs" ]; then
        tail -n 60 "$log"
        echo "fuzz $name: FAILED; it stopped before its end, see $log"
        status=1
    else
        echo "fuzz $name: $runs executions in ${FUZZ_SECONDS} s, no finding"
    fi
done
exit "$status"
