# shellcheck shell=bash
# Helpers that the start-up benchmark's scripts share (run.sh, wine.sh, callgrind.sh); each
# sources it after scripts/lib.sh:
#
#   . "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
#
# It defines functions only, and changes nothing as it is read.

# Drops the caller's locale variables but LANG: every LC_*, LANGUAGE and FC_LANG, each of which
# would change what the programs load (the desktop's default face, the fonts' language and the
# names Qt lists them by) behind the locale the benchmark names.
drop_caller_locale() {
    local name
    while read -r name; do
        unset "$name"
    done < <(env | sed -n 's/^\(LC_[A-Z_]*\)=.*/\1/p')
    unset LANGUAGE FC_LANG
}

# Whether the locale is installed, so that the C library takes it rather than falling back to C
# without a word.
locale_installed() {
    [ -z "$(LC_ALL=$1 locale 2>&1 >/dev/null)" ]
}

# Sets LANG to the locale the programs run in, ZIRAZEZ_BENCH_LOCALE (default ja_JP.UTF-8, the
# desktop of the calculator's users), and drops the caller's other locale variables; ends the
# script where that locale is not installed.
bench_locale() {
    local locale=${ZIRAZEZ_BENCH_LOCALE:-ja_JP.UTF-8}
    locale_installed "$locale" ||
        fail "the locale $locale is not installed (scripts/setup.sh generates ja_JP.UTF-8)"
    drop_caller_locale
    export LANG=$locale
}

# The table's row of each window manager WM, from the watcher's output (startup_watch's, in
# WORK/WM.out), where the floor's and the program's rows begin with a word that the awk patterns
# FLOOR and PROGRAM match: the awk code ROW prints it from `wm` and the figures, each the floor's
# and the program's, of the map's medians (floor, program, in ms), the first frame's
# (floorFrame, programFrame) and the resident memory (floorRss, programRss, in MiB), then the
# ratio run by run of the map and of the first frame (mapByRun, frameByRun) and the range that
# holds each at 95 % confidence (mapRange, frameRange: LOW-HIGH, with "?" where fewer than six
# runs give less confidence). "(no result)" where either program's row is missing.
#   watcher_rows FLOOR PROGRAM ROW WORK WM...
watcher_rows() {
    local floor=$1 program=$2 row=$3 work=$4 wm
    shift 4
    for wm in "$@"; do
        # Each program's row has nine columns: its name, the map's median, lowest and highest,
        # the resident memory, the first frame's median, lowest and highest, and the private
        # memory. The ratios line holds each "run by run" ratio (the median of each run's ratio
        # to the floor's run beside it), the map's first, each with its range.
        awk -v wm="$wm" -v floorName="$floor" -v programName="$program" '
            $1 ~ floorName && NF == 9 { floor = $2; floorRss = $5; floorFrame = $6 }
            $1 ~ programName && NF == 9 { program = $2; programRss = $5; programFrame = $6 }
            / \/ .*run by run/ {
                line = $0
                n = 0
                while (match(line, /run by run [0-9.]+ x, [a-z ]*95 % [0-9.]+ to [0-9.]+/)) {
                    k = split(substr(line, RSTART, RLENGTH), word, " ")
                    byRun[++n] = word[4]
                    range[n] = word[k - 2] "-" word[k]
                    if (word[6] == "under")
                        range[n] = range[n] "?"
                    line = substr(line, RSTART + RLENGTH)
                }
            }
            END {
                if (floor == "" || program == "") { printf "%-10s (no result)\n", wm; exit }
                mapByRun = byRun[1]
                mapRange = range[1]
                frameByRun = byRun[2]
                frameRange = range[2]
                '"$row"'
            }' "$work/$wm.out"
    done
}

# What ends the table: the note on the ranges marked "?", where any run has one, and then each
# window manager's whole output from the watcher (WORK/WM.out).
#   watcher_outputs WORK WM...
watcher_outputs() {
    local work=$1 wm
    shift
    if grep -q "under 95 %" "$work"/*.out 2>/dev/null; then
        echo "(?: fewer than six runs; the range holds the median with less than 95 % confidence)"
    fi
    for wm in "$@"; do
        echo
        echo "== $wm"
        cat "$work/$wm.out"
    done
}
