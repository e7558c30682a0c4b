#!/usr/bin/env python3
"""Checks the public headers of an installed suite as their users meet them.

  check_headers.py ascii INCLUDE_DIR
      no byte outside ASCII in code (comments may hold any text): a literal in
      inline code must mean the same whatever execution character set its user
      compiles with, so Windows-1252 texts are written as byte escapes.
  check_headers.py compile INCLUDE_DIR --work DIR [--jobs N] [--alone CXX] [--by-folder CXX]
      the headers compile without a warning (-Wall -Wextra -Wpedantic -Werror,
      syntax only): with an --alone compiler each header alone, which also
      shows that it includes what it needs; with a --by-folder compiler the
      headers of each top folder together in one unit, which shows that
      compiler's warnings in every header at a fraction of the cost.
      Headers compiled alone by clang that open with the same includes (the
      generated classes all do) are compiled after a precompiled header of
      exactly those lines: the compiler reads the same text, the shared part
      once.
"""

import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys

HEADER_SUFFIXES = (".h", ".hpp")
FLAGS = ["-std=c++17", "-Wall", "-Wextra", "-Wpedantic", "-Werror"]
CHUNK = 16  # headers compiled alone per compiler run


def headers(root):
    out = []
    for folder, _, files in os.walk(root):
        for name in files:
            if name.endswith(HEADER_SUFFIXES):
                out.append(os.path.relpath(os.path.join(folder, name), root))
    return sorted(out)


def code_bytes(text):
    """Yields (line, byte) for every byte of C++ source text that is code:
    comments are skipped; string and character literals (raw ones included)
    are code."""
    i, n, line = 0, len(text), 1
    number = False  # inside a number, where ' separates digits
    while i < n:
        c = text[i]
        if c == 0x0A:
            line += 1
        if text.startswith(b"//", i):
            while i < n and text[i] != 0x0A:
                if text[i] == 0x5C and i + 1 < n and text[i + 1] == 0x0A:  # continued comment
                    line += 1
                    i += 1
                i += 1
            number = False
            continue
        if text.startswith(b"/*", i):
            end = text.find(b"*/", i + 2)
            end = n if end < 0 else end + 2
            line += text.count(b"\n", i, end)
            i = end
            number = False
            continue
        raw = re.match(rb'(?:u8|u|U|L)?R"([^ ()\\\t\n]{0,16})\(', text[i:i + 40])
        if raw and not (i > 0 and (chr(text[i - 1]).isalnum() or text[i - 1] == 0x5F)):
            close = b")" + raw.group(1) + b'"'
            end = text.find(close, i + raw.end())
            end = n if end < 0 else end + len(close)
            for b in text[i:end]:
                if b == 0x0A:
                    line += 1
                yield line, b
            i = end
            number = False
            continue
        if c in (0x22, 0x27) and not (c == 0x27 and number):  # " or '
            yield line, c
            i += 1
            while i < n and text[i] != c and text[i] != 0x0A:
                if text[i] == 0x5C and i + 1 < n:
                    yield line, text[i]
                    i += 1
                yield line, text[i]
                i += 1
            if i < n and text[i] == c:
                yield line, c
                i += 1
            number = False
            continue
        if chr(c).isdigit() and not number and not (i > 0 and (chr(text[i - 1]).isalnum() or text[i - 1] == 0x5F)):
            number = True
        elif not (chr(c).isalnum() or c in (0x27, 0x2E, 0x5F)):
            number = False
        yield line, c
        i += 1


def check_ascii(root):
    faults = []
    for header in headers(root):
        with open(os.path.join(root, header), "rb") as f:
            text = f.read()
        for line, byte in code_bytes(text):
            if byte > 0x7F:
                faults.append(f"{header}:{line}: byte 0x{byte:02X} in code (write it as an escape)")
                break
    return faults


def run(command):
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    return result.returncode, result.stdout.decode(errors="replace")


def units_alone(root, folder):
    """One unit per header, named after it."""
    units = []
    for header in headers(root):
        unit = os.path.join(folder, header.replace("/", "__") + ".cpp")
        with open(unit, "w") as f:
            f.write(f'#include "{header}"\n')
        units.append(unit)
    return units


def units_by_folder(root, folder):
    """One unit per top folder holding its headers, one per header at the top."""
    groups = {}
    for header in headers(root):
        top = header.split("/", 1)[0] if "/" in header else header
        groups.setdefault(top, []).append(header)
    units = []
    for top, members in sorted(groups.items()):
        unit = os.path.join(folder, top.replace(".", "_") + ".cpp")
        with open(unit, "w") as f:
            f.write("".join(f'#include "{h}"\n' for h in members))
        units.append(unit)
    return units


