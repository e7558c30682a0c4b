#!/usr/bin/env python3
"""The ABI of each installed library against its record in abi/.

  check_abi.py check  --libraries FILE --headers DIR --records DIR [--jobs N] [--cxx CXX]
  check_abi.py record --libraries FILE --headers DIR --records DIR [--jobs N] [--cxx CXX]

FILE lists the installed libraries of a build, one a line: "<name> <built
file>", then the installed headers the library owns, below the include
folder (the build writes it). DIR of --headers is the include folder of an
installation (include/tessaly): the public interface. A type defined anywhere
else is private, and left out of the record and of the comparison.

A library's record is two files: <name>.abi.xml, its ABI as abidw sees it,
and <name>.constants.txt, what a host compiles into itself from the headers
the library owns and no symbol carries (enumerators, constants, macros;
abi_constants.py), written only for a library whose headers hold any.

check: writes each library's record as it is now and compares it with the
one in DIR of --records (abidiff for the ABI); any difference fails, a
compatible one (a function or a constant added) as well as an incompatible
one (a class of the installed headers that changes size, a function gone, a
return code renumbered, a soname that changes), and so does a library without
a record or a record without a library. A change that breaks the users of a
library asks for a new soname, unless the library has one already in this
release: its soname differs from the one the last release gave it
(released.txt beside the records), and one new number covers every change
until the next release; a soname raised twice in one release, or lowered,
fails whatever the records say. record: writes the records again.

What abidw reads is narrowed to the interface a host meets through the
installed headers, since the libraries that export with the default map
(cmake/exports/default.map) export their inner functions too, which no host
can declare, and since an unoptimised build emits as weak symbols the inline
functions and template instances it uses, which every user compiles for
itself. An exported function or variable is kept when its symbol is not weak
and it is a member of a class defined in an installed header, or of
namespace scope (outside std and Boost, not in a system header) with a name
an installed header holds; so are the virtual tables and type information of
the installed classes, which a host deriving from them refers to. Every other
symbol is left out (AddressSanitizer's __odr_asan ones among them), and so
are the members of the classes the installed headers do not define but for
their layout, and the places in the sources.
"""
import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

import abi_constants

SUFFIX = ".abi.xml"
CONSTANTS_SUFFIX = ".constants.txt"
RELEASED = "released.txt"
# What is not the interface is left out of a record, so that it changes only
# with the interface: paths of the build and of the sources (and, once the
# interface is narrowed, the places of declarations), the names of
# parameters, the libraries a library needs (the test build needs the
# sanitizers' runtimes), the undefined symbols. Type ids are hashes of the
# types, so that a change to one type changes the lines of that type only.
ABIDW_OPTIONS = ["--no-corpus-path", "--no-comp-dir-path", "--no-parameter-names", "--no-elf-needed",
                 "--drop-undefined-syms", "--drop-private-types", "--type-id-style", "hash"]
LOCATION = ("filepath", "line", "column")
OUTSIDE = ("std", "__gnu_cxx", "__cxxabiv1", "boost")
SPECIAL = ("vtable for ", "VTT for ", "construction vtable for ", "typeinfo for ", "typeinfo name for ")
# abidiff's exit status is a set of bits: 1 error, 2 usage error, 4 a change
# of the ABI, 8 a change that breaks its users.
ABIDIFF_ERROR, ABIDIFF_USAGE, ABIDIFF_CHANGE, ABIDIFF_INCOMPATIBLE = 1, 2, 4, 8
REPORT_LINES = 60


class Library:
    def __init__(self, built, headers):
        self.built = built
        self.headers = headers  # the installed headers it owns, below the include folder


def libraries(path):
    found = {}
    with open(path) as f:
        for line in f:
            if line.strip():
                name, built, *headers = line.split()
                found[name] = Library(built, headers)
    return found


def released_sonames(records):
    """{library: its soname in the last release}, from released.txt; None without it."""
    path = os.path.join(records, RELEASED)
    if not os.path.exists(path):
        return None
    found = {}
    with open(path) as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                name, soname = line.split()
                found[name] = soname
    return found


