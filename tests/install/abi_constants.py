"""The values that a host compiles into itself from the installed headers of
one library, which no exported symbol carries: the enumerators of every
enumeration (a return code among them, whether a signature names its type or
not), the constants (`constexpr` and `const` variables of namespace or class
scope with a value known to the compiler), and the macros.

A unit that includes the library's headers is compiled with debug information
for everything it declares, used or not; the enumerators and constants are
read from it with their values as the compiler worked them out, and the macros
from the preprocessor's output. Only what the library's own headers declare is
kept. A renumbered return code, a constant or a macro changed or gone, breaks
the hosts built against the earlier headers; one added does not.

    values(include_dir, headers, work, cxx) -> {name: value}
    write(path, values) / read(path)
    compare(recorded, current) -> (changed or removed lines, added lines)
"""
import os
import re
import subprocess

FLAGS = ["-std=c++17", "-w", "-O0", "-g", "-fno-eliminate-unused-debug-types", "-fno-eliminate-unused-debug-symbols"]
HEADER = ("# What a host compiles into itself from the installed headers of this library (enumerators,\n"
          "# constants, macros), written by tests/install/check_abi.py; abi/README.md says when it changes.\n")
DIE = re.compile(r"^\s*<(\d+)><[0-9a-f]+>: Abbrev Number: (\d+)(?: \((DW_TAG_\w+)\))?")
ATTRIBUTE = re.compile(r"^\s*<[0-9a-f]+>\s+(DW_AT_\w+)\s*:\s?(.*)$")
# readelf names where a string lies before the string itself.
STRING_FORM = re.compile(r"^\((?:indirect (?:line )?string|strx\d?|indexed string|offset)[^)]*\):\s*")
FORM = re.compile(r"\(\w+\)")
LEADING_FORM = re.compile(r"^\(\w+\)\s*")
LINE_MARKER = re.compile(r'^# \d+ "((?:[^"\\]|\\.)*)"')
DEFINE = re.compile(r"^#define (\w+(?:\([^)]*\))?)\s*(.*)$")
SCOPES = ("DW_TAG_class_type", "DW_TAG_structure_type", "DW_TAG_union_type")


class Die:
    __slots__ = ("tag", "attributes", "children")

    def __init__(self, tag):
        self.tag = tag
        self.attributes = {}
        self.children = []

    def get(self, name):
        value = self.attributes.get(name)
        if value is None:
            return None
        return STRING_FORM.sub("", LEADING_FORM.sub("", value)).strip()


def read_dies(text):
    """The tree of the debugging entries readelf prints, under a root."""
    root = Die("root")
    stack = [root]  # stack[d] is the parent of the entries of depth d
    current = None
    for line in text.splitlines():
        found = DIE.match(line)
        if found:
            depth, tag = int(found.group(1)), found.group(3)
            del stack[depth + 1:]
            if tag is None:  # the end of a list of children
                current = None
                continue
            current = Die(tag)
            stack[depth].children.append(current)
            stack.append(current)
            continue
        found = ATTRIBUTE.match(line)
        if found and current is not None:
            current.attributes[found.group(1)] = found.group(2)
    return root


def read_files(text, folder):
    """{file index: real path} from the line table's directories and files."""
    directories, files, table = {}, {}, None
    for line in text.splitlines():
        if "The Directory Table" in line:
            table = directories
            continue
        if "The File Name Table" in line:
            table = files
            continue
        if not line.strip():
            table = None
            continue
        if table is None:
            continue
        # "6\t(udata)\t4\t(line_strp)\t(offset: 0xc6): a.h": the forms left out.
        fields = [f for f in line.strip().split("\t") if not FORM.fullmatch(f)]
        if not fields[0].isdigit():
            continue
        name = STRING_FORM.sub("", fields[-1]).strip()
        if table is directories:
            directories[int(fields[0])] = name
        else:
            files[int(fields[0])] = (int(fields[1]) if len(fields) > 2 else 0, name)
    base = directories.get(0, folder)
    paths = {}
    for index, (directory, name) in files.items():
        place = directories.get(directory, base)
        place = place if os.path.isabs(place) else os.path.join(base, place)
        paths[index] = os.path.realpath(os.path.join(place, name))
    return paths


