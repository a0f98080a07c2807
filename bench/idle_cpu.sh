#!/usr/bin/env bash
# The editor left untouched beside plain GTK 3 windows (bench/reference/), in one table of the
# editor's figures, its references' and their ratios against the targets:
#   idle CPU, no MIDI system              window with an empty 16 ms timer             <= 1.25
#   idle CPU, JACK running                bare window with two idle JACK clients       <= 1.25
#                                         16 ms timer window with two idle JACK clients  <= 1.25
#   exec to first frame, no MIDI system   bare window                                  <= 1.25
#   exec to first frame, JACK running     bare window with two JACK clients            <= 1.25
#   anonymous memory, scale 1 / scale 2   bare window of the editor's size at that scale  <= 1.3 / 1.6
# Each program runs alone in turn on one virtual display, with settings and runtime folders of its
# own, first with no MIDI system (no ALSA sequencer, no JACK server) and then with a JACK server
# (jackd on the dummy driver, under a name of this script's own, stopped at the end). The two JACK
# clients of the reference stand for the editor's own (its MIDI input and output), each with a
# port and a process callback, so that their wake-ups are the floor with JACK. The editor's own
# 16 ms tick is a floor too: against the bare window with the two clients alone, even a tick that
# does nothing costs what the empty timer does, so the idle CPU with JACK is also given against the
# timer window with the two clients, both floors together. The figures:
#   CPU        time on a core of all its threads over the span (/proc/<pid>/task/*/schedstat),
#   wake-ups   voluntary + involuntary context switches of all its threads, per second,
#   first frame  from exec to the first frame drawn, the median of the starts taken in turn with
#              the other programs' of the phase (each is started through bench_stamp_exec, and
#              KORVEL_FIRST_FRAME_STAMP makes it print the moment it draws its first frame),
#   memory     the Anonymous: line of /proc/<pid>/smaps_rollup at the end of the span (what is
#              private and what is shared moves with the other programs on the machine; this not).
# Each span starts 3 s after its first frame. The editor at scale 2 starts with a settings file
# that sets the 200 % step; each window's size is checked at the end of its span (xwininfo).
# The editor keeps the toolkit from loading its GL driver, which it never draws with; for reading
# the table, the bare window is also measured with GL turned off the same way.
# Builds the Release programs first (KORVEL_FONTS_DIR, when set, names the fonts folder).
#   bench/idle_cpu.sh [seconds]      (each program's untouched time, in three spans; 30 s by
#                                    default: about 7 minutes in all)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
spans=3 # spans of each program, taken in turn with the other programs', for the medians
span=$(awk -v s="$seconds" -v n="$spans" 'BEGIN { print s / n }')
starts=11 # starts of each program for its first-frame median (they take a second or so each)
build="$root/build/release"
size1=964x671   # the editor's client area at scale 1
size2=1928x1342 # and at scale 2

if [ -z "${KORVEL_IDLE_INNER:-}" ]; then
    for tool in jackd jack_wait xvfb-run xwininfo; do
        command -v "$tool" >/dev/null || { echo "$tool is missing (Debian: jackd2, xvfb, x11-utils)" >&2; exit 1; }
    done
    if [ -e /dev/snd/seq ]; then
        echo "This machine has an ALSA sequencer (/dev/snd/seq), which the editor would take before JACK:" >&2
        echo "the figures with no MIDI system and with JACK cannot be taken here." >&2
        exit 1
    fi
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVEL_BENCH=ON \
        ${KORVEL_FONTS_DIR:+"-DKORVEL_FONTS_DIR=$KORVEL_FONTS_DIR"} >/dev/null
    cmake --build "$build" --target korvel bench_reference_window bench_stamp_exec >/dev/null
    exec env KORVEL_IDLE_INNER=1 xvfb-run -a -s "-screen 0 2048x1536x24" "$0" "$seconds"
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

