#!/usr/bin/env python3
"""Builds the fuzz targets with clang as the fuzzing tree of scripts/fuzz
builds them, and replays every corpus through them.

  clang_replay.py SOURCE TREE --clang CLANG --clangxx CLANGXX [--jobs N]

The tree TREE is configured as scripts/fuzz configures its own (the folders of
fuzz/libraries.txt alone, UTF-8 texts, AddressSanitizer and
UndefinedBehaviorSanitizer, warnings as errors), but unoptimised, as a unity
build and with the replay main in place of AFL++'s driver; it is configured
and built again on each run, so only the units holding what changed are
compiled again. Then each target runs on its folder of fuzz/corpus, with the
sanitizer settings of scripts/fuzz. So a file clang does not compile, or an
input clang's sanitizers stop on (an undefined behaviour g++ does not
instrument), fails here as it would stop the fuzzer.
Exit status: 0 when every target builds and runs its corpus through, 1
otherwise, 77 (skipped) when clang or clang++ is not installed.
"""

import argparse
import os
import shutil
import subprocess
import sys
import time

SKIPPED = 77
# Without the optimiser the tree compiles in a quarter of the time the fuzzing
# tree's RelWithDebInfo takes; the sanitizers instrument the same operations,
# and their reports keep file and line.
UNOPTIMISED = "-O0 -gline-tables-only"


def run(command, **kwargs):
    """Runs the command; its output is shown only when it fails."""
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, **kwargs)
    if result.returncode != 0:
        print(f"failed ({result.returncode}): {' '.join(command)}\n{result.stdout.decode(errors='replace')}",
              file=sys.stderr)
    return result.returncode == 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("source")
    parser.add_argument("tree")
    parser.add_argument("--clang", required=True)
    parser.add_argument("--clangxx", required=True)
    parser.add_argument("--jobs", type=int, default=1)
    args = parser.parse_args()
    clang, clangxx = shutil.which(args.clang), shutil.which(args.clangxx)
    if clang is None or clangxx is None:
        print(f"skipped: {args.clang} or {args.clangxx} not found (scripts/setup installs clang)")
        return SKIPPED
    fuzz = os.path.join(args.source, "fuzz")
    with open(os.path.join(fuzz, "libraries.txt")) as f:
        only = ";".join(line.strip() for line in f if line.strip() and not line.startswith("#"))
    corpus = os.path.join(fuzz, "corpus")
    targets = sorted(os.listdir(corpus))

    started = time.monotonic()
    if not run(["cmake", "-S", args.source, "-B", args.tree, f"-DCMAKE_C_COMPILER={clang}",
                f"-DCMAKE_CXX_COMPILER={clangxx}", "-DCMAKE_BUILD_TYPE=Debug", f"-DCMAKE_C_FLAGS_DEBUG={UNOPTIMISED}",
                f"-DCMAKE_CXX_FLAGS_DEBUG={UNOPTIMISED}", "-DBUILD_TESTING=OFF",
                "-DSUITE_SANITIZERS=ON", "-DSUITE_WERROR=ON", "-DSUITE_FUZZ_UTF8_TEXTS=ON", "-DSUITE_FUZZ_REPLAY=ON",
                f"-DSUITE_ONLY={only}",
                # Compiled on each CI run: sources merged into units compile in a fraction of the time.
                "-DCMAKE_UNITY_BUILD=ON"]):
        return 1
    if not run(["cmake", "--build", args.tree, "-j", str(args.jobs), "--target"] + [f"fuzz_{t}" for t in targets]):
        return 1
    built = time.monotonic()

    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0:allocator_may_return_null=1",
               UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1")
    failed = [t for t in targets
              if not run([os.path.join(args.tree, "bin", f"fuzz_{t}"), os.path.join(corpus, t)], env=env)]
    if failed:
        print(f"stopped under clang: {' '.join(failed)}", file=sys.stderr)
        return 1
    print(f"{len(targets)} targets built under {clangxx} ({built - started:.0f} s) "
          f"and their corpora replayed ({time.monotonic() - built:.0f} s)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