def constants(root, files, ours):
    """{qualified name: value} of the enumerators and constants declared in `ours` (real paths)."""
    found = {}

    def declared_here(die, inside):
        index = die.get("DW_AT_decl_file")
        if index is None or not index.isdigit():
            return inside
        return files.get(int(index)) in ours

    def walk(die, scope, inside):
        for child in die.children:
            tag = child.tag
            name = child.get("DW_AT_name")
            if tag == "DW_TAG_compile_unit":
                walk(child, scope, inside)
            elif tag == "DW_TAG_namespace":
                walk(child, scope + [name or "(anonymous namespace)"], inside)
            elif tag in SCOPES:
                if child.get("DW_AT_declaration") is None and declared_here(child, inside):
                    walk(child, scope + [name] if name else scope, True)
            elif tag == "DW_TAG_enumeration_type":
                if child.get("DW_AT_declaration") is None and declared_here(child, inside):
                    enum_scope = scope + [name] if name else scope
                    for enumerator in child.children:
                        if enumerator.tag == "DW_TAG_enumerator":
                            found["::".join(enum_scope + [enumerator.get("DW_AT_name")])] = \
                                enumerator.get("DW_AT_const_value")
            elif tag in ("DW_TAG_variable", "DW_TAG_member") and name:
                value = child.get("DW_AT_const_value")
                if value is not None and declared_here(child, inside):
                    found["::".join(scope + [name])] = value

    walk(root, [], False)
    return found


def macros(preprocessed, ours):
    """{"#define NAME": the rest} of the macros the files `ours` (real paths) define."""
    found, current = {}, None
    for line in preprocessed.splitlines():
        marker = LINE_MARKER.match(line)
        if marker:
            current = os.path.realpath(marker.group(1)) if not marker.group(1).startswith("<") else None
            continue
        definition = DEFINE.match(line)
        if definition and current in ours:
            found["#define " + definition.group(1)] = " ".join(definition.group(2).split())
    return found


def run(command, cwd):
    done = subprocess.run(command, cwd=cwd, capture_output=True, text=True, errors="replace")
    if done.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} failed ({done.returncode}):\n{done.stdout}{done.stderr}")
    return done.stdout


def values(include_dir, headers, work, cxx):
    """{name: value} for the headers (paths below include_dir) of one library."""
    if not headers:
        return {}
    include_dir = os.path.realpath(include_dir)
    os.makedirs(work, exist_ok=True)
    unit = os.path.join(work, "headers.cpp")
    with open(unit, "w") as f:
        f.write("".join(f'#include "{h}"\n' for h in sorted(headers)))
    ours = {os.path.realpath(os.path.join(include_dir, h)) for h in headers}
    compile_flags = [*FLAGS, "-I", include_dir]
    found = macros(run([cxx, *compile_flags, "-E", "-dD", unit], work), ours)
    run([cxx, *compile_flags, "-c", unit, "-o", "headers.o"], work)
    root = read_dies(run(["readelf", "--wide", "--debug-dump=info", "headers.o"], work))
    files = read_files(run(["readelf", "--wide", "--debug-dump=rawline", "headers.o"], work), work)
    found.update(constants(root, files, ours))
    return found


def line(name, value):
    return f"{name} {value}".rstrip() if name.startswith("#define ") else f"{name} = {value}"


def write(path, found):
    with open(path, "w") as f:
        f.write(HEADER)
        f.write("".join(line(name, found[name]) + "\n" for name in sorted(found)))


def read(path):
    found = {}
    if not os.path.exists(path):
        return found
    with open(path) as f:
        for text in f:
            text = text.rstrip("\n")
            if not text or (text.startswith("#") and not text.startswith("#define ")):
                continue
            if text.startswith("#define "):
                definition = DEFINE.match(text)
                found["#define " + definition.group(1)] = definition.group(2)
            else:
                name, value = text.split(" = ", 1)
                found[name] = value
    return found


def compare(recorded, current):
    """(lines of what changed or went, which breaks the hosts; lines of what was added)."""
    breaking = []
    for name in sorted(recorded):
        if name not in current:
            breaking.append(f"gone: {line(name, recorded[name])}")
        elif current[name] != recorded[name]:
            breaking.append(f"changed: {line(name, recorded[name])}  ->  {line(name, current[name])}")
    added = [f"added: {line(name, current[name])}" for name in sorted(set(current) - set(recorded))]
    return breaking, added