def soname_number(soname):
    """'libx.so.2' -> 2, 'libx.so' -> 0 (unversioned)."""
    found = re.search(r"\.so\.(\d+)$", soname or "")
    return int(found.group(1)) if found else 0


class Headers:
    """The installed headers: their paths below the include folder, and every
    name their code holds (comments and literals left out)."""

    def __init__(self, folder):
        self.folder = folder
        self.paths = set()
        self.names = set()
        for root, _, files in os.walk(folder):
            for f in files:
                path = os.path.join(root, f)
                self.paths.add(os.path.relpath(path, folder))
                with open(path, encoding="latin-1") as text:
                    code = re.sub(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\])*"', " ", text.read(), flags=re.S)
                self.names.update(re.findall(r"[A-Za-z_]\w*", code))

    def holds(self, path):
        """Whether a source path (as the debug information gives it) is an installed header."""
        path = path.replace("\\", "/")
        return any(path == p or path.endswith("/" + p) for p in self.paths)

    def declares(self, name):
        if name.startswith("operator"):
            return True
        return name.split("<", 1)[0] in self.names


def without_template(name):
    """'a::B<int, C<D> >' -> 'a::B'; the parameters of a template, at any depth, dropped."""
    out, depth = [], 0
    for c in name:
        if c == "<":
            depth += 1
        elif c == ">":
            depth -= 1
        elif depth == 0:
            out.append(c)
    return "".join(out)


def demangled(symbols):
    done = subprocess.run(["c++filt"], input="\n".join(symbols), capture_output=True, text=True, check=True)
    return dict(zip(symbols, done.stdout.splitlines()))


def narrow(tree, headers):
    """Narrows abidw's corpus to the interface of the installed headers, in place.

    A weak function or variable is an inline function, or an instance of a
    template, that this library happened to emit: its users compile their
    own from the headers (an unoptimised build emits many, an optimised one
    few), so it is not part of what the library gives them. The same holds
    for the weak virtual tables and type information of classes whose
    virtual functions are all inline, and of instances of templates."""
    corpus = tree.getroot()
    public_classes = set()
    tables = [t for t in corpus if t.tag in ("elf-function-symbols", "elf-variable-symbols")]
    symbols = [s for t in tables for s in t]
    weak = {s.get("name") for s in symbols if s.get("binding") == "weak-binding"}

    def walk(element, scope, in_public_class, in_class):
        for child in list(element):
            tag = child.tag
            if tag == "namespace-decl":
                walk(child, scope + [child.get("name", "")], False, False)
            elif tag in ("class-decl", "union-decl"):
                public = headers.holds(child.get("filepath", "")) and not (scope and scope[0] in OUTSIDE)
                name = scope + [child.get("name", "")]
                if public:
                    public_classes.add(without_template("::".join(name)))
                walk(child, name, public, True)
                if not public:
                    # Of a class the installed headers do not define (the
                    # standard library's, Boost's), only its layout matters.
                    for member in [m for m in child if m.tag in ("member-function", "member-template")]:
                        child.remove(member)
            elif tag in ("function-decl", "var-decl") and child.get("elf-symbol-id") is not None:
                if child.get("elf-symbol-id") in weak:
                    public = False
                elif in_class:
                    public = in_public_class
                else:
                    public = (not (scope and scope[0] in OUTSIDE) and headers.declares(child.get("name", ""))
                              and not child.get("filepath", "").startswith("/usr/"))
                if not public:
                    del child.attrib["elf-symbol-id"]
                walk(child, scope, in_public_class, in_class)
            else:
                walk(child, scope, in_public_class, in_class)
            for attribute in LOCATION:
                child.attrib.pop(attribute, None)
            if tag == "abi-instr" and child.get("path"):
                child.set("path", os.path.basename(child.get("path")))

    walk(corpus, [], False, False)
    referenced = {e.get("elf-symbol-id") for e in corpus.iter() if e.get("elf-symbol-id") is not None}
    names = demangled([s.get("name") for s in symbols])
    # A symbol is kept with its aliases (the constructors' C1 and C2, for one).
    groups = {}
    for s in symbols:
        group = {s.get("name")} | set(filter(None, (s.get("alias") or "").split(",")))
        for n in group:
            groups.setdefault(n, set()).update(group)

    def wanted(name):
        text = names.get(name, name)
        for prefix in SPECIAL:
            if text.startswith(prefix):
                return name not in weak and without_template(text[len(prefix):]) in public_classes
        return name in referenced

    for table in tables:
        for s in list(table):
            if not any(wanted(n) for n in groups.get(s.get("name"), {s.get("name")})):
                table.remove(s)
    ET.indent(tree, space="  ")


