#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kvalvy developers

# Whole-process figures of Kvalvy, measured from outside under Xvfb, side by side with
# a plain QTableWidget program (bench/table_program.cpp) and a Chromium kiosk page
# (bench/kiosk/squad.html) showing the same 25-lane table: memory, CPU and wake-ups from /proc,
# start to first window by hyperfine and xdotool, and a connect wait to a server that never
# answers (a network namespace whose loopback drops the port with nftables; needs root).
#
#   scripts/perf/whole-process.sh [BUILD_DIR] > figures.md
#
# Then what the hall sees ("hall" figures): the time from a block's last byte to the last X
# damage of the list drawn again and the pixels drawn (scripts/perf/refresh-damage.py, XDamage
# through python3-xlib), full screen at 800 x 600, 1920 x 1080 and 3840 x 2160, in place and
# rebuilt, 25 and 10,000 lanes, for Kvalvy and the plain table; a page turn's CPU; each on the
# free machine and on one core held to 25 % (a cgroup's CPU quota; needs root).
#
# BUILD_DIR (default build) holds bin/kvalvy, bin/kvalvy-feed and bin/kvalvy-table-baseline; a build
# without the table program leaves its column out. RUNS (default 3) runs per figure, the median
# reported; SECONDS_EACH (default 10) the length of each CPU window. FIGURES (default "classic
# hall"; "memory" the memory figures alone) which figures; SCREENS and HALL_LANES the hall figures' screens and list lengths;
# DISPLAY_NUMBER the X display for Xvfb (default a random one); LIMIT_CORE the core of the 25 %
# runs (default the last). SMAPS_DIR, when given, keeps /proc/PID/smaps of each memory run there
# (kvalvy-25-1.smaps, table-25-1.smaps, ...), for scripts/perf/smaps-by-file.py to compare mapping
# by mapping. Loopback only: every server listens on 127.0.0.1.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
runs="${RUNS:-3}"
window="${SECONDS_EACH:-10}"
kvalvy="$build/bin/kvalvy"
feed="$build/bin/kvalvy-feed"
# TABLE_BUILD: the plain table program from another build (default BUILD_DIR's).
table="$(cd "${TABLE_BUILD:-$build}" && pwd)/bin/kvalvy-table-baseline"
chromium=/usr/bin/chromium
ticks="$(getconf CLK_TCK)"

