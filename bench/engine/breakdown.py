#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Where the engine's instructions go: runs engine_loop on each formula under callgrind and
# sums callgrind_annotate's per-line counts of engine/Morvane.cpp by the function each line
# belongs to (the steps, though all are inlined into Execute), per evaluation. The number
# reader of conversions/ and the standard library's pow are rows of their own, and so is
# everything else the loop runs for one evaluation (the object's construction, the call).
#
#   python3 bench/engine/breakdown.py [BUILD_DIR [COUNT [SOURCE]]]
#
# BUILD_DIR: default build/default; COUNT: evaluations per formula, default 10000; SOURCE:
# the engine source the build was made from, default engine/Morvane.cpp (give an older copy to
# break down an older build).
import os
import re
import subprocess
import sys
import tempfile

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, 'build', 'default')
count = int(sys.argv[2]) if len(sys.argv) > 2 else 10000
source = sys.argv[3] if len(sys.argv) > 3 else os.path.join(root, 'engine', 'Morvane.cpp')
loop = os.path.join(build, 'bench', 'engine', 'engine_loop')
formulas = ['F1', 'F2', 'F3', 'F4', 'F5']

# The first line of each function of the source, and its name.
heads = []
head = re.compile(r'^(?:\[\[[\w:]+\]\] )?(?:constexpr |inline )?[\w:<>]+[ *&]+'
                  r'(?:Morvane::Pass::|Morvane::)?(\w+)\(|^Morvane::Pass::(Pass)\(')
with open(source) as f:
    for number, line in enumerate(f, 1):
        m = head.match(line)
        if m:
            heads.append((number, m.group(1) or m.group(2)))


def function_of(line):
    name = 'other lines'
    for first, candidate in heads:
        if first <= line:
            name = candidate
    return name


def breakdown(formula, scratch):
    out = os.path.join(scratch, formula + '.out')
    subprocess.run(['valgrind', '--tool=callgrind', '--callgrind-out-file=' + out, loop,
                    'Morvane', formula, str(count)],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    text = subprocess.run(['callgrind_annotate', '--auto=yes', '--show-percs=no',
                           '--context=0', '--threshold=100', out],
                          check=True, capture_output=True, text=True).stdout
    rows = {}
    pow_cost = 0
    current = None
    line = 0
    for row in text.splitlines():
        m = re.match(r'-- Auto-annotated source: (.*)', row)
        if m:
            current = m.group(1)
            continue
        if row.startswith('The following files') or row.startswith('-- User-annotated'):
            current = None
            continue
        m = re.match(r'-- line (\d+) ', row)
        if m:
            line = int(m.group(1))
            continue
        m = re.match(r'\s*([\d,]+) +\(?', row)
        if not m:
            continue
        cost = int(m.group(1).replace(',', ''))
        if current is None:
            # The table of functions before the sources: libm's pow, by its files.
            if re.search(r':\S*pow', row):
                pow_cost += cost
            continue
        if '=>' in row:
            continue  # a call: its cost is counted where it is spent
        if current.endswith('engine/Morvane.cpp'):
            key = function_of(line)
        elif current.endswith('conversions/Conversions.h'):
            key = 'ExactDecimal (conversions)'
        elif current.endswith('/cmath'):
            key = 'std::isfinite (cmath)'
        elif current.endswith(('engine/Morvane.h', 'bench/engine/Formulas.h',
                               'bench/engine/EvaluationLoop.cpp')):
            key = 'the call (construct, Answer, loop)'
        else:
            continue
        rows[key] = rows.get(key, 0) + cost
    rows['pow (libm)'] = pow_cost
    return rows


def main():
    with tempfile.TemporaryDirectory() as scratch:
        results = {formula: breakdown(formula, scratch) for formula in formulas}
    keys = sorted({k for r in results.values() for k in r},
                  key=lambda k: -sum(r.get(k, 0) for r in results.values()))
    print('| Function | ' + ' | '.join(formulas) + ' |')
    print('|---|' + '---:|' * len(formulas))
    for key in keys:
        print(f'| {key} | ' + ' | '.join(f'{results[f].get(key, 0) / count:.0f}'
                                          for f in formulas) + ' |')
    print('| total | ' + ' | '.join(f'{sum(results[f].values()) / count:.0f}'
                                    for f in formulas) + ' |')


main()
