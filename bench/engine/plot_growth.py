#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Draws the growth benchmark's JSON output (engine_growth_bench --benchmark_out=FILE
# --benchmark_out_format=json) as one PNG of two plots: nanoseconds per evaluation against
# tokens, and against code units; and prints the engine's slope in nanoseconds per code unit
# (a least-squares line through the texts of 1,000 code units and more) and the exponent of
# its growth (the slope of log time against log length over the same texts; 1 is linear).
#
#   python3 bench/engine/plot_growth.py JSON PNG
#
# Needs matplotlib (Debian: python3-matplotlib).
import json
import math
import sys

import matplotlib

matplotlib.use('Agg')
import matplotlib.pyplot as plt  # noqa: E402

SUBJECTS = [('Morvane', 'engine', 'tab:blue'), ('ShuntingYard', 'shunting-yard floor', 'tab:green'),
            ('muparser', 'muparser', 'tab:red')]


def series(benchmarks, kind, subject, x):
    """The (x, ns per evaluation) points of one subject in one series: the medians of the
    repetitions where the run has them, else the single runs; CPU time."""
    medians = any(b.get('aggregate_name') == 'median' for b in benchmarks)
    points = []
    for b in benchmarks:
        if b.get('error_occurred') or b.get('skipped'):
            continue
        if medians and b.get('aggregate_name') != 'median':
            continue
        if not medians and b.get('run_type') != 'iteration':
            continue
        parts = b['run_name'].split('/') if 'run_name' in b else b['name'].split('/')
        if parts[0] == kind and parts[1] == subject:
            scale = {'ns': 1, 'us': 1e3, 'ms': 1e6, 's': 1e9}[b['time_unit']]
            points.append((b[x], b['cpu_time'] * scale))
    return sorted(points)


def fit(points):
    n = len(points)
    mx = sum(x for x, _ in points) / n
    my = sum(y for _, y in points) / n
    slope = sum((x - mx) * (y - my) for x, y in points) / sum((x - mx) ** 2 for x, _ in points)
    return slope, my - slope * mx


def main():
    data = json.load(open(sys.argv[1]))
    benchmarks = data['benchmarks']
    fig, (tokens, units) = plt.subplots(1, 2, figsize=(12, 4.8))
    # Against tokens on linear axes, muparser on an axis of its own (it is some hundred times
    # slower), so that a straight line shows linear growth.
    parser_axis = tokens.twinx()
    lines = []
    for subject, label, colour in SUBJECTS:
        points = series(benchmarks, 'Tokens', subject, 'tokens')
        if points:
            axes = parser_axis if subject == 'muparser' else tokens
            lines += axes.plot([x for x, _ in points], [y for _, y in points], 'o-', ms=3,
                               label=label + (' (right axis)' if subject == 'muparser' else ''),
                               color=colour)
        points = series(benchmarks, 'Length', subject, 'code_units')
        if points:
            units.plot([x for x, _ in points], [y for _, y in points], 'o-', ms=3, label=label,
                       color=colour)
    tokens.set(xlabel='tokens (4-digit numbers joined by + - * /)',
               ylabel='ns per evaluation (engine, floor)', title='Cost against tokens',
               ylim=(0, None))
    parser_axis.set(ylabel='ns per evaluation (muparser)', ylim=(0, None))
    units.set(xlabel='code units (two numbers, the rest spaces inside them)',
              ylabel='ns per evaluation', xscale='log', yscale='log',
              title='Cost against the length of the text')
    engine = [p for p in series(benchmarks, 'Length', 'Morvane', 'code_units') if p[0] >= 1000]
    slope, intercept = fit(engine)
    exponent, _ = fit([(math.log(x), math.log(y)) for x, y in engine])
    floor = [p for p in series(benchmarks, 'Length', 'ShuntingYard', 'code_units') if p[0] >= 1000]
    floor_slope, _ = fit(floor)
    xs = [x for x, _ in engine]
    units.plot(xs, [intercept + slope * x for x in xs], ':', color='black',
               label=f'engine fit: {slope:.2f} ns per code unit')
    tokens.grid(True, alpha=0.3)
    tokens.legend(handles=lines, loc='upper left')
    units.grid(True, which='both', alpha=0.3)
    units.legend()
    fig.tight_layout()
    fig.savefig(sys.argv[2], dpi=100)
    print(f'engine: {slope:.3f} ns per code unit, growth exponent {exponent:.3f} '
          f'(texts of {int(min(xs))} to {int(max(xs))} code units)')
    print(f'shunting-yard floor: {floor_slope:.3f} ns per code unit')
    for subject, label, _ in SUBJECTS:
        points = series(benchmarks, 'Tokens', subject, 'tokens')
        if len(points) > 1:
            s, _ = fit(points)
            print(f'{label}: {s:.2f} ns per token')


main()
