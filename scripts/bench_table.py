#!/usr/bin/env python3
"""The ratio table printed at the end of scripts/bench.

Reads the Google Benchmark JSON files given on the command line and pairs
every "ours/<work>" benchmark with each "<peer>/<work>" of the same file (see
the convention in scripts/bench). Times are medians over the repetitions.
"""
import json
import statistics
import sys
from collections import defaultdict

TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
SKIPPED = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads", "iterations",
           "real_time", "cpu_time", "time_unit", "family_index", "per_family_instance_index",
           "aggregate_name", "aggregate_unit", "items_per_second", "bytes_per_second", "label", "error_occurred",
           "error_message"}


def split(name):
    """'ours/registry_get/deep:1' -> ('ours', 'registry_get/deep:1')"""
    side, _, work = name.partition("/")
    return (side, work) if work else (None, None)


def measures(path):
    """{(side, work): {'ms': median ms, 'MB/s': ..., counters...}} for one file."""
    with open(path) as f:
        text = f.read()
    # A program none of whose benchmarks matched a filter leaves its output empty.
    if not text.strip():
        return {}
    data = json.loads(text)
    samples = defaultdict(lambda: defaultdict(list))
    medians = {}
    for b in data.get("benchmarks", []):
        if b.get("error_occurred"):
            continue
        side, work = split(b.get("run_name", b["name"]))
        if side is None:
            continue
        values = {"ms": b["real_time"] * TO_MS.get(b.get("time_unit", "ns"), 1e-6)}
        if "bytes_per_second" in b:
            values["MB/s"] = b["bytes_per_second"] / 1e6
        for key, value in b.items():
            if key not in SKIPPED and isinstance(value, (int, float)) and not isinstance(value, bool):
                values[key] = value
        if b.get("run_type") == "aggregate":
            if b.get("aggregate_name") == "median":
                medians[(side, work)] = values
        else:
            for key, value in values.items():
                samples[(side, work)][key].append(value)
    result = {k: {m: statistics.median(v) for m, v in s.items()} for k, s in samples.items()}
    result.update(medians)
    return result


def main(paths):
    rows = []
    for path in paths:
        found = measures(path)
        for (side, work), ours in sorted(found.items()):
            if side != "ours":
                continue
            for (peer, peer_work), theirs in sorted(found.items()):
                if peer == "ours" or peer_work != work:
                    continue
                rate = ""
                if "MB/s" in ours and "MB/s" in theirs:
                    rate = f"{ours['MB/s']:.0f} / {theirs['MB/s']:.0f}"
                rows.append((work, peer, f"{ours['ms']:.2f}", f"{theirs['ms']:.2f}", rate,
                             f"{ours['ms'] / theirs['ms']:.2f}" if theirs["ms"] else "-"))
                for counter in sorted(set(ours) & set(theirs) - {"ms", "MB/s"}):
                    ratio = f"{ours[counter] / theirs[counter]:.2f}" if theirs[counter] else "-"
                    rows.append((f"{work} [{counter}]", peer, f"{ours[counter]:.2f}", f"{theirs[counter]:.2f}", "",
                                 ratio))
    if not rows:
        print("no pair of ours/<work> and <peer>/<work> benchmarks found")
        return 0
    header = ("work", "peer", "ours ms", "peer ms", "MB/s ours / peer", "ours / peer")
    widths = [max(len(r[i]) for r in rows + [header]) for i in range(len(header))]
    line = "  ".join("{:<%d}" % w if i < 2 else "{:>%d}" % w for i, w in enumerate(widths))
    print()
    print("Ratios measured in this run (median of the repetitions; below 1: ours is faster)")
    print(line.format(*header))
    print(line.format(*("-" * w for w in widths)))
    for r in rows:
        print(line.format(*r))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
