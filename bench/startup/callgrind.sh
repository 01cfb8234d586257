#!/usr/bin/env bash
# Where a start's instructions go: the floor and the calculator, each in each locale asked for,
# run once under callgrind on a bare X server of their own (scripts/with-x.sh) for SECONDS
# (long enough to paint the window and fall idle under callgrind's slowing), then ended.
# Prints, in millions of instructions, the main thread's total and its share in each library,
# and the other threads' together (the calculator's fontconfig and session-bus threads).
# Instruction counts do not depend on the load of the machine, unlike times.
#
#   bash bench/startup/callgrind.sh [BUILD_DIR [SECONDS [LOCALE...]]]
#
# Defaults: build/default, 25, and ja_JP.UTF-8 and C.UTF-8. The runs go side by side; a
# process the program forks (libdbus starting a session bus) is left out. Keeps the
# callgrind files in BUILD_DIR/bench/startup/callgrind/ for callgrind_annotate.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$(dirname "$0")/../.."

build=${1:-build/default}
seconds=${2:-25}
shift 2 2>/dev/null || shift $#
locales=("$@")
[ ${#locales[@]} -gt 0 ] || locales=(ja_JP.UTF-8 C.UTF-8)
programs=("$build/bench/startup/startup_floor" "$build/app/zirazez")
for f in "${programs[@]}"; do
    [ -x "$f" ] || { echo "callgrind.sh: $f is not built" >&2; exit 2; }
done
command -v valgrind >/dev/null || { echo "callgrind.sh: valgrind is not installed" >&2; exit 2; }
for locale in "${locales[@]}"; do
    locale_installed "$locale" ||
        { echo "callgrind.sh: the locale $locale is not installed" >&2; exit 2; }
done
out=$build/bench/startup/callgrind
rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d /tmp/zirazez-callgrind.XXXXXX)
trap 'rm -rf "$work"' EXIT

drop_caller_locale
export QT_QPA_PLATFORM=xcb
columns=()
for locale in "${locales[@]}"; do
    for program in "${programs[@]}"; do
        name=$(basename "$program")-$locale
        columns+=("$name")
        mkdir -m 700 "$work/$name"
        # The main process is the one started; its pid names its files (NAME.PID-THREAD).
        LANG=$locale XDG_RUNTIME_DIR=$work/$name bash scripts/with-x.sh -- \
            timeout -s TERM "$seconds" valgrind --tool=callgrind --separate-threads=yes \
            --callgrind-out-file="$out/$name.%p" "$program" >/dev/null 2>"$out/$name.log" &
    done
done
wait
python3 - "$out" "${columns[@]}" <<'PYTHON'
import collections, glob, re, subprocess, sys

out, columns = sys.argv[1], sys.argv[2:]

def by_library(path):
    text = subprocess.run(["callgrind_annotate", "--threshold=100", "--show-percs=no", path],
                          capture_output=True, text=True, check=True).stdout
    libraries = collections.Counter()
    for line in text.splitlines():
        m = re.match(r"\s*([\d,]+)\s+\S.*\[(.*)\]\s*$", line)
        if m:
            library = re.sub(r"\.so[.\d]*$", "", m.group(2).rsplit("/", 1)[-1])
            libraries[library] += int(m.group(1).replace(",", ""))
    return libraries

def total(path):
    with open(path) as f:
        return next(int(l.split()[1]) for l in f if l.startswith("summary:"))

mains, others = [], []
for name in columns:
    log = open(f"{out}/{name}.log").read()
    pid = re.search(r"==(\d+)== Command:", log).group(1)
    threads = sorted(glob.glob(f"{out}/{name}.{pid}-*"))
    mains.append(by_library(threads[0]))
    others.append(sum(total(t) for t in threads[1:]))
    mains[-1]["(total)"] = total(threads[0])

print("millions of instructions; the main thread by library, then the other threads")
print("%-22s" % "" + "".join("%24s" % c for c in columns))
ordered = collections.Counter()
for m in mains:
    ordered.update(m)
for library, _ in ordered.most_common(16):
    print("%-22s" % library + "".join("%24.2f" % (m[library] / 1e6) for m in mains))
print("%-22s" % "(other threads)" + "".join("%24.2f" % (o / 1e6) for o in others))
PYTHON