def abidw(built, headers, out):
    command = ["abidw", *ABIDW_OPTIONS, "--headers-dir", headers.folder, "--out-file", out,
               built]
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} failed ({done.returncode}):\n{done.stdout}{done.stderr}")
    tree = ET.parse(out)
    narrow(tree, headers)
    tree.write(out, encoding="unicode")
    with open(out, "a") as f:
        f.write("\n")


def corpus_soname(path):
    return ET.parse(path).getroot().get("soname", "")


def write_record(name, library, args, records, work):
    """Writes the library's record (its ABI, and its constants when it has any) into `records`."""
    abidw(library.built, args.headers, os.path.join(records, name + SUFFIX))
    values = abi_constants.values(args.headers.folder, library.headers, os.path.join(work, name), args.cxx)
    constants = os.path.join(records, name + CONSTANTS_SUFFIX)
    if values:
        abi_constants.write(constants, values)
    elif os.path.exists(constants):
        os.remove(constants)


class Comparison:
    """One library's record now against the recorded one."""

    def __init__(self, name, library, args, work):
        folder = os.path.join(work, "now")
        os.makedirs(folder)
        write_record(name, library, args, folder, os.path.join(work, "constants"))
        current = os.path.join(folder, name + SUFFIX)
        done = subprocess.run(["abidiff", "--no-default-suppression", os.path.join(args.records, name + SUFFIX),
                               current], capture_output=True, text=True)
        self.status, self.report = done.returncode, done.stdout + done.stderr
        self.soname = corpus_soname(current)
        self.constants_breaking, self.constants_added = abi_constants.compare(
            abi_constants.read(os.path.join(args.records, name + CONSTANTS_SUFFIX)),
            abi_constants.read(os.path.join(folder, name + CONSTANTS_SUFFIX)))


def breaks_users(status, report):
    """Whether a change abidiff reports breaks the users built against the
    record's headers. abidiff marks as incompatible only what it knows to be
    (a function or variable gone); a function whose types changed (a class of
    its interface that changed size or layout, what abidiff's default
    suppressions leave as harmful) breaks them as well. Only additions do not."""
    if status & ABIDIFF_INCOMPATIBLE:
        return True
    for kind in ("Functions", "Variables", "Function symbols", "Variable symbols"):
        found = re.search(kind + r" changes summary: (\d+) Removed(?:, (\d+) Changed)?", report)
        if found and (int(found.group(1)) or int(found.group(2) or 0)):
            return True
    return False


def renumbering_faults(name, soname, released):
    """Why the soname of a library breaks the one-number rule, or None: raised
    more than once since the last release, or lowered."""
    if released is None or name not in released:
        return None
    before, now = soname_number(released[name]), soname_number(soname)
    if now < before:
        return f"its soname {soname} is older than the last release's {released[name]}"
    if now > before + 1:
        return (f"its soname {soname} is raised more than once since the last release's {released[name]}: one "
                f"new number covers every change until the next release (lib{name}.so.{before + 1})")
    return None


def excerpt(report):
    lines = report.rstrip().splitlines()
    if len(lines) > REPORT_LINES:
        lines = lines[:REPORT_LINES] + [f"... ({len(lines) - REPORT_LINES} more lines)"]
    return "\n".join("    " + line for line in lines)