work="$(mktemp -d)"
netns=""
# Every process started is noted in a file, so that those started inside $(...) are ended too.
track() { echo "$1" >>"$work/pids"; }
cleanup() {
    if [ -f "$work/pids" ]; then
        while read -r pid; do
            kill "$pid" 2>/dev/null || true
        done <"$work/pids"
    fi
    wait 2>/dev/null || true
    if [ -n "$netns" ]; then
        ip netns delete "$netns" 2>/dev/null || true
    fi
    if [ -n "${limit_dir:-}" ]; then
        rmdir "$limit_dir" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
say() { printf 'whole-process: %s\n' "$*" >&2; }

# --- reading /proc -------------------------------------------------------------------------------

# The process and all its descendants.
tree() {
    local all=("$1") i=0
    while [ $i -lt ${#all[@]} ]; do
        for stat in /proc/[0-9]*/stat; do
            local fields
            fields="$(cat "$stat" 2>/dev/null)" || continue
            fields="${fields##*) }"
            set -- $fields
            if [ "$2" = "${all[$i]}" ]; then
                all+=("${stat//[^0-9]/}")
            fi
        done
        i=$((i + 1))
    done
    echo "${all[@]}"
}

# CPU ticks (user and system) of the given processes.
cpu_ticks() {
    local sum=0 pid fields
    for pid in "$@"; do
        fields="$(cat "/proc/$pid/stat" 2>/dev/null)" || continue
        fields="${fields##*) }"
        set -- $fields
        sum=$((sum + ${12} + ${13}))
    done
    echo $sum
}

# Context switches of every thread of the given processes: each is a wake-up.
wakeups() {
    local sum=0 pid status
    for pid in "$@"; do
        for status in /proc/"$pid"/task/*/status; do
            sum=$((sum + $(awk '/ctxt_switches/ { n += $2 } END { print n + 0 }' "$status" 2>/dev/null || echo 0)))
        done
    done
    echo $sum
}

# Resident and proportional set sizes in MB, summed: "RSS PSS".
memory() {
    local rss=0 pss=0 pid
    for pid in "$@"; do
        rss=$((rss + $(awk '/^VmRSS/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo 0)))
        pss=$((pss + $(awk '/^Pss:/ { print $2 }' "/proc/$pid/smaps_rollup" 2>/dev/null || echo 0)))
    done
    awk -v r=$rss -v p=$pss 'BEGIN { printf "%.1f %.1f\n", r / 1024, p / 1024 }'
}

# CPU in % of one core and wake-ups over the window, of a process tree: "CPU WAKEUPS".
load_of() {
    local pids before after wake_before wake_after
    pids=$(tree "$1")
    before=$(cpu_ticks $pids)
    wake_before=$(wakeups $pids)
    sleep "$2"
    after=$(cpu_ticks $pids)
    wake_after=$(wakeups $pids)
    awk -v d=$((after - before)) -v t="$ticks" -v s="$2" -v w=$((wake_after - wake_before)) \
        'BEGIN { printf "%.2f %d\n", 100 * d / t / s, w }'
}

median() {
    sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "–"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# --- starting things ------------------------------------------------------------------------------

# The programs run Swedish, as in a hall; the script's own tools write numbers in the C form.
export LC_ALL=C QT_LOGGING_RULES='*=false'
# A command, not a function: a function sent to the background runs in a subshell of its own pid.
swedish=(env LANG=sv_SE.UTF-8 LC_ALL=sv_SE.UTF-8)
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME/Kvalvy" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
cat >"$XDG_CONFIG_HOME/Kvalvy/Kvalvy.ini" <<'INI'
[Teckensnitt]
Storlek=12
[Tider]
Skjutlagslista=30
[Server]
RemoteDatornamn=127.0.0.1
INI

# A feed playing the two versions of a list, RATE blocks a second: prints its port.
start_feed() { # LANES NEWLIST RATE
    local port blocks="$work/blocks-$1-$2.txt"
    python3 "$root/scripts/perf/make-blocks.py" "$1" "$2" >"$blocks"
    port=$(free_port)
    "$feed" --port "$port" --file "$blocks" --interval "$(awk -v r="$3" 'BEGIN { print 1 / r }')" \
        --loop --join-delay 1500 --quiet >/dev/null 2>&1 &
    track $!
    feed_pid=$!
    sleep 0.3
    feed_port=$port
}

stop() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

# An X server of the given size on DISPLAY_NUMBER (default a random one from :90), replacing the
# one before.
xvfb_pid=""
start_screen() { # WIDTHxHEIGHT
    if [ -n "$xvfb_pid" ]; then
        stop "$xvfb_pid"
    fi
    local display=":${DISPLAY_NUMBER:-$((90 + RANDOM % 100))}"
    Xvfb "$display" -screen 0 "${1}x24" -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    track $!
    export DISPLAY="$display"
    for _ in $(seq 50); do
        xdpyinfo >/dev/null 2>&1 && break
        sleep 0.1
    done
}

# The operator presses "&Anslut" once the settings window is up, after the splash: pressed until
# a connection to PORT is made or attempted (inside the network namespace NETNS, when given).
press_anslut() { # PID PORT [NETNS]
    local in_ns=()
    if [ -n "${3:-}" ]; then
        in_ns=(ip netns exec "$3")
    fi
    sleep 3
    for _ in $(seq 20); do
        xdotool windowfocus "$(xdotool search --all --onlyvisible --pid "$1" --name Kvalnet | head -1)" key alt+a \
            2>/dev/null || true
        sleep 0.5
        if [ -n "$("${in_ns[@]}" ss -tnH state established state syn-sent "( dport = :$2 )" 2>/dev/null)" ]; then
            return 0
        fi
    done
    say "Anslut pressed, but no connection came"
}

# Kvalvy connected to the feed, its list on screen (splash, settings, connection, first block);
# settle (default 3) seconds are given to the first block.
start_kvalvy() {
    "${swedish[@]}" "$kvalvy" --port "$feed_port" >/dev/null 2>&1 &
    track $!
    app_pid=$!
    press_anslut "$app_pid" "$feed_port"
    sleep "${settle:-3}"
}

start_table() {
    "${swedish[@]}" "$table" 127.0.0.1 "$feed_port" >/dev/null 2>&1 &
    track $!
    app_pid=$!
    sleep "${settle:-3}"
}

start_chromium() { # RATE
    local sandbox=()
    if [ "$(id -u)" = 0 ]; then
        sandbox=(--no-sandbox)
    fi
    rm -rf "$work/chromium"
    "$chromium" --headless --disable-gpu --disable-quic --no-first-run --disable-background-networking \
        --disable-component-update --disable-sync --user-data-dir="$work/chromium" "${sandbox[@]}" \
        --window-size=800,600 "file://$root/bench/kiosk/squad.html?rate=$1" >/dev/null 2>&1 &
    track $!
    app_pid=$!
    sleep 6
}

# RUNS times: start, measure CPU and wake-ups, stop: prints the medians "CPU WAKEUPS".
cpu_figure() { # STARTER [ARG]
    local cpu=() wake=() result
    for _ in $(seq "$runs"); do
        "$@"
        result=$(load_of "$app_pid" "$window")
        cpu+=("${result% *}")
        wake+=("${result#* }")
        stop "$app_pid"
    done
    echo "$(printf '%s\n' "${cpu[@]}" | median) $(printf '%s\n' "${wake[@]}" | median)"
}

memory_figure() { # STARTER [ARG]
    local rss=() pss=() result run=0
    for _ in $(seq "$runs"); do
        "$@"
        result=$(memory $(tree "$app_pid"))
        run=$((run + 1))
        if [ -n "${SMAPS_DIR:-}" ]; then
            mkdir -p "$SMAPS_DIR"
            cp "/proc/$app_pid/smaps" "$SMAPS_DIR/${1#start_}-${lanes:-0}-$run.smaps" 2>/dev/null || true
        fi
        rss+=("${result% *}")
        pss+=("${result#* }")
        stop "$app_pid"
    done
    echo "$(printf '%s\n' "${rss[@]}" | median) $(printf '%s\n' "${pss[@]}" | median)"
}

have_table() { [ -x "$table" ]; }

# --- the figures ----------------------------------------------------------------------------------

figures="${FIGURES:-classic hall}"
start_screen 800x600

say "build $build, $runs runs, ${window}s windows"
echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC') on $(nproc) cores, build $(basename "$(dirname "$build")")/$(basename "$build") (${COMMIT:-$(git -C "$root" log -1 --format=%h 2>/dev/null || echo "no git")}), medians of $runs runs."

classic_figures() {
    # "memory" alone: the memory figures of Kvalvy and the plain table, nothing else.
    local full=0
    case " $figures " in *" classic "*) full=1 ;; esac
    if [ $full = 1 ]; then
        echo
        echo "| figure | Kvalvy | plain QTableWidget | Chromium kiosk |"
        echo "|---|---:|---:|---:|"

        say "start to first window"
        first=$(hyperfine --runs $((runs + 2)) --warmup 1 --export-json "$work/first.json" \
            "env LANG=sv_SE.UTF-8 LC_ALL=sv_SE.UTF-8 $root/scripts/perf/first-window.sh $kvalvy" >/dev/null 2>&1 &&
            python3 -c 'import json,sys; print("%.3f s" % json.load(open(sys.argv[1]))["results"][0]["median"])' "$work/first.json" || echo "–")
        echo "| start to first window | $first | | |"

        say "idle, settings window waiting"
        "${swedish[@]}" "$kvalvy" >/dev/null 2>&1 &
        track $!
        app_pid=$!
        sleep 4
        idle=$(load_of "$app_pid" "$window")
        stop "$app_pid"
        echo "| idle (settings window up): CPU, wake-ups in ${window}s | ${idle% *} %, ${idle#* } | | |"
    else
        echo
        echo "| figure | Kvalvy | plain QTableWidget | |"
        echo "|---|---:|---:|---|"
    fi

    for lanes in 25 10000; do
        say "memory with $lanes lanes"
        start_feed "$lanes" 1 0.5
        # A long list takes a while to arrive, and longer to fill before the fixes.
        settle=$([ "$lanes" -gt 1000 ] && echo 12 || echo 3)
        k=$(memory_figure start_kvalvy)
        t="–"
        if have_table; then t=$(memory_figure start_table); fi
        stop "$feed_pid"
        settle=3
        c=""
        if [ "$lanes" = 25 ] && [ $full = 1 ]; then
            say "memory of the Chromium page"
            c=$(memory_figure start_chromium 10)
            c="RSS ${c% *} MB, PSS ${c#* } MB"
        fi
        echo "| memory, $lanes lanes | RSS ${k% *} MB, PSS ${k#* } MB | RSS ${t% *} MB, PSS ${t#* } MB | $c |"
    done

    if [ $full = 0 ]; then
        return
    fi
    for mode in 0 1; do
        name=$([ $mode = 0 ] && echo "in place" || echo "rebuilt")
        for rate in 1 10 100; do
            say "$rate blocks a second, $name"
            start_feed 25 $mode $rate
            k=$(cpu_figure start_kvalvy)
            t="–"
            if have_table; then t=$(cpu_figure start_table); fi
            stop "$feed_pid"
            c=""
            if [ $mode = 0 ]; then
                c=$(cpu_figure start_chromium $rate)
                c="${c% *} %"
            fi
            echo "| CPU, $rate blocks/s $name (25 lanes) | ${k% *} % | ${t% *} % | $c |"
        done
    done

    if [ "$(id -u)" = 0 ] && command -v nft >/dev/null; then
        say "connect wait to a server that never answers"
        netns="kvalvy-perf-$$"
        ip netns add "$netns"
        ip -n "$netns" link set lo up
        ip netns exec "$netns" nft -f - <<'NFT'
table inet kvalvy_perf {
    chain input {
        type filter hook input priority 0; policy accept;
        tcp dport 34587 drop
    }
}
NFT
        waits=()
        for _ in $(seq "$runs"); do
            ip netns exec "$netns" env LANG=sv_SE.UTF-8 LC_ALL=sv_SE.UTF-8 "$kvalvy" >/dev/null 2>&1 &
            track $!
            app_pid=$!
            # The attempt then waits 5 s for its time-out: measured from half a second in.
            press_anslut "$app_pid" 34587 "$netns"
            sleep 0.5
            result=$(load_of "$app_pid" 4)
            waits+=("${result% *}")
            stop "$app_pid"
        done
        echo "| CPU during the connect wait (4 s of the 5 s) | $(printf '%s\n' "${waits[@]}" | median) % | | |"
    else
        echo "| CPU during the connect wait | (needs root for a network namespace) | | |"
    fi
}

# --- what the hall sees ---------------------------------------------------------------------------

# One core held to a quarter of its time, a stand-in for a small single-board computer: a cgroup
# of the cpu controller (cgroup v2's cpu.max "2500 10000", or v1's CFS quota of the same 2.5 ms
# in 10 ms where the controller is only mounted as v1), and the program pinned to the last core.
limit_dir=""
make_limit() {
    [ "$(id -u)" = 0 ] || return 1
    if [ -f /sys/fs/cgroup/cgroup.controllers ] && grep -qw cpu /sys/fs/cgroup/cgroup.controllers; then
        echo +cpu >/sys/fs/cgroup/cgroup.subtree_control 2>/dev/null || true
        limit_dir="/sys/fs/cgroup/kvalvy-perf-$$"
        mkdir -p "$limit_dir" && echo "2500 10000" >"$limit_dir/cpu.max" || return 1
        limit_kind="cgroup v2 cpu.max 2500 10000"
    elif [ -f /sys/fs/cgroup/cpu/cpu.cfs_quota_us ]; then
        limit_dir="/sys/fs/cgroup/cpu/kvalvy-perf-$$"
        mkdir -p "$limit_dir" && echo 10000 >"$limit_dir/cpu.cfs_period_us" &&
            echo 2500 >"$limit_dir/cpu.cfs_quota_us" || return 1
        limit_kind="cgroup v1 cpu.cfs_quota_us 2500 of cpu.cfs_period_us 10000"
    else
        return 1
    fi
}
drop_limit() {
    if [ -n "$limit_dir" ]; then
        rmdir "$limit_dir" 2>/dev/null || true
    fi
}
limit_core="${LIMIT_CORE:-$(($(nproc) - 1))}"

# Runs PROGRAM (kvalvy or table) against scripts/perf/refresh-damage.py playing LANES lanes,
# NEWLIST 0 or 1, BLOCKS blocks GAP seconds apart (0: the page turns for GAP seconds), LIMITED 0
# or 1: prints refresh-damage.py's lines.
hall_run() { # PROGRAM LANES NEWLIST BLOCKS GAP SETTLE LIMITED
    local portfile="$work/hall-port" pidfile="$work/hall-pid" probe prefix=() command=()
    rm -f "$portfile" "$pidfile"
    /usr/bin/python3 "$root/scripts/perf/refresh-damage.py" "$portfile" "$2" "$3" "$4" "$5" "$6" \
        "$pidfile" "$([ "$7" = 1 ] && echo 0.6 || echo 0.3)" >"$work/hall-out" 2>"$work/hall-err" &
    track $!
    probe=$!
    for _ in $(seq 100); do
        [ -f "$portfile" ] && break
        sleep 0.05
    done
    if [ "$7" = 1 ]; then
        # The shell joins the cgroup and becomes the program: its pid is the program's.
        prefix=(sh -c 'echo $$ >"$0/cgroup.procs" && exec "$@"' "$limit_dir" taskset -c "$limit_core")
    fi
    if [ "$1" = kvalvy ]; then
        command=("$kvalvy" --server 127.0.0.1 --port "$(cat "$portfile")" --connect --fullscreen)
    else
        command=("$table" 127.0.0.1 "$(cat "$portfile")")
    fi
    "${prefix[@]}" "${swedish[@]}" "${command[@]}" >/dev/null 2>&1 &
    track $!
    echo $! >"$pidfile"
    wait "$probe" || say "refresh-damage.py: $(tail -1 "$work/hall-err")"
    stop "$(cat "$pidfile")"
    cat "$work/hall-out"
}

# The median of column N of the lines on stdin.
column_median() { awk -v n="$1" '$n == $n + 0 { print $n }' | median; }

# A figure of the refresh: "latency_ms pixels cpu_ms", medians.
refresh_figure() { # PROGRAM LANES NEWLIST LIMITED
    local blocks gap settle out
    if [ "$2" -gt 1000 ]; then
        blocks="${LONG_BLOCKS:-5}"
        gap=$([ "$4" = 1 ] && echo 10.5 || echo 4.5)
        settle=$([ "$4" = 1 ] && echo 25 || echo 10)
    else
        blocks="${SHORT_BLOCKS:-9}"
        gap=2.3
        settle=$([ "$4" = 1 ] && echo 8 || echo 5)
    fi
    out=$(hall_run "$1" "$2" "$3" "$blocks" "$gap" "$settle" "$4")
    echo "$(column_median 1 <<<"$out") $(column_median 2 <<<"$out") $(column_median 3 <<<"$out")"
}

set_page_seconds() {
    sed -i "s/^Skjutlagslista=.*/Skjutlagslista=$1/" "$XDG_CONFIG_HOME/Kvalvy/Kvalvy.ini"
}

mpx() { awk -v p="$1" 'BEGIN { if (p == "–") print "–"; else printf "%.2f", p / 1e6 }'; }

hall_figures() {
    local limits=0
    if make_limit; then
        limits="0 1"
    else
        say "no cgroup cpu controller to hold a core to 25 % (needs root): those figures are left out"
    fi
    echo
    echo "Refresh as the hall sees it: last byte of a block to the last X damage of the list drawn"
    echo "again, less the designed 500 ms; Mpx drawn; the program's CPU for the refresh. Full screen,"
    echo "Sport, decimals; medians of ${SHORT_BLOCKS:-9} blocks (25 lanes) and ${LONG_BLOCKS:-5} (10,000 lanes)."
    if [ "$limits" != 0 ]; then
        echo "\"One core at 25 %\": pinned to core $limit_core, $limit_kind."
    fi
    echo
    echo "| screen | lanes | refresh | core | Kvalvy: latency, Mpx drawn, CPU | QTableWidget: latency, Mpx drawn, CPU |"
    echo "|---|---:|---|---|---:|---:|"
    set_page_seconds 3600
    for screen in ${SCREENS:-800x600 1920x1080 3840x2160}; do
        start_screen "$screen"
        for limited in $limits; do
            for lanes in ${HALL_LANES:-25 10000}; do
                for mode in 0 1; do
                    local name k t
                    name=$([ $mode = 0 ] && echo "in place" || echo "rebuilt")
                    say "refresh at $screen, $lanes lanes, $name, limited $limited"
                    k=$(refresh_figure kvalvy "$lanes" "$mode" "$limited")
                    t="– – –"
                    if have_table; then t=$(refresh_figure table "$lanes" "$mode" "$limited"); fi
                    set -- $k
                    k="$1 ms, $(mpx "$2"), $3 ms"
                    set -- $t
                    t="$1 ms, $(mpx "$2"), $3 ms"
                    echo "| $screen | $lanes | $name | $([ "$limited" = 1 ] && echo "one at 25 %" || echo "free") | $k | $t |"
                done
            done
        done
    done

    echo
    echo "Page turns: a 100-lane list, a turn a second for 20 s, full screen (a page holds as many"
    echo "lanes as the screen has room for); the program's CPU per turn and Mpx drawn per turn (the"
    echo "median of $runs runs)."
    echo
    echo "| screen | core | turns | Mpx per turn | CPU per turn |"
    echo "|---|---|---:|---:|---:|"
    set_page_seconds 1
    for screen in ${SCREENS:-800x600 1920x1080 3840x2160}; do
        start_screen "$screen"
        for limited in $limits; do
            local lines=""
            say "page turns at $screen, limited $limited"
            for _ in $(seq "$runs"); do
                lines+="$(hall_run kvalvy 100 1 0 20 4 "$limited")"$'\n'
            done
            echo "| $screen | $([ "$limited" = 1 ] && echo "one at 25 %" || echo "free") | $(column_median 1 <<<"$lines") | $(mpx "$(column_median 2 <<<"$lines")") | $(column_median 3 <<<"$lines") ms |"
        done
    done
    set_page_seconds 30
    drop_limit
}

case " $figures " in *" classic "* | *" memory "*) classic_figures ;; esac
case " $figures " in *" hall "*) hall_figures ;; esac