# What a program of the script is: its command, its window's title and size, the settings file
# it starts with (none when empty) and the variables it starts with beside the script's own.
describe() { # program; sets command, title, size, settings, variables
    title="bare window" size=$size1 settings="" variables=()
    case $1 in
    editor) command=("$build/bin/korvel") title="Korvel HX Control Interface" ;;
    editor-2x)
        command=("$build/bin/korvel") title="Korvel HX Control Interface" size=$size2
        settings=$'[SETTINGS]\ngui_scale_index=4\ngui_scale_percent=100\n'
        ;;
    timer) command=("$reference" --timer) title="16 ms timer window" ;;
    bare) command=("$reference") ;;
    bare-2x) command=("$reference" --size "$size2") size=$size2 ;;
    bare-jack) command=("$reference" --jack-clients 2) ;;
    bare-nogl) command=("$reference") variables=(GDK_GL=disable) ;;
    timer-jack) command=("$reference" --timer --jack-clients 2) title="16 ms timer window" ;;
    esac
}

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
launch() { # folder, program
    local dir=$1
    describe "$2"
    rm -rf "$dir" && mkdir -p "$dir/config/Korvel" && mkdir -m 700 "$dir/run"
    if [ -n "$settings" ]; then printf '%s' "$settings" >"$dir/config/Korvel/Korvel.ini"; fi
    env XDG_CONFIG_HOME="$dir/config" XDG_RUNTIME_DIR="$dir/run" KORVEL_FIRST_FRAME_STAMP=1 "${variables[@]}" \
        "$stamp" "${command[@]}" >"$dir/log" 2>&1 &
    pid=$!
    for _ in $(seq 400); do
        grep -q '^first-frame ' "$dir/log" && return 0
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "$2 (${command[*]}) ended before its first frame:" >&2
            cat "$dir/log" >&2
            exit 1
        fi
        sleep 0.05
    done
    echo "$2 (${command[*]}) drew no frame within 20 s" >&2
    exit 1
}

# Milliseconds from exec to the first frame, from a launch's log.
frame_ms() { # folder
    awk '/^start / { a = $2 } /^first-frame / && !b { b = $2 } END { print (b - a) / 1e6 }' "$1/log"
}

# The median of numbers, one a line.
median() {
    sort -g | awk '{ t[NR] = $1 } END { print NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2 }'
}

declare -A spanned # "<phase>.<program>.<figure>" -> the figure of each span, one a line

# One untouched span of a program, and its memory at the end of it.
measure() { # phase, program
    local key="$1.$2" cpu0 switches0 cpu1 switches1 anonymous shown
    launch "$work/$1-$2" "$2"
    sleep 3
    read -r cpu0 switches0 < <(thread_totals)
    sleep "$span"
    read -r cpu1 switches1 < <(thread_totals)
    anonymous=$(awk '/^Anonymous:/ { a = $2 } END { print a + 0 }' "/proc/$pid/smaps_rollup")
    shown=$(xwininfo -name "$title" 2>&1 | awk '/^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print w "x" h }')
    if [ "$shown" != "$size" ]; then
        echo "$2: the window \"$title\" is $shown, not $size" >&2
        exit 1
    fi
    stop "$pid"
    pid=""
    spanned[$key.cpu]+=$(awk -v a="$cpu0" -v b="$cpu1" -v s="$span" 'BEGIN { print 100 * (b - a) / 1e9 / s }')$'\n'
    spanned[$key.wakeups]+=$(awk -v a="$switches0" -v b="$switches1" -v s="$span" 'BEGIN { print (b - a) / s }')$'\n'
    spanned[$key.anonymous]+=$(awk -v k="$anonymous" 'BEGIN { print k / 1024 }')$'\n'
}

# The spans of each program given, taken in turn with the other programs' as the starts are, and
# the median of each figure.
measure_spans() { # phase, programs...
    local phase=$1 program figure
    shift
    for _ in $(seq "$spans"); do
        for program in "$@"; do measure "$phase" "$program"; done
    done
    for program in "$@"; do
        for figure in cpu wakeups anonymous; do
            result[$phase.$program.$figure]=$(printf '%s' "${spanned[$phase.$program.$figure]}" | median)
        done
    done
}

