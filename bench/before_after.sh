#!/usr/bin/env bash
# The full repaint and the repaint after one value box changed (BM_FullRepaint and
# BM_ValueBoxTick of bench_editor_layout) at 100 % and 200 %, before and after: the benchmark
# built from the sources of revision REV (git archive, under build/) and from the working tree,
# both Release, run in turn in one run. Each round runs the two programs one after the other,
# five repetitions each; the table gives the median of every figure over all the rounds, and the
# ratio after / before.
#   bench/before_after.sh REV [rounds]      (3 rounds by default)
# KORVEL_FONTS_DIR, when set, names the fonts folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -lt 1 ]; then
    echo "usage: bench/before_after.sh REV [rounds]" >&2
    exit 2
fi
if ! commit=$(git -C "$root" rev-parse --verify --quiet "$1^{commit}"); then
    echo "bench/before_after.sh: $1 names no revision" >&2
    exit 2
fi
rounds=${2:-3}
fonts=${KORVEL_FONTS_DIR:-$root/.deps/fonts}
benchmarks=(BM_FullRepaint BM_ValueBoxTick)
scales='(100|200)'
before="$root/build/before-${commit:0:12}"
after="$root/build/release"

# The revision's own sources, laid out once.
if [ ! -f "$before/src/CMakeLists.txt" ]; then
    rm -rf "$before/src"
    mkdir -p "$before/src"
    git -C "$root" archive "$commit" | tar -x -C "$before/src"
fi
build() { # source folder, build folder
    cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVEL_BENCH=ON -DKORVEL_FONTS_DIR="$fonts" \
        >/dev/null
    cmake --build "$2" --target bench_editor_layout >/dev/null
}
echo "Building bench_editor_layout of ${commit:0:12} and of the working tree (Release)"
build "$before/src" "$before/release"
build "$root" "$after"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# One line per repetition: side, benchmark, time in microseconds. Google Benchmark's CSV rows
# are name, iterations, real time, CPU time, time unit, ...; the aggregate rows are left out. One
# benchmark a call, since a CSV report needs the same counters in all of its rows.
run() { # side, program, benchmark
    "$2" --benchmark_filter="^$3/$scales/" --benchmark_repetitions=5 --benchmark_format=csv 2>/dev/null |
        awk -F, -v side="$1" '
            $1 ~ /^"BM_/ && $1 !~ /_(mean|median|stddev|cv)"$/ {
                name = $1; gsub(/"/, "", name); sub(/\/manual_time$/, "", name)
                t = $3; if ($5 == "ns") t /= 1000; else if ($5 == "ms") t *= 1000; else if ($5 == "s") t *= 1e6
                print side, name, t
            }' >>"$work/times"
}
for round in $(seq "$rounds"); do
    echo "Round $round of $rounds"
    for benchmark in "${benchmarks[@]}"; do
        run before "$before/release/bench/bench_editor_layout" "$benchmark"
        run after "$after/bench/bench_editor_layout" "$benchmark"
    done
done

echo
echo "Medians of $rounds rounds of 5 repetitions, in µs of the benchmark thread's CPU time"
sort -k2,2 -k1,1 -k3,3g "$work/times" | awk '
    function median(side, name,    n) {
        n = count[side, name]
        if (n == 0) return -1
        return n % 2 ? value[side, name, (n + 1) / 2] : (value[side, name, n / 2] + value[side, name, n / 2 + 1]) / 2
    }
    { value[$1, $2, ++count[$1, $2]] = $3; if (!($2 in seen)) { seen[$2] = 1; order[++names] = $2 } }
    END {
        printf "%-28s %12s %12s %14s\n", "benchmark (scale, mode)", "before", "after", "after / before"
        for (i = 1; i <= names; ++i) {
            b = median("before", order[i]); a = median("after", order[i])
            if (b > 0 && a >= 0) printf "%-28s %12.1f %12.1f %14.2f\n", order[i], b, a, a / b
            else printf "%-28s %12s %12s %14s\n", order[i], b < 0 ? "-" : sprintf("%.1f", b), a < 0 ? "-" : sprintf("%.1f", a), "-"
        }
    }'
