#!/usr/bin/env bash
# The editor left untouched beside two plain GTK 3 windows of its size (bench/reference/): one
# with an empty 16 ms timer, one bare. Each program runs alone in turn on one virtual display,
# with settings and runtime folders of its own, first with no JACK server and then with one
# (jackd on the dummy driver, under a name of this script's own, stopped at the end). For each:
#   CPU        time on a core of all its threads over the span (/proc/<pid>/task/*/schedstat),
#   wake-ups   voluntary + involuntary context switches of all its threads, per second,
#   first frame  from exec to the first frame drawn, the median of five starts taken in turn
#              with the other programs' (each is started through bench_stamp_exec, and
#              KORVEL_FIRST_FRAME_STAMP makes it print the moment it draws its first frame),
#   memory     resident, private and shared apart (/proc/<pid>/smaps_rollup, end of the span).
# The span starts 3 s after the first frame. The table gives each figure's ratio to its
# reference: the timer window for CPU and wake-ups, the bare window for the others.
# Builds the Release programs first (KORVEL_FONTS_DIR, when set, names the fonts folder).
#   bench/idle_cpu.sh [seconds]      (30 s by default: six spans in all)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
starts=5
build="$root/build/release"

if [ -z "${KORVEL_IDLE_INNER:-}" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVEL_BENCH=ON \
        ${KORVEL_FONTS_DIR:+"-DKORVEL_FONTS_DIR=$KORVEL_FONTS_DIR"} >/dev/null
    cmake --build "$build" --target korvel bench_reference_window bench_stamp_exec >/dev/null
    exec env KORVEL_IDLE_INNER=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$seconds"
fi

stamp="$build/bench/reference/bench_stamp_exec"
reference="$build/bench/reference/bench_reference_window"
server="korvel-idle-$$"
work=$(mktemp -d)
pid=""
jackd_pid=""

stop() { # process id
    kill "$1" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}
cleanup() {
    if [ -n "$pid" ]; then stop "$pid"; fi
    if [ -n "$jackd_pid" ]; then stop "$jackd_pid"; fi
    rm -rf "$work"
}
trap cleanup EXIT

# Nanoseconds on a core and context switches, summed over the program's threads.
thread_totals() {
    local cpu switches
    cpu=$(cat /proc/"$pid"/task/*/schedstat 2>/dev/null | awk '{ n += $1 } END { printf "%.0f", n }')
    switches=$(cat /proc/"$pid"/task/*/status 2>/dev/null |
        awk '/^(non)?voluntary_ctxt_switches:/ { n += $2 } END { printf "%.0f", n }')
    echo "$cpu $switches"
}

declare -A result # "<phase>.<program>.<figure>" -> value

# Starts a program in a folder of its own and waits for its first frame; sets pid.
launch() { # folder, command...
    local dir=$1
    shift
    rm -rf "$dir" && mkdir -p "$dir/config" && mkdir -m 700 "$dir/run"
    XDG_CONFIG_HOME="$dir/config" XDG_RUNTIME_DIR="$dir/run" KORVEL_FIRST_FRAME_STAMP=1 \
        "$stamp" "$@" >"$dir/log" 2>&1 &
    pid=$!
    for _ in $(seq 400); do
        grep -q '^first-frame ' "$dir/log" && return 0
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "$* ended before its first frame:" >&2
            cat "$dir/log" >&2
            exit 1
        fi
        sleep 0.05
    done
    echo "$* drew no frame within 20 s" >&2
    exit 1
}

# Milliseconds from exec to the first frame, from a launch's log.
frame_ms() { # folder
    awk '/^start / { a = $2 } /^first-frame / && !b { b = $2 } END { print (b - a) / 1e6 }' "$1/log"
}

# Starts one of the three programs (editor, timer, bare).
launch_program() { # folder, program
    case $2 in
    editor) launch "$1" "$build/bin/korvel" ;;
    timer) launch "$1" "$reference" --timer ;;
    bare) launch "$1" "$reference" ;;
    esac
}

