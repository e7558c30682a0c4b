#!/usr/bin/env python3
"""Checks that no installed library holds a unique symbol.

  check_unique_symbols.py CMAKE BUILD_DIR WORK_DIR NAME...

Installs the build's runtime component into WORK_DIR/prefix, then reads the
dynamic symbol table of every shared library installed there (readelf
--dyn-syms) and fails on any symbol of binding UNIQUE (STB_GNU_UNIQUE): the
dynamic loader never unloads a library that defines one, so dlclose leaves
it mapped, with its state, until the process ends. Each NAME must be among
the libraries read, so that an install that placed nothing is not a pass.
"""

import os
import shutil
import subprocess
import sys

ELF_MAGIC = b"\x7fELF"
ET_DYN = 3


def shared_objects(root):
    """The regular files under root that are ELF shared objects."""
    for folder, _, files in os.walk(root):
        for name in sorted(files):
            path = os.path.join(folder, name)
            if os.path.islink(path) or not os.path.isfile(path):
                continue
            with open(path, "rb") as f:
                head = f.read(18)
            # e_type, little-endian, at offset 16 of the header.
            if head[:4] == ELF_MAGIC and len(head) == 18 and int.from_bytes(head[16:18], "little") == ET_DYN:
                yield path


def unique_symbols(path):
    listing = subprocess.run(["readelf", "--dyn-syms", "--wide", path], stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, check=False)
    if listing.returncode != 0:
        sys.exit(f"readelf failed on {path}:\n{listing.stderr.decode(errors='replace')}")
    found = []
    for line in listing.stdout.decode(errors="replace").splitlines():
        # Num: Value Size Type Bind Vis Ndx Name
        fields = line.split()
        if len(fields) >= 8 and fields[0].endswith(":") and fields[4] == "UNIQUE":
            found.append(fields[7])
    return found


def main():
    cmake, build, work = sys.argv[1:4]
    expected = sys.argv[4:]
    prefix = os.path.join(work, "prefix")
    shutil.rmtree(work, ignore_errors=True)
    install = subprocess.run([cmake, "--install", build, "--prefix", prefix, "--component", "runtime"],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, check=False)
    if install.returncode != 0:
        sys.exit(f"install failed:\n{install.stdout.decode(errors='replace')}")
    libraries = list(shared_objects(prefix))
    names = {os.path.basename(path).split(".so")[0] for path in libraries}
    missing = [name for name in expected if name not in names]
    if missing:
        sys.exit(f"not installed under {prefix}: {', '.join(missing)}")
    failures = []
    for path in libraries:
        for symbol in unique_symbols(path):
            failures.append(f"{os.path.relpath(path, prefix)}: {symbol}")
    if failures:
        sys.exit("unique symbols (the library can never be unloaded):\n  " + "\n  ".join(failures))
    print(f"{len(libraries)} libraries without a unique symbol")


if __name__ == "__main__":
    main()