def opening_includes(path):
    """The #include lines a header opens with (after its first comments and
    its #pragma once), as text; None when it opens otherwise."""
    lines = []
    with open(path, "rb") as f:
        for raw in f:
            line = raw.decode("ascii", errors="replace").strip()
            if line.startswith("#include"):
                lines.append(line)
            elif lines and line:
                break
            elif line and not (line.startswith("//") or line == "#pragma once"):
                return None
    return "".join(f"{line}\n" for line in lines) or None


PREFIX_SHARERS = 8  # headers opening alike that make a precompiled prefix worth it


def runs_by_prefix(root, cxx, units, folder):
    """Splits the units into compiler runs: those whose header opens with the
    same includes as enough others after a precompiled header of those lines,
    the rest as they are. Gives the runs as (extra flags, units) and the faults
    of the precompiled headers."""
    groups = {}
    for unit in units:
        with open(unit) as f:
            header = f.read().split('"')[1]
        groups.setdefault(opening_includes(os.path.join(root, header)), []).append(unit)
    runs, rest, faults = [], [], []
    for index, (prefix, members) in enumerate(sorted(groups.items(), key=lambda item: item[0] or "")):
        if prefix is None or len(members) < PREFIX_SHARERS:
            rest += members
            continue
        source = os.path.join(folder, f"prefix_{index}.h")
        with open(source, "w") as f:
            f.write(prefix)
        code, out = run([cxx, *FLAGS, "-x", "c++-header", "-I", root, source, "-o", source + ".pch"])
        if code != 0 or out.strip():
            faults.append(f"{cxx}:\n{out}")
        runs.append((["-include-pch", source + ".pch"], members))
    runs.append(([], rest))
    return runs, faults


def compile_units(root, cxx, units, jobs, chunk, folder):
    """Compiles the units, `chunk` to a compiler run; gives the faults."""
    if shutil.which(cxx) is None:
        return [f"{cxx}: compiler not found (scripts/setup installs g++ and clang)"]
    runs, faults = [([], units)], []
    if chunk > 1 and "clang" in os.path.basename(cxx):
        runs, faults = runs_by_prefix(root, cxx, units, folder)
        if faults:
            return faults
    chunks = [(extra, members[i:i + chunk]) for extra, members in runs for i in range(0, len(members), chunk)]

    def compile_chunk(work):
        extra, members = work
        return run([cxx, *FLAGS, "-fsyntax-only", "-I", root, *extra, *members])

    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for code, out in pool.map(compile_chunk, chunks):
            if code != 0 or out.strip():
                faults.append(f"{cxx}:\n{out}")
    print(f"{cxx}: {len(units)} units compiled")
    return faults


def compile_all(root, work, jobs, alone, by_folder):
    faults = []
    for kind, compilers, make_units, chunk in (("alone", alone, units_alone, CHUNK),
                                               ("by_folder", by_folder, units_by_folder, 1)):
        for index, cxx in enumerate(compilers):
            folder = os.path.join(work, f"{kind}_{index}_{os.path.basename(cxx)}")
            shutil.rmtree(folder, ignore_errors=True)
            os.makedirs(folder)
            faults += compile_units(root, cxx, make_units(root, folder), jobs, chunk, folder)
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("check", choices=("ascii", "compile"))
    parser.add_argument("include_dir")
    parser.add_argument("--work")
    parser.add_argument("--jobs", type=int, default=1)
    parser.add_argument("--alone", action="append", default=[], metavar="CXX")
    parser.add_argument("--by-folder", action="append", default=[], metavar="CXX")
    args = parser.parse_args()
    root = os.path.abspath(args.include_dir)
    if not os.path.isdir(root) or not headers(root):
        print(f"no headers under {root}", file=sys.stderr)
        return 1
    if args.check == "ascii":
        faults = check_ascii(root)
    else:
        if not (args.alone or args.by_folder) or not args.work:
            parser.error("compile needs --work and at least one compiler")
        faults = compile_all(root, os.path.abspath(args.work), args.jobs, args.alone, args.by_folder)
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print(f"{len(faults)} fault(s)", file=sys.stderr)
        return 1
    print(f"{len(headers(root))} headers checked")
    return 0


if __name__ == "__main__":
    sys.exit(main())
