#!/usr/bin/env bash
# The CPU time the program takes while its window sits untouched: user + system time from
# /proc/<pid>/stat over a span (10 s by default) after start-up has settled, on a virtual display
# of its own, with settings and runtime folders of its own. Builds the Release program first.
#   bench/idle_cpu.sh [seconds]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-10}
build="$root/build/release"

if [ -z "${KORVEL_IDLE_INNER:-}" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVEL_BENCH=OFF >/dev/null
    cmake --build "$build" --target korvel >/dev/null
    exec env KORVEL_IDLE_INNER=1 xvfb-run -a "$0" "$seconds"
fi

work=$(mktemp -d)
mkdir -m 700 "$work/run"
XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run" "$build/bin/korvel" >"$work/program.log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT

# user + system time in clock ticks: fields 14 and 15, counted after the command name's ")".
cpu_ticks() {
    local rest
    rest=$(sed 's/^.*) //' "/proc/$pid/stat")
    read -r -a fields <<<"$rest"
    echo $((fields[11] + fields[12]))
}

sleep 3
start=$(cpu_ticks)
sleep "$seconds"
end=$(cpu_ticks)
hz=$(getconf CLK_TCK)
awk -v t=$((end - start)) -v hz="$hz" -v s="$seconds" \
    'BEGIN { printf "idle CPU over %d s: %.2f s (user + system), %.2f %% of one core\n", s, t / hz, 100 * t / hz / s }'