# The untouched span of one program, and its memory at the end of it.
measure() { # phase, program
    local key="$1.$2" cpu0 switches0 cpu1 switches1 private shared
    launch_program "$work/$1-$2" "$2"
    sleep 3
    read -r cpu0 switches0 < <(thread_totals)
    sleep "$seconds"
    read -r cpu1 switches1 < <(thread_totals)
    read -r private shared < <(awk '/^Private_(Clean|Dirty):/ { p += $2 } /^Shared_(Clean|Dirty):/ { s += $2 }
                                    END { print p, s }' "/proc/$pid/smaps_rollup")
    stop "$pid"
    pid=""
    result[$key.cpu]=$(awk -v a="$cpu0" -v b="$cpu1" -v s="$seconds" 'BEGIN { print 100 * (b - a) / 1e9 / s }')
    result[$key.wakeups]=$(awk -v a="$switches0" -v b="$switches1" -v s="$seconds" 'BEGIN { print (b - a) / s }')
    result[$key.private]=$(awk -v k="$private" 'BEGIN { print k / 1024 }')
    result[$key.shared]=$(awk -v k="$shared" 'BEGIN { print k / 1024 }')
}

# The start-up of each program: the median of its starts, which take turns with the other
# programs' so that a busy moment of the machine falls on all of them alike.
first_frames() { # phase
    local program dir
    declare -A taken # program -> its times, one a line
    for _ in $(seq "$starts"); do
        for program in editor timer bare; do
            dir="$work/$1-$program-start"
            launch_program "$dir" "$program"
            stop "$pid"
            pid=""
            taken[$program]+="$(frame_ms "$dir")"$'\n'
        done
    done
    for program in editor timer bare; do
        result[$1.$program.frame]=$(printf '%s' "${taken[$program]}" | sort -g |
            awk '{ t[NR] = $1 } END { print NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2 }')
    done
}

measure_all() { # phase
    first_frames "$1"
    measure "$1" editor
    measure "$1" timer
    measure "$1" bare
}

# Every program looks for the script's own server only, and none starts one of its own.
export JACK_DEFAULT_SERVER="$server" JACK_NO_START_SERVER=1
measure_all none

jackd --no-realtime --name "$server" -d dummy -r 48000 -p 256 >"$work/jackd.log" 2>&1 &
jackd_pid=$!
if ! timeout 20 jack_wait --server "$server" --wait --timeout 15 >/dev/null 2>&1; then
    echo "jackd -d dummy could not start:" >&2
    cat "$work/jackd.log" >&2
    exit 1
fi
measure_all jack
stop "$jackd_pid"
jackd_pid=""

row() { # phase, label, figure, format, reference, reference name
    local key="$1" figure=$3 format=$4 editor timer bare ref ratio
    editor=${result[$key.editor.$figure]}
    timer=${result[$key.timer.$figure]}
    bare=${result[$key.bare.$figure]}
    ref=${result[$key.$5.$figure]}
    ratio=$(awk -v e="$editor" -v r="$ref" 'BEGIN { if (r > 0) printf "%.2f", e / r; else print "n/a" }')
    printf "%-22s %10${format} %12${format} %10${format} %8s  editor / %s\n" "$2" "$editor" "$timer" "$bare" \
        "$ratio" "$6"
}

table() { # phase, heading
    echo
    printf "%-22s %10s %12s %10s %8s\n" "$2" editor "16 ms timer" bare ratio
    row "$1" "CPU, % of one core" cpu .3f timer "timer window"
    row "$1" "wake-ups per second" wakeups .1f timer "timer window"
    row "$1" "first frame, ms" frame .1f bare "bare window"
    row "$1" "private memory, MiB" private .1f bare "bare window"
    row "$1" "shared memory, MiB" shared .1f bare "bare window"
}

echo "Each program alone on one virtual display, untouched for $seconds s (from 3 s after its first frame)"
table none "no JACK server"
table jack "with a JACK server"