# The start-up of each program given: the median of its starts, which take turns with the other
# programs' so that a busy moment of the machine falls on all of them alike.
first_frames() { # phase, programs...
    local phase=$1 program dir
    shift
    declare -A taken # program -> its times, one a line
    for _ in $(seq "$starts"); do
        for program in "$@"; do
            dir="$work/$phase-$program-start"
            launch "$dir" "$program"
            stop "$pid"
            pid=""
            taken[$program]+="$(frame_ms "$dir")"$'\n'
        done
    done
    for program in "$@"; do
        result[$phase.$program.frame]=$(printf '%s' "${taken[$program]}" | median)
    done
}

# Every program looks for the script's own server only, and none starts one of its own.
export JACK_DEFAULT_SERVER="$server" JACK_NO_START_SERVER=1
first_frames none editor bare bare-nogl
measure_spans none editor timer bare bare-nogl editor-2x bare-2x

jackd --no-realtime --name "$server" -d dummy -r 48000 -p 256 >"$work/jackd.log" 2>&1 &
jackd_pid=$!
if ! timeout 20 jack_wait --server "$server" --wait --timeout 15 >/dev/null 2>&1; then
    echo "jackd -d dummy could not start:" >&2
    cat "$work/jackd.log" >&2
    exit 1
fi
first_frames jack editor bare-jack
measure_spans jack editor bare-jack timer-jack
stop "$jackd_pid"
jackd_pid=""

# One row: the editor's figure beside its reference's, and with a target the ratio's verdict.
row() { # label, figure, format, unit, editor key, reference key, reference name[, target]
    local editor=${result[$5.$2]} ref=${result[$6.$2]} ratio verdict=""
    ratio=$(awk -v e="$editor" -v r="$ref" 'BEGIN { if (r > 0) printf "%.2f", e / r; else print "n/a" }')
    if [ -n "${8:-}" ]; then
        verdict=$(awk -v q="$ratio" -v t="$8" 'BEGIN { print (q != "n/a" && q + 0 <= t + 0) ? "within" : "over" }')
    fi
    LC_NUMERIC=C printf "%-37s %9${3} %-3s %9${3} %-3s  %-42s %6s  %-7s %s\n" "$1" "$editor" "$4" "$ref" "$4" "$7" "$ratio" \
        "${8:+<= $8}" "$verdict"
}
heading() { # title[, "target"]
    printf "\n%-37s %13s %13s  %-42s %6s  %s\n" "$1" editor reference "reference window" ratio "${2:-}"
}

echo "Each program alone on one virtual display, untouched for $spans spans of $span s taken in turn, each from"
echo "3 s after its first frame: the medians of the spans; memory at the end of a span; first frames the"
echo "median of $starts starts taken in turn."
heading "figure" target
row "idle CPU, no MIDI system" cpu .3f % none.editor none.timer "window with an empty 16 ms timer" 1.25
row "idle CPU, JACK running" cpu .3f % jack.editor jack.bare-jack "bare window with two idle JACK clients" 1.25
row "idle CPU, JACK running" cpu .3f % jack.editor jack.timer-jack "16 ms timer window, two idle JACK clients" 1.25
row "exec to first frame, no MIDI system" frame .1f ms none.editor none.bare "bare window" 1.25
row "exec to first frame, JACK running" frame .1f ms jack.editor jack.bare-jack "bare window with two JACK clients" 1.25
row "anonymous memory, scale 1" anonymous .1f MiB none.editor none.bare "bare window ($size1)" 1.3
row "anonymous memory, scale 2" anonymous .1f MiB none.editor-2x none.bare-2x "bare window ($size2)" 1.6
heading "for reading the table"
row "wake-ups per second, no MIDI system" wakeups .1f "" none.editor none.timer "window with an empty 16 ms timer"
row "exec to first frame, no MIDI system" frame .1f ms none.editor none.bare-nogl "bare window, toolkit GL off (GDK_GL=disable)"
row "anonymous memory, scale 1" anonymous .1f MiB none.editor none.bare-nogl "bare window, toolkit GL off (GDK_GL=disable)"
row "wake-ups per second, JACK running" wakeups .1f "" jack.editor jack.timer-jack "16 ms timer window, two idle JACK clients"