def check(args):
    built = libraries(args.libraries)
    released = released_sonames(args.records)
    recorded = {f[:-len(SUFFIX)] for f in os.listdir(args.records) if f.endswith(SUFFIX)}
    recorded_constants = {f[:-len(CONSTANTS_SUFFIX)] for f in os.listdir(args.records) if f.endswith(CONSTANTS_SUFFIX)}
    failures = []  # (library, what, whether it asks for a new soname)
    for name in sorted((recorded | recorded_constants) - set(built)):
        failures.append((name, "a record, but the build installs no such library", False))
    for name in sorted(set(built) - recorded):
        failures.append((name, "installed, but has no record", False))
    with tempfile.TemporaryDirectory() as work, \
            concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        runs = {name: pool.submit(Comparison, name, built[name], args, os.path.join(work, name))
                for name in sorted(set(built) & recorded)}
        for name, run in runs.items():
            c = run.result()
            fault = renumbering_faults(name, c.soname, released)
            if fault:
                failures.append((name, fault, False))
            if c.status & (ABIDIFF_ERROR | ABIDIFF_USAGE):
                failures.append((name, f"abidiff could not compare ({c.status}):\n{c.report}", False))
                continue
            if not (c.status or c.constants_breaking or c.constants_added):
                continue
            breaks = bool(c.constants_breaking) or (bool(c.status) and breaks_users(c.status, c.report))
            # A new soname since the record, or since the last release, or a
            # library new in this release: no user built against the headers
            # of the release loads it.
            renumbered = "SONAME changed" in c.report or (
                released is not None and released.get(name) != c.soname)
            kind = "a change that breaks its users" if breaks else "a compatible change (additions only)"
            if renumbered:
                kind += ", under a soname of this release" if breaks else ", with a new soname"
            parts = [kind + ":"]
            if c.status:
                parts.append(excerpt(c.report))
            if c.constants_breaking or c.constants_added:
                parts.append("    what a host compiles into itself from its headers:")
                parts.append(excerpt("\n".join(c.constants_breaking + c.constants_added)))
            failures.append((name, "\n".join(parts), breaks and not renumbered))
    if not failures:
        print(f"the ABI of the {len(built)} installed libraries is the one recorded in {args.records}")
        return 0
    for name, why, _ in failures:
        print(f"{name}: {why}\n")
    unversioned = [name for name, _, asks in failures if asks]
    print("The ABI of the installed libraries is not the one recorded in abi/.")
    if unversioned:
        print(f"A change breaks the users of {', '.join(unversioned)} built against the earlier headers. Unless "
              "it can be avoided (keep the size and layout of the installed classes, keep every function, "
              "variable and value), give each of them a new soname in SUITE_SOVERSIONS (cmake/Suite.cmake): "
              "raise its number (1 when it is not listed), or list with 1 a library of the private folder that "
              "has none.")
    print("Then write the records again from the test build, one command:\n    scripts/abi-record\n"
          "and commit the changes of abi/ with the change of the interface (abi/README.md).")
    return 1


def record(args):
    built = libraries(args.libraries)
    os.makedirs(args.records, exist_ok=True)
    for f in os.listdir(args.records):
        for suffix in (SUFFIX, CONSTANTS_SUFFIX):
            if f.endswith(suffix) and f[:-len(suffix)] not in built:
                os.remove(os.path.join(args.records, f))
                print(f"removed {f}: no such library installed")
    with tempfile.TemporaryDirectory() as work, \
            concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        runs = [pool.submit(write_record, name, built[name], args, args.records, work) for name in sorted(built)]
        for run in runs:
            run.result()
    print(f"recorded the ABI of {len(built)} libraries in {args.records}")
    return 0


def main():
    for tool in ("abidw", "abidiff"):
        if shutil.which(tool) is None:
            print(f"{tool} is not installed: it comes with Debian's abigail-tools, which scripts/setup installs")
            return 1
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("mode", choices=["check", "record"])
    parser.add_argument("--libraries", required=True)
    parser.add_argument("--headers", required=True)
    parser.add_argument("--records", required=True)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--cxx", default="g++", help="the compiler that reads the headers' values")
    args = parser.parse_args()
    args.headers = Headers(args.headers)
    return check(args) if args.mode == "check" else record(args)


if __name__ == "__main__":
    sys.exit(main())
