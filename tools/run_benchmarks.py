#!/usr/bin/env python3
"""Runs every benchmark program of a build and checks the speed goals.

Usage: run_benchmarks.py BUILD_DIR [-- EXTRA_BENCHMARK_ARGS...]

Runs each BUILD_DIR/bench/*_bench program with --benchmark_format=json, prints its results as the usual
benchmark table, then one line per goal:

    goal dispatch_ratio 1.23 <= 1.5
    goal routine_ns 130.2 <= 100 missed
    goal render_fps_720p skipped

A goal whose program was not built (or reported no value) is skipped. A missed goal is reported, not
fatal: the exit status is non-zero only when a benchmark program crashed.
"""

import json
import os
import subprocess
import sys

# name, program, counter, comparison, target
GOALS = [
    ("dispatch_ratio", "core_bench", "dispatch_ratio", "<=", 1.2),
    ("routine_ns", "core_bench", "routine_ns", "<=", 10),
    ("scene_load_ratio", "scene_load_bench", "ratio", "<=", 1.5),
    ("scene_components_growth", "scene_load_bench", "growth", "<=", 6),
    ("scene_unknown_type_ms", "scene_load_bench", "unknown_type_ms", "<=", 20),
    ("physics_step_ms", "physics_bench", "physics_step_ms", "<=", 0.25),
    ("physics_cars_step_ms", "physics_bench", "physics_cars_step_ms", "<=", 0.5),
    ("town_frame_ms", "game_bench", "town_frame_ms", "<=", 0.1),
    ("level_load_ms", "game_bench", "level_load_ms", "<=", 60),
    ("playthrough_speedup", "game_bench", "playthrough_speedup", ">=", 150),
    ("mowing_frame_ms", "mowing_bench", "mowing_frame_ms", "<=", 0.3),
    ("render_fps_720p", "render_bench", "render_fps_720p", ">=", 60),
    ("town_fps_720p", "render_bench", "town_fps_720p", ">=", 60),
    ("own_heap_mb", "render_bench", "own_heap_mb", "<=", 64),
]

# Keys of a benchmark entry that are not user counters.
STANDARD_KEYS = {
    "name", "family_index", "per_family_instance_index", "run_name", "run_type", "repetitions",
    "repetition_index", "threads", "iterations", "real_time", "cpu_time", "time_unit", "aggregate_name",
    "aggregate_unit", "error_occurred", "error_message", "label",
}


def number(v):
    """A measured value, short but precise enough to compare with its goal."""
    if v == 0:
        return "0"
    if abs(v) >= 1000:
        return f"{v:.1f}"
    return f"{v:.4g}"


def duration(v):
    """A time in the table's style: three significant digits, trailing zeros kept."""
    if v >= 100:
        return f"{v:.0f}"
    return f"{v:.1f}" if v >= 10 else f"{v:.2f}"


def counters_of(entry):
    return {k: v for k, v in entry.items() if k not in STANDARD_KEYS and isinstance(v, (int, float))}


def print_table(program, report):
    entries = report.get("benchmarks", [])
    print(f"== {program}")
    context = report.get("context", {})
    if context:
        load = ", ".join(f"{x:.2f}" for x in context.get("load_avg", []))
        print(f"Run on {context.get('num_cpus', '?')} x {context.get('mhz_per_cpu', '?')} MHz CPU"
              + (f", load average {load}" if load else ""))
    if not entries:
        print("(no benchmarks)")
        return
    width = max(len("Benchmark"), *(len(e["name"]) for e in entries))
    header = f"{'Benchmark':<{width}} {'Time':>13} {'CPU':>15} {'Iterations':>12} UserCounters..."
    print("-" * len(header))
    print(header)
    print("-" * len(header))
    for e in entries:
        if e.get("error_occurred"):
            print(f"{e['name']:<{width}} ERROR OCCURRED: '{e.get('error_message', '')}'")
            continue
        unit = e.get("time_unit", "ns")
        time = f"{duration(e.get('real_time', 0))} {unit}"
        cpu = f"{duration(e.get('cpu_time', 0))} {unit}"
        iterations = e.get("iterations", "")
        if e.get("run_type") == "aggregate" and e.get("aggregate_unit") == "percentage":
            time, cpu = f"{e.get('real_time', 0) * 100:.2f} %", f"{e.get('cpu_time', 0) * 100:.2f} %"
        extra = " ".join(f"{k}={number(v)}" for k, v in counters_of(e).items())
        if e.get("label"):
            extra = f"{extra} {e['label']}".strip()
        print(f"{e['name']:<{width}} {time:>13} {cpu:>15} {iterations:>12} {extra}")
    print()


def run(path, extra_args):
    """The program's JSON report, or None (with the reason printed) if it crashed."""
    name = os.path.basename(path)
    try:
        done = subprocess.run([path, "--benchmark_format=json", *extra_args], stdout=subprocess.PIPE)
    except OSError as e:
        print(f"== {name} could not run: {e}")
        return None
    if done.returncode != 0:
        how = f"signal {-done.returncode}" if done.returncode < 0 else f"exit status {done.returncode}"
        print(f"== {name} crashed ({how})")
        return None
    try:
        return json.loads(done.stdout.decode("utf-8", errors="replace"))
    except json.JSONDecodeError as e:
        print(f"== {name} wrote no readable report ({e})")
        return None


def goal_value(report, counter, comparison):
    """The counter's value; with several entries (repetitions, variants) the worst one counts."""
    entries = [e for e in report.get("benchmarks", []) if not e.get("error_occurred") and counter in e]
    medians = [e for e in entries if e.get("aggregate_name") == "median"]
    pool = medians or [e for e in entries if e.get("run_type", "iteration") == "iteration"]
    values = [float(e[counter]) for e in pool]
    if not values:
        return None
    return max(values) if comparison == "<=" else min(values)


def main(argv):
    if len(argv) < 2 or argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return 2
    build = argv[1]
    extra = argv[2:]
    if extra and extra[0] == "--":
        extra = extra[1:]
    if not os.path.isdir(build):
        print(f"{build}: no such build folder", file=sys.stderr)
        return 2

    bench_dir = os.path.join(build, "bench")
    programs = []
    if os.path.isdir(bench_dir):
        for f in sorted(os.listdir(bench_dir)):
            path = os.path.join(bench_dir, f)
            if f.endswith("_bench") and os.path.isfile(path) and os.access(path, os.X_OK):
                programs.append(path)
    if not programs:
        print(f"no benchmark programs in {bench_dir} (configure with -DLP_BUILD_BENCH=ON)")

    reports = {}
    crashed = False
    for path in programs:
        name = os.path.basename(path)
        sys.stdout.flush()
        report = run(path, extra)
        if report is None:
            crashed = True
            continue
        reports[name] = report
        print_table(name, report)

    for name, program, counter, comparison, target in GOALS:
        value = goal_value(reports[program], counter, comparison) if program in reports else None
        if value is None:
            print(f"goal {name} skipped")
            continue
        met = value <= target if comparison == "<=" else value >= target
        print(f"goal {name} {number(value)} {comparison} {target:g}" + ("" if met else " missed"))
    return 1 if crashed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
