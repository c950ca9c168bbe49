#!/bin/sh
# Runs every fuzz target of a fuzz build for a bounded time, several at once,
# and fails when any of them found a crash, a hang (an input slower than
# FUZZ_TIMEOUT seconds), a leak, too much memory or a sanitizer report.
#   fuzz/run.sh BUILD_DIR [SECONDS] [TARGET ...]
# Each target starts from its seeds in fuzz/corpus/<target>/ (with the
# words of fuzz/dict/<target>.dict, where there is one) and its
# regression inputs in fuzz/regressions/<target>/; what it learns is kept in
# BUILD_DIR/corpus/<target>/ for the next run, never in the repository. An
# input that failed is saved in BUILD_DIR/artifacts/<target>/.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
seconds=${2:-30}
shift $(( $# >= 2 ? 2 : 1 ))
targets=${*:-$(cat "$build/targets.txt")}
jobs=${FUZZ_JOBS:-4}
timeout_s=${FUZZ_TIMEOUT:-5}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:allocator_may_return_null=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

run_one() {
    t=$1
    mkdir -p "$build/corpus/$t" "$build/artifacts/$t" "$here/regressions/$t"
    log="$build/artifacts/$t.log"
    dict=""
    [ -f "$here/dict/$t.dict" ] && dict="-dict=$here/dict/$t.dict"
    # shellcheck disable=SC2086
    if "$build/fuzz_$t" $dict -max_total_time="$seconds" -timeout="$timeout_s" -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$build/artifacts/$t/" \
        "$build/corpus/$t" "$here/corpus/$t" "$here/regressions/$t" >"$log" 2>&1; then
        status=ok
    else
        status=FAILED
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    echo "fuzz: $t: $status, ${runs:-?} inputs in ${seconds} s"
    if [ "$status" != ok ]; then
        grep -E 'ERROR:|SUMMARY:|Test unit written|runtime error' "$log" | head -n 20 | sed "s/^/fuzz: $t: /"
        echo "fuzz: $t: the whole log is $log; copy the input it wrote into fuzz/regressions/$t/ once the reader takes it"
        return 1
    fi
}

failed=0
pids=""
running=0
for t in $targets; do
    run_one "$t" &
    pids="$pids $!"
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        for p in $pids; do wait "$p" || failed=1; done
        pids=""
        running=0
    fi
done
for p in $pids; do wait "$p" || failed=1; done
if [ "$failed" -ne 0 ]; then
    echo "fuzz: FAILED"
    exit 1
fi
echo "fuzz: every target ran ${seconds} s without a finding"
