#!/usr/bin/env python3
"""Generates the C++ classes of the QMX schema binding from its description.

Inputs: the value file (simple types and enumerations, format at the top of
values.qmxd) and the class files (format in description/FORMAT.md). Outputs,
under --out:
  include/<NS>/<Class>.h   one header per class (and per value type with --emit-values)
  include/<NS>/all.h       every header of the run
  src/<Class>.cpp          one source per class and per simple type
  src/member_names.cpp     the members' names of every class, one table (its
  src/member_names.h       declaration, for the class sources)
  unity/<input>.cpp        one compilation unit per description file, including
                           the sources of its classes (values.cpp too)
and, for the tests and the benchmarks only (never part of the library):
  meta/include/<NS>/meta.h        the metadata table's accessors
  meta/include/<NS>/class_list.h  every class by kind, as macro lists
  meta/meta.cpp                   the metadata table
Files are only rewritten when their text changes. A member whose frame class is
not described (yet) is skipped with a warning and counted in the metadata; a
class whose base is not described is skipped the same way. Unknown value types
and malformed lines are errors.
"""

import argparse
import os
import re
import sys

UNBOUNDED = 2147483647

# kit word -> (C++ class, category, C++ number type or None)
KIT_VALUES = {
    "string": ("altova::CSchemaString", "string", None),
    "boolean": ("altova::CSchemaBoolean", "boolean", None),
    "int": ("altova::CSchemaInt", "integer", "int32_t"),
    "long": ("altova::CSchemaLong", "integer", "int64_t"),
    "double": ("altova::CSchemaDouble", "decimal", "double"),
    "decimal": ("altova::CSchemaDecimal", "decimal", "double"),
    "date": ("altova::CSchemaDate", "calendar", None),
    "datetime": ("altova::CSchemaDateTime", "calendar", None),
    "year": ("altova::CSchemaYear", "calendar", None),
    "yearmonth": ("altova::CSchemaYearMonth", "calendar", None),
    "base64": ("altova::CSchemaBase64Binary", "base64", None),
}

VALUE_NS = "QMX_mapping"
IDENT = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")
XML_NAME = re.compile(r"^[A-Za-z_][A-Za-z0-9_.\-]*$")


class DescriptionError(Exception):
    pass


def fail(where, message):
    raise DescriptionError(f"{where}: error: {message}")


def tokens(line, where):
    """Splits a line into words; "..." quotes a word (no escapes); # outside
    quotes starts a comment. key="a b" stays one word (quotes removed)."""
    out = []
    i = 0
    n = len(line)
    while i < n:
        c = line[i]
        if c in " \t\r\n":
            i += 1
            continue
        if c == "#":
            break
        word = []
        quoted = False
        while i < n and line[i] not in " \t\r\n":
            if line[i] == '"':
                end = line.find('"', i + 1)
                if end < 0:
                    fail(where, "unterminated quote")
                word.append(line[i + 1:end])
                quoted = True
                i = end + 1
            else:
                if line[i] == "#" and not word:
                    break
                word.append(line[i])
                i += 1
        if word or quoted:
            out.append("".join(word))
        if i < n and line[i] == "#":
            break
    return out


def read_lines(path):
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            where = f"{path}:{number}"
            try:
                line.encode("cp1252")
            except UnicodeEncodeError:
                fail(where, "a character outside Windows-1252")
            yield where, line.rstrip("\n")


def options(words, where, allowed_keys, allowed_flags):
    keys, flags = {}, set()
    for w in words:
        if "=" in w:
            k, v = w.split("=", 1)
            if k not in allowed_keys:
                fail(where, f"unknown option {k}=")
            keys[k] = v
        else:
            if w not in allowed_flags:
                fail(where, f"unknown word {w}")
            flags.add(w)
    return keys, flags


# ---------------------------------------------------------------- values

class ValueType:
    def __init__(self, kind, name, where):
        self.kind = kind  # "simple" or "enum"
        self.name = name
        self.where = where
        self.base = None
        self.facets = {}
        self.enforce = []
        self.text = "kit"
        self.values = []


def parse_values(path):
    types = {}
    current = None
    for where, line in read_lines(path):
        words = tokens(line, where)
        if not words and not line.strip().startswith('""'):
            continue
        if line[:1] not in (" ", "\t"):
            head = words[0]
            if head not in ("simple", "enum") or len(words) < 2:
                fail(where, "expected 'simple <Class> ...' or 'enum <Class> ...'")
            name = words[1]
            if not IDENT.match(name) or name in types:
                fail(where, f"bad or repeated type name {name}")
            vt = ValueType(head, name, where)
            if head == "simple":
                keys, _ = options(words[2:], where, {"base", "minInclusive", "maxInclusive",
                                                     "totalDigits", "fractionDigits", "minLength",
                                                     "pattern", "enforce", "text"}, set())
                if "base" not in keys:
                    fail(where, "a simple type needs base=")
                vt.base = keys.pop("base")
                vt.enforce = [e for e in keys.pop("enforce", "").split(",") if e]
                vt.text = keys.pop("text", "kit")
                vt.facets = keys
                for e in vt.enforce:
                    if e not in ("minInclusive", "maxInclusive", "minLength"):
                        fail(where, f"cannot enforce {e}")
                if vt.text not in ("kit", "fixed"):
                    fail(where, "text= is kit or fixed")
            else:
                keys, _ = options(words[2:], where, {"base"}, set())
                vt.base = keys.get("base", "string")
            types[name] = vt
            current = vt
        else:
            if current is None or current.kind != "enum":
                fail(where, "indented values belong to an enum")
            # every word of the line is one value; "" is the empty value
            current.values.extend(value_words(line, where))
    # resolve bases
    for vt in types.values():
        if vt.kind == "simple":
            if vt.base not in KIT_VALUES and (vt.base not in types or types[vt.base].kind != "simple"):
                fail(vt.where, f"unknown base {vt.base}")
        else:
            if vt.base != "string" and (vt.base not in types or types[vt.base].kind != "enum"):
                fail(vt.where, f"unknown base enumeration {vt.base}")
            if not vt.values:
                fail(vt.where, "an enumeration needs values")
            if len(set(vt.values)) != len(vt.values):
                fail(vt.where, "repeated value")
    return types


def value_words(line, where):
    out = []
    i = 0
    while i < len(line):
        c = line[i]
        if c in " \t":
            i += 1
        elif c == "#":
            break
        elif c == '"':
            end = line.find('"', i + 1)
            if end < 0:
                fail(where, "unterminated quote")
            out.append(line[i + 1:end])
            i = end + 1
        else:
            fail(where, "enumeration values are written in double quotes")
    return out


def kit_of(types, name):
    """The kit word a value type rests on."""
    while name not in KIT_VALUES:
        vt = types[name]
        name = vt.base if vt.kind == "simple" else "string"
    return name


def kit_base_class(types, name):
    """The kit class that the value type's copying constructor takes."""
    return KIT_VALUES[kit_of(types, name)][0]


# ---------------------------------------------------------------- classes

class Member:
    def __init__(self, role, stem, xml, type_, minimum, maximum, where):
        self.role, self.stem, self.xml, self.type = role, stem, xml, type_
        self.min, self.max, self.where = minimum, maximum, where


class FrameClass:
    def __init__(self, name, where, source):
        self.name, self.where, self.source = name, where, source
        self.xsi = None
        self.group = None
        self.base = None
        self.simple = None
        self.mixed = False
        self.unqualified = False
        self.nodefault = False
        self.members = []
        self.skipped = []

    @property
    def kind(self):
        return "Simple" if self.simple else ("Mixed" if self.mixed else "Complex")

    @property
    def anonymous(self):
        return self.name == "C" + self.xsi + "Type"


def parse_classes(path, classes, order):
    current = None
    for where, line in read_lines(path):
        words = tokens(line, where)
        if not words:
            continue
        if line[:1] not in (" ", "\t"):
            if words[0] != "class" or len(words) < 2:
                fail(where, "expected 'class <ClassName> xsi=...'")
            name = words[1]
            if not IDENT.match(name):
                fail(where, f"bad class name {name}")
            if name in classes:
                fail(where, f"class {name} already described at {classes[name].where}")
            keys, flags = options(words[2:], where, {"xsi", "group", "base", "simple"},
                                  {"mixed", "unqualified", "nodefault"})
            fc = FrameClass(name, where, path)
            if "xsi" not in keys or not XML_NAME.match(keys["xsi"]):
                fail(where, "a class needs xsi=<type name>")
            fc.xsi = keys["xsi"]
            if "group" in keys:
                if keys["group"] not in ("0", "1", "2"):
                    fail(where, "group= is 0, 1 or 2")
                fc.group = int(keys["group"])
            fc.base = keys.get("base")
            fc.simple = keys.get("simple")
            fc.mixed = "mixed" in flags
            fc.unqualified = "unqualified" in flags
            fc.nodefault = "nodefault" in flags
            if fc.simple and fc.mixed:
                fail(where, "a class is simple or mixed, not both")
            classes[name] = fc
            order.append(fc)
            current = fc
            continue
        if current is None:
            fail(where, "member line before any class")
        if len(words) != 5:
            fail(where, "expected '<role> <stem>[=<XML name>] <type> <min> <max>'")
        role, stem, type_, lo, hi = words
        if role not in ("attr", "elem", "node"):
            fail(where, f"unknown role {role}")
        xml = stem
        if "=" in stem:
            stem, xml = stem.split("=", 1)
        if not IDENT.match(stem) or not XML_NAME.match(xml):
            fail(where, f"bad member name {stem}={xml}")
        try:
            minimum = int(lo)
            maximum = UNBOUNDED if hi == "unbounded" else int(hi)
        except ValueError:
            fail(where, "counts are numbers or 'unbounded'")
        if minimum < 0 or maximum < 1 or minimum > maximum:
            fail(where, "bad counts")
        if role == "attr" and maximum != 1:
            fail(where, "an attribute occurs at most once")
        if any(m.stem == stem for m in current.members):
            fail(where, f"member {stem} repeated")
        current.members.append(Member(role, stem, xml, type_, minimum, maximum, where))


def resolve(classes, order, types, warnings):
    """Checks types; drops members of undescribed classes and classes whose
    base is undescribed (with warnings). Returns the kept classes in order."""
    def value_ok(t):
        return t in KIT_VALUES or t in types

    # classes with an undescribed base chain are skipped
    skipped_classes = set()
    changed = True
    while changed:
        changed = False
        for fc in order:
            if fc.name in skipped_classes or not fc.base:
                continue
            if fc.base not in classes or fc.base in skipped_classes:
                warnings.append(f"{fc.where}: warning: class {fc.name} skipped: base {fc.base} is not described")
                skipped_classes.add(fc.name)
                changed = True
    for fc in order:
        if fc.simple and not value_ok(fc.simple):
            fail(fc.where, f"unknown value type {fc.simple}")
        # a cycle in bases is an error
        seen, b = {fc.name}, fc.base
        while b and b in classes:
            if b in seen:
                fail(fc.where, f"base cycle through {b}")
            seen.add(b)
            b = classes[b].base
        # a default constructor starts from its base's
        if fc.base in classes and classes[fc.base].nodefault and not fc.nodefault:
            fail(fc.where, f"{fc.base} has no default constructor; say nodefault here too")
    kept = [fc for fc in order if fc.name not in skipped_classes]
    for fc in kept:
        members = []
        for m in fc.members:
            if m.role in ("attr", "elem"):
                if not value_ok(m.type):
                    if m.type in classes:
                        fail(m.where, f"{m.type} is a frame class; use 'node'")
                    fail(m.where, f"unknown value type {m.type}")
                members.append(m)
            else:
                if m.type == "any" or (m.type in classes and m.type not in skipped_classes):
                    members.append(m)
                elif value_ok(m.type):
                    fail(m.where, f"{m.type} is a value type; use 'attr' or 'elem'")
                else:
                    warnings.append(f"{m.where}: warning: member {fc.name}.{m.stem} skipped: class {m.type} is not described")
                    fc.skipped.append(m)
        fc.members = members
    return kept, skipped_classes


# ---------------------------------------------------------------- output

class Output:
    def __init__(self, root):
        self.root = root
        self.written = set()

    def write(self, rel, text):
        path = os.path.join(self.root, rel)
        self.written.add(os.path.normpath(path))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        try:
            with open(path, encoding="utf-8") as f:
                if f.read() == text:
                    return
        except FileNotFoundError:
            pass
        tmp = path + ".tmp"
        with open(tmp, "w", encoding="utf-8") as f:
            f.write(text)
        os.replace(tmp, path)

    def prune(self, subdir):
        """Removes generated files of a former run that this run did not write."""
        top = os.path.join(self.root, subdir)
        for dirpath, _, files in os.walk(top):
            for name in files:
                path = os.path.normpath(os.path.join(dirpath, name))
                if path not in self.written:
                    os.remove(path)


GENERATED = "// Generated by qmxschema/generator/qmxgen.py from the schema description. Do not edit.\n"


def cpp_string(text):
    """A C++ literal holding the Windows-1252 bytes of a text. Bytes outside
    printable ASCII are written as escapes, so that the literal means the same
    whatever execution character set its user compiles with; an escape followed
    by a hex digit ends its literal ("\\xE9" "e")."""
    out = []
    escaped = False
    for byte in text.encode("cp1252"):
        ch = chr(byte)
        if byte < 0x20 or byte > 0x7E:
            out.append(f"\\x{byte:02X}")
            escaped = True
            continue
        if escaped and ch in "0123456789abcdefABCDEF":
            out.append('" "')
        escaped = False
        if ch in '"\\':
            out.append("\\" + ch)
        elif ch == "?":
            out.append("\\?")  # no trigraphs
        else:
            out.append(ch)
    return '"' + "".join(out) + '"'


def value_cpp(types, t):
    if t in KIT_VALUES:
        return KIT_VALUES[t][0]
    return f"::{VALUE_NS}::{t}"


def node_cpp(ns, t):
    return "altova::CAnyTypeNode" if t == "any" else t


def value_header(t):
    return f"{VALUE_NS}/{t}.h"


# ---- value types

def gen_value_types(types, out):
    headers = []
    sources = []
    for vt in types.values():
        if vt.kind == "enum":
            out.write(f"include/{VALUE_NS}/{vt.name}.h", gen_enum(types, vt))
        else:
            h, s = gen_simple(types, vt)
            out.write(f"include/{VALUE_NS}/{vt.name}.h", h)
            out.write(f"src/{vt.name}.cpp", s)
            sources.append(f"{vt.name}.cpp")
        headers.append(f"{VALUE_NS}/{vt.name}.h")
    return headers, sources


def base_include(types, base):
    if base in KIT_VALUES:
        return '#include "altova/schema_types.h"'
    return f'#include "{value_header(base)}"'


def gen_enum(types, vt):
    n = vt.name
    derived = vt.base != "string"
    base = value_cpp(types, vt.base) if derived else "altova::CSchemaString"
    temp = f"{base} temporary{{std::string(m_value)}}" if derived else "altova::CSchemaString temporary{std::string(m_value)}"
    values = ",\n        ".join(cpp_string(v) for v in vt.values)
    # A derived enumeration has the default and C-string constructors only.
    more = "" if derived else f"""
    {n}(const altova::CSchemaString& value) : {base}(value) {{ Check(); }}
    {n}(std::string value) : {base}(value.c_str()) {{ Check(); }}"""
    return f"""{GENERATED}#pragma once

#include <string>

{base_include(types, vt.base if derived else "string")}
#include "QMX_mapping/CValidator.h"

namespace {VALUE_NS} {{

// Enumeration: a text out of a closed list, matched byte for byte.
class {n} : public {base} {{
public:
    {n}() {{ Check(); }}
    {n}(const char* value) : {base}(value) {{ Check(); }}{more}
    {n}(const {n}&) = default;
    {n}& operator=(const {n}& other) {{
        Assign(other);
        return *this;
    }}
    ~{n}() override {{}}

    void Validate() {{
        if (IsNullOrEmpty()) {{
            return;
        }}
        {temp};
        if (!IsValid(static_cast<std::string>(temporary))) {{
            throw altova::CXmlException(0, altova::messages::kValidationError);
        }}
    }}

    static bool IsValid(const std::string& value) {{
        for (const char* entry : kValues) {{
            if (value == entry) {{
                return true;
            }}
        }}
        return false;
    }}

    // Each user compiles the class, and its table, from this header: the
    // table stays out of the libraries' interfaces (shared between them, it
    // would be a unique symbol, which keeps a library loaded for good).
    [[gnu::visibility("hidden")]] static constexpr const char* kValues[] = {{
        {values}}};

private:
    void Check() {{
        if (CValidator::GetInstance()->GetState()) {{
            {n}::Validate();
        }}
    }}
}};

}}  // namespace {VALUE_NS}
"""


# The facet getters a simple type declares, by facet.
FACET_GETTERS = {"maxInclusive": "GetMaxInclusive", "minInclusive": "GetMinInclusive",
                 "fractionDigits": "GetFractionDigits", "totalDigits": "GetTotalDigits",
                 "minLength": "GetMinLength"}


def simple_virtual_names(vt):
    """The virtual facet getters a simple type declares (the ones of its facets)."""
    return {FACET_GETTERS[f] for f in vt.facets if f in FACET_GETTERS}


def declared_by_bases(table, base, names):
    """What the bases of a type declare, `names(entry)` for each, from `base` up."""
    found = set()
    while base in table:
        found |= set(names(table[base]))
        base = table[base].base
    return found


def gen_simple(types, vt):
    n = vt.name
    kit_word = kit_of(types, n)
    kit_cls, category, number = KIT_VALUES[kit_word]
    derived = vt.base not in KIT_VALUES
    base = value_cpp(types, vt.base) if derived else kit_cls
    if category not in ("string", "integer", "decimal", "calendar"):
        fail(vt.where, f"no simple types over {kit_word}")
    decl = []
    defs = []
    q = f"{n}::"
    # constructors
    decl.append(f"{n}();")
    defs.append(f"{q}{n}() : {base}() {{ Check(); }}")
    decl.append(f"{n}(const char* value);")
    defs.append(f"{q}{n}(const char* value) : {base}(value) {{ Check(); }}")
    decl.append(f"{n}(std::string value);")
    defs.append(f"{q}{n}(std::string value) : {base}(value.c_str()) {{ Check(); }}")
    decl.append(f"{n}(const {kit_cls}& value);")
    defs.append(f"{q}{n}(const {kit_cls}& value) : {base}(value) {{ Check(); }}")
    if number:
        decl.append(f"{n}({number} value);")
        defs.append(f"{q}{n}({number} value) : {base}(value) {{ Check(); }}")
    decl.append(f"{n}(const {n}&) = default;")
    decl.append(f"{n}& operator=(const {n}& other);")
    defs.append(f"{n}& {q}operator=(const {n}& other) {{\n    Assign(other);\n    return *this;\n}}")
    decl.append(f"~{n}() override {{}}")
    # facets
    f = vt.facets
    virtuals = []
    statics = []
    checks = []
    inherited = declared_by_bases(types, vt.base, simple_virtual_names)

    def virtual(result, name):
        return f"{result} {name}() const override;" if name in inherited else f"virtual {result} {name}() const;"

    if category == "integer" or category == "calendar":
        for facet in ("maxInclusive", "minInclusive"):
            getter = FACET_GETTERS[facet]
            if facet in f:
                virtuals.append(virtual(kit_cls, getter))
                defs.append(f"{kit_cls} {q}{getter}() const {{ return {kit_cls}({cpp_string(f[facet])}); }}")
        for facet, op in (("maxInclusive", "<"), ("minInclusive", ">")):
            getter = FACET_GETTERS[facet]
            if facet in vt.enforce:
                if category != "integer":
                    fail(vt.where, f"{facet} is enforced on integers only")
                if facet not in f:
                    fail(vt.where, f"enforced {facet} is not declared")
                checks.append(f"if (static_cast<int64_t>({getter}().GetValue()) {op} static_cast<int64_t>(m_value)) {{\n"
                              f"        throw altova::CXmlException(0, altova::messages::kValidationError);\n    }}")
    if category == "decimal":
        for facet in ("fractionDigits", "totalDigits"):
            getter = FACET_GETTERS[facet]
            if facet in f:
                virtuals.append(virtual("int", getter))
                defs.append(f"int {q}{getter}() const {{ return {int(f[facet])}; }}")
        if vt.text == "fixed":
            if "fractionDigits" not in f:
                fail(vt.where, "text=fixed needs fractionDigits")
            decl.append("operator std::string() const override;")
            defs.append(f"{q}operator std::string() const {{\n"
                        f"    return IsNullOrEmpty() ? std::string() : altova::number::FormatFixed(m_value, {int(f['fractionDigits'])});\n}}")
    if category == "string":
        if "minLength" in f:
            virtuals.append(virtual("int", FACET_GETTERS["minLength"]))
            defs.append(f"int {q}GetMinLength() const {{ return {int(f['minLength'])}; }}")
        if "minLength" in vt.enforce:
            checks.append("if (m_value.size() < static_cast<std::size_t>(GetMinLength())) {\n"
                          "        throw altova::CXmlException(0, altova::messages::kValidationError);\n    }")
        if "pattern" in f:
            statics.append("static const char* const szPatternValues[];")
            statics.append("static int GetPatternCount();")
            statics.append("static std::string GetPatternValue(int index);")
            defs.append(f"const char* const {q}szPatternValues[] = {{{cpp_string(f['pattern'])}}};")
            defs.append(f"int {q}GetPatternCount() {{ return 1; }}")
            defs.append(f"std::string {q}GetPatternValue(int index) {{\n"
                        f"    return index >= 0 && index < GetPatternCount() ? szPatternValues[index] : \"\";\n}}")
    for k in f:
        allowed = {"integer": ("minInclusive", "maxInclusive"), "calendar": ("minInclusive", "maxInclusive"),
                   "decimal": ("totalDigits", "fractionDigits"), "string": ("minLength", "pattern")}[category]
        if k not in allowed:
            fail(vt.where, f"facet {k} does not apply to a {category} type")
    body = "\n    ".join(checks)
    # A value that was never given (null) or that the kit marks empty passes
    # whatever its facets; a text of length zero that is neither (what the
    # kit's parse of "" gives) is checked like any other text.
    if checks:
        defs.append(f"void {q}Validate() {{\n    if (IsNullOrEmpty()) {{\n        return;\n    }}\n    {body}\n}}")
    elif category in ("string", "calendar"):
        # The test of the two flags alone: whatever it finds, nothing is checked.
        defs.append(f"void {q}Validate() {{\n    if (IsNullOrEmpty()) {{\n        return;\n    }}\n}}")
    else:
        defs.append(f"void {q}Validate() {{}}")
    decl.append("void Validate();")
    defs.append(f"void {q}Check() {{\n    if (CValidator::GetInstance()->GetState()) {{\n        {n}::Validate();\n    }}\n}}")
    members = "\n    ".join(decl + virtuals + statics)
    header = f"""{GENERATED}#pragma once

#include <cstdint>
#include <string>

{base_include(types, vt.base)}
#include "QMX_mapping/CValidator.h"

namespace {VALUE_NS} {{

class {n} : public {base} {{
public:
    {members}

private:
    void Check();
}};

}}  // namespace {VALUE_NS}
"""
    source = f"""{GENERATED}#include "{value_header(n)}"

#include <cstddef>

namespace {VALUE_NS} {{

{chr(10).join(d + chr(10) for d in defs)}
}}  // namespace {VALUE_NS}
"""
    return header, source


# ---- frame classes

def frame_virtuals(types, fc):
    """The virtual functions a frame class declares after its destructor (which
    takes the kit's first slots), in slot order: (signature, declaration)."""
    out = [("AdjustPrefix()", "void AdjustPrefix()")]
    if fc.simple:
        v = value_cpp(types, fc.simple)
        out += [("Parse(std::string)", "void Parse(std::string text)"),
                ("operator std::string()", "operator std::string()"),
                (f"operator {v}()", f"operator {v}()")]
    elif fc.mixed:
        out.append(("operator altova::CSchemaString()", "operator altova::CSchemaString()"))
    out.append(("SetXsiType()", "void SetXsiType()"))
    return out


def gen_class(ns, classes, types, fc, name_index):
    n = fc.name
    base = fc.base or "altova::CNode"
    decl = []
    defs = []
    q = f"{n}::"
    value_types = set()
    frame_types = set()
    # What the bases declare virtual is overridden here, the rest introduced.
    inherited = declared_by_bases(classes, fc.base,
                                  lambda base: [signature for signature, _ in frame_virtuals(types, base)])

    def virtual(signature, declaration):
        return f"{declaration} override;" if signature in inherited else f"virtual {declaration};"

    if not fc.nodefault:
        decl.append(f"{n}() : {base}() {{}}")
    decl.append(f"explicit {n}(xercesc::DOMNode* node) : {base}(node) {{}}")
    decl.append(f"{n}(const {n}&) = default;")
    decl.append(f"{n}& operator=(const {n}&) = default;")
    decl.append(f"~{n}() override {{}}")
    if fc.group is not None:
        decl.append("static int GetGroupType();")
        defs.append(f"int {q}GetGroupType() {{ return {fc.group}; }}")

    if fc.simple:
        v = value_cpp(types, fc.simple)
        if fc.simple in types:
            value_types.add(fc.simple)
        decl.append(f"{n}({v} value) : {base}() {{ InternalSetElementValue(static_cast<std::string>(value)); }}")
        decl.append(f"{n}(std::string text) : {base}() {{ InternalSetElementValue(text); }}")
        decl.append(f"{n}& operator=(const {v}& value);")
        defs.append(f"{n}& {q}operator=(const {v}& value) {{\n    Assign(value);\n    return *this;\n}}")
        decl.append(f"void Assign(const {v}& value);")
        defs.append(f"void {q}Assign(const {v}& value) {{ InternalSetElementValue(static_cast<std::string>(value)); }}")
        if fc.simple in types:
            kb = kit_base_class(types, fc.simple)
            decl.append(f"void Assign(const {kb}& value);")
            defs.append(f"void {q}Assign(const {kb}& value) {{ Assign({v}(value)); }}")
        defs.append(f"void {q}Parse(std::string text) {{ InternalSetElementValue(text); }}")
        defs.append(f"{q}operator std::string() {{ return InternalGetElementValue(); }}")
        defs.append(f"{q}operator {v}() {{ return {v}(InternalGetElementValue().c_str()); }}")
    if fc.mixed:
        decl.append(f"{n}(const altova::CSchemaString& text) : {base}() {{ InternalSetElementValue(static_cast<std::string>(text)); }}")
        decl.append(f"{n}& operator=(const altova::CSchemaString& text);")
        defs.append(f"{n}& {q}operator=(const altova::CSchemaString& text) {{\n    Assign(text);\n    return *this;\n}}")
        decl.append("void Assign(const altova::CSchemaString& text);")
        defs.append(f"void {q}Assign(const altova::CSchemaString& text) {{ InternalSetElementValue(static_cast<std::string>(text)); }}")
        defs.append(f"{q}operator altova::CSchemaString() {{ return altova::CSchemaString(InternalGetElementValue()); }}")
        decl.append("void AddTextNode(altova::CSchemaString text);")
        defs.append(f"void {q}AddTextNode(altova::CSchemaString text) {{ InternalAppend(Text, \"\", \"#text\", static_cast<std::string>(text)); }}")
        decl.append("void AddCDataNode(altova::CSchemaString text);")
        defs.append(f"void {q}AddCDataNode(altova::CSchemaString text) {{ InternalAppend(CData, \"\", \"#cdata\", static_cast<std::string>(text)); }}")
        decl.append("void AddProcessingInstruction(altova::CSchemaString target, altova::CSchemaString data);")
        defs.append(f"void {q}AddProcessingInstruction(altova::CSchemaString target, altova::CSchemaString data) {{\n"
                    f"    InternalAppend(ProcessingInstruction, \"\", static_cast<std::string>(target), static_cast<std::string>(data));\n}}")

    adjust = []
    # Each member's name is prepared once (its UTF-16 form), in the library's
    # table of names (gen_member_names).
    for m in fc.members:
        s = m.stem
        x = f"kMemberNames[{name_index[m.xml]}]"
        decl.append(f"// {m.role} {m.xml}")
        decl.append(f"static int Get{s}MinCount();")
        defs.append(f"int {q}Get{s}MinCount() {{ return {m.min}; }}")
        decl.append(f"static int Get{s}MaxCount();")
        defs.append(f"int {q}Get{s}MaxCount() {{ return {m.max}; }}")
        kind = "Attribute" if m.role == "attr" else "Element"
        decl.append(f"int Get{s}Count() const;")
        defs.append(f"int {q}Get{s}Count() const {{ return altova::frame::Count(*this, {kind}, {x}); }}")
        decl.append(f"bool Has{s}() const;")
        defs.append(f"bool {q}Has{s}() const {{ return altova::frame::Has(*this, {kind}, {x}); }}")
        decl.append(f"void Remove{s}At(int index);")
        defs.append(f"void {q}Remove{s}At(int index) {{ altova::frame::RemoveAt(*this, {kind}, {x}, index); }}")
        decl.append(f"void Remove{s}();")
        defs.append(f"void {q}Remove{s}() {{ altova::frame::Remove(*this, {kind}, {x}, {'true' if m.max > 1 else 'false'}); }}")
        qualified = "false" if m.role == "attr" or fc.unqualified else "true"
        if m.role in ("attr", "elem"):
            T = value_cpp(types, m.type)
            if m.type in types:
                value_types.add(m.type)
            decl.append(f"{T} New{s}() const;")
            defs.append(f"{T} {q}New{s}() const {{ return {T}(); }}")
            decl.append(f"void Add{s}({T} value);")
            defs.append(f"void {q}Add{s}({T} value) {{ altova::frame::AddValue(*this, {kind}, {x}, value); }}")
            decl.append(f"void Insert{s}At({T} value, int index);")
            defs.append(f"void {q}Insert{s}At({T} value, int index) {{ altova::frame::InsertValue(*this, {kind}, {x}, value, index); }}")
            decl.append(f"void Replace{s}At({T} value, int index);")
            defs.append(f"void {q}Replace{s}At({T} value, int index) {{ altova::frame::ReplaceValue(*this, {kind}, {x}, value, index); }}")
            decl.append(f"{T} Get{s}At(int index) const;")
            defs.append(f"{T} {q}Get{s}At(int index) const {{ return altova::frame::GetValue<{T}>(*this, {kind}, {x}, index); }}")
            decl.append(f"{T} Get{s}() const;")
            defs.append(f"{T} {q}Get{s}() const {{ return Get{s}At(0); }}")
            adjust.append(f"{{altova::CNode::{kind}, &MemberName<{name_index[m.xml]}>, {qualified}, nullptr}},")
        else:
            C = node_cpp(ns, m.type)
            if m.type != "any":
                frame_types.add(m.type)
            decl.append(f"{C} New{s}();")
            defs.append(f"{C} {q}New{s}() {{ return altova::frame::NewNode<{C}>(*this, {x}); }}")
            decl.append(f"void Add{s}({C}& child);")
            defs.append(f"void {q}Add{s}({C}& child) {{ altova::frame::AddNode(*this, {x}, child); }}")
            decl.append(f"void Insert{s}At({C}& child, int index);")
            defs.append(f"void {q}Insert{s}At({C}& child, int index) {{ altova::frame::InsertNode(*this, {x}, child, index); }}")
            decl.append(f"void Replace{s}At({C}& child, int index);")
            defs.append(f"void {q}Replace{s}At({C}& child, int index) {{ altova::frame::ReplaceNode(*this, {x}, child, index); }}")
            decl.append(f"{C} Get{s}At(int index) const;")
            defs.append(f"{C} {q}Get{s}At(int index) const {{ return altova::frame::GetNode<{C}>(*this, {x}, index); }}")
            decl.append(f"{C} Get{s}() const;")
            defs.append(f"{C} {q}Get{s}() const {{ return Get{s}At(0); }}")
            if m.type != "any":
                decl.append(f"{C} GetNext{s}({C}& current);")
                defs.append(f"{C} {q}GetNext{s}({C}& current) {{ return altova::frame::GetNextNode<{C}>(*this, {x}, current); }}")
                adjust.append(f"{{altova::CNode::Element, &MemberName<{name_index[m.xml]}>, {qualified}, &{C}::kMemberList}},")
            else:
                adjust.append(f"{{altova::CNode::Element, &MemberName<{name_index[m.xml]}>, {qualified}, nullptr}},")
            decl.append(f"void Remove{s}({C}& child);")
            defs.append(f"void {q}Remove{s}({C}& child) {{ altova::frame::RemoveNode(*this, child); }}")

    decl.append("// The virtual functions, in slot order after the destructor.")
    decl += [virtual(signature, declaration) for signature, declaration in frame_virtuals(types, fc)]
    defs.append(f"void {q}AdjustPrefix() {{ altova::frame::AdjustPrefix(*this, kMemberList); }}")
    decl.append("// The members AdjustPrefix visits, in member order, then the base's.")
    decl.append("static const altova::frame::MemberList kMemberList;")
    entries = f"{n}_members" if adjust else "nullptr"
    defs.append(f"const altova::frame::MemberList {q}kMemberList = {{{entries}, {len(adjust)}, "
                f"{'&' + fc.base + '::kMemberList' if fc.base else 'nullptr'}}};")
    defs.append(f"void {q}SetXsiType() {{ altova::frame::SetXsiType(*this, {cpp_string(fc.xsi)}); }}")

    forwards = sorted(t for t in frame_types if t != n)
    value_fwd = sorted(t for t in value_types)
    top_includes = ['#include "altova/frame.h"', '#include "altova/node.h"', '#include "altova/schema_types.h"']
    if fc.base:
        top_includes.append(f'#include "{ns}/{fc.base}.h"')
    if fc.simple and fc.simple in types:
        top_includes.append(f'#include "{value_header(fc.simple)}"')
    end_includes = [f'#include "{value_header(t)}"' for t in value_fwd] + [f'#include "{ns}/{t}.h"' for t in forwards]
    fwd_lines = [f"namespace {VALUE_NS} {{ class {t}; }}" for t in value_fwd if not (fc.simple == t)]
    fwd_lines += [f"namespace {ns} {{ class {t}; }}" for t in forwards]
    members = "\n    ".join(decl)
    kind_word = {"Simple": f"simple-content class over {fc.simple}", "Mixed": "mixed-content class",
                 "Complex": "complex class"}[fc.kind]
    header = f"""{GENERATED}#pragma once

#include <string>

{chr(10).join(sorted(set(top_includes)))}

{chr(10).join(fwd_lines)}

namespace {ns} {{

// {kind_word}; xsi type "{fc.xsi}".
class {n} : public {base} {{
public:
    {members}
}};

}}  // namespace {ns}

// The classes of the members, complete for the callers.
{chr(10).join(end_includes)}
"""
    members_block = ""
    if adjust:
        members_block = (f"namespace {{\n\n// kind, name, flag, members of the member's class\n"
                      f"const altova::frame::MemberEntry {n}_members[] = {{\n    " + "\n    ".join(adjust) +
                      "\n};\n\n}  // namespace\n\n")
    includes = f'#include "{ns}/{n}.h"' + ('\n#include "member_names.h"' if fc.members else "")
    source = f"""{GENERATED}{includes}

namespace {ns} {{

{members_block}{chr(10).join(d + chr(10) for d in defs)}
}}  // namespace {ns}
"""
    return header, source


def gen_member_names(ns, kept):
    """The names of the members of every class, each once: one table, made
    when the library is loaded, so that readers on several threads find every
    name made (a static of a function, made on its first call, would have them
    pass its guard together), and destroyed by one exit routine (an object
    per name would register one each, at every load of the library)."""
    names = []
    index = {}
    for fc in kept:
        for m in fc.members:
            if m.xml not in index:
                index[m.xml] = len(names)
                names.append(m.xml)
    header = f"""{GENERATED}#pragma once

#include "altova/frame.h"

namespace {ns} {{

// The members' names of every class of the library, by the index each class
// source uses (not part of the library's interface).
[[gnu::visibility("hidden")]] extern const altova::frame::Name kMemberNames[{max(len(names), 1)}];

// The function a class's member list gives a name through.
template <int index>
[[gnu::visibility("hidden")]] const altova::frame::Name& MemberName() {{
    return kMemberNames[index];
}}

}}  // namespace {ns}
"""
    entries = "".join(f"\n    {cpp_string(x)}," for x in names) or '\n    "",'
    source = f"""{GENERATED}#include "member_names.h"

namespace {ns} {{

const altova::frame::Name kMemberNames[{max(len(names), 1)}] = {{{entries}
}};

}}  // namespace {ns}
"""
    return header, source, index


# ---- metadata

def gen_meta(ns, kept, types, skipped, skipped_classes, emit_values):
    lines = [GENERATED, f'#include "{ns}/meta.h"', "", "#include <cstring>", ""]
    if emit_values:
        lines += [f'#include "{value_header(vt.name)}"' for vt in types.values()]
    lines += ["", f"namespace {ns}::meta {{", "namespace {", ""]
    role = {"attr": "MemberRole::Attr", "elem": "MemberRole::Elem", "node": "MemberRole::Node"}
    for fc in kept:
        if fc.members:
            lines.append(f"const MemberInfo k{fc.name}Members[] = {{")
            for m in fc.members:
                lines.append(f"    {{{role[m.role]}, {cpp_string(m.stem)}, {cpp_string(m.xml)}, {cpp_string(m.type)}, {m.min}, {m.max}}},")
            lines.append("};")
    lines.append("")
    lines.append("const ClassInfo kClasses[] = {")
    for fc in kept:
        members = f"k{fc.name}Members, {len(fc.members)}" if fc.members else "nullptr, 0"
        lines.append(f"    {{{cpp_string(fc.name)}, {cpp_string(fc.xsi)}, ClassKind::{fc.kind}, {'true' if fc.anonymous else 'false'}, "
                     f"{cpp_string(fc.base or '')}, {fc.group if fc.group is not None else -1}, {'true' if fc.unqualified else 'false'}, "
                     f"{cpp_string(fc.simple or '')}, {members}, {cpp_string(os.path.basename(fc.source))}}},")
    if not kept:
        lines.append('    {"", "", ClassKind::Complex, false, "", -1, false, "", nullptr, 0, ""},')
    lines.append("};")
    lines.append(f"constexpr int kClassCount = {len(kept)};")
    lines.append("")
    lines.append("const SkippedMember kSkipped[] = {")
    for fc, m in skipped:
        lines.append(f"    {{{cpp_string(fc.name)}, {cpp_string(m.stem)}, {cpp_string(m.type)}}},")
    if not skipped:
        lines.append('    {"", "", ""},')
    lines.append("};")
    lines.append(f"constexpr int kSkippedCount = {len(skipped)};")
    lines.append("")
    vts = list(types.values()) if emit_values else []
    for vt in vts:
        lines.append(f"std::string FromText_{vt.name}(const char* text) {{ return static_cast<std::string>(::{VALUE_NS}::{vt.name}(text)); }}")
    for vt in vts:
        if vt.kind == "enum":
            lines.append(f"const char* const k{vt.name}Values[] = {{{', '.join(cpp_string(v) for v in vt.values)}}};")
    lines.append("const ValueTypeInfo kValueTypes[] = {")
    for vt in vts:
        vals = f"k{vt.name}Values, {len(vt.values)}" if vt.kind == "enum" else "nullptr, 0"
        kind = "ValueKind::Enumeration" if vt.kind == "enum" else "ValueKind::Simple"
        lines.append(f"    {{{cpp_string(vt.name)}, {kind}, {cpp_string(vt.base)}, {cpp_string(kit_of(types, vt.name))}, {vals}, &FromText_{vt.name}}},")
    if not vts:
        lines.append('    {"", ValueKind::Simple, "", "", nullptr, 0, nullptr},')
    lines.append("};")
    lines.append(f"constexpr int kValueTypeCount = {len(vts)};")
    lines.append("")
    lines.append("}  // namespace")
    lines.append(f"""
const ClassInfo* Classes() {{ return kClasses; }}
int ClassCount() {{ return kClassCount; }}
const ClassInfo* FindClass(const char* name) {{
    for (int i = 0; i < kClassCount; ++i) {{
        if (std::strcmp(kClasses[i].name, name) == 0) {{
            return &kClasses[i];
        }}
    }}
    return nullptr;
}}
const SkippedMember* SkippedMembers() {{ return kSkipped; }}
int SkippedMemberCount() {{ return kSkippedCount; }}
int SkippedClassCount() {{ return {len(skipped_classes)}; }}
const ValueTypeInfo* ValueTypes() {{ return kValueTypes; }}
int ValueTypeCount() {{ return kValueTypeCount; }}
const ValueTypeInfo* FindValueType(const char* name) {{
    for (int i = 0; i < kValueTypeCount; ++i) {{
        if (std::strcmp(kValueTypes[i].name, name) == 0) {{
            return &kValueTypes[i];
        }}
    }}
    return nullptr;
}}

}}  // namespace {ns}::meta
""")
    header = f"""{GENERATED}#pragma once

#include "qmxschema/meta_types.h"

// The description of the generated classes, for the tests and the benchmarks.
namespace {ns}::meta {{

using namespace qmxschema::metadata;

const ClassInfo* Classes();  // ClassCount() entries, in description order
int ClassCount();
const ClassInfo* FindClass(const char* name);  // null when not generated
// Members left out because their class is not described (yet).
const SkippedMember* SkippedMembers();
int SkippedMemberCount();
int SkippedClassCount();  // classes left out because their base is not described
const ValueTypeInfo* ValueTypes();  // simple types, then enumerations
int ValueTypeCount();
const ValueTypeInfo* FindValueType(const char* name);

}}  // namespace {ns}::meta
"""
    return header, "\n".join(lines)


def gen_class_list(ns, kept, types):
    """Every class by kind, as lists of macro calls, for checks that visit them
    all at compile time."""
    prefix = ns.upper()

    def macro(name, entries):
        body = "".join(f" \\\n    X({e})" for e in entries)
        return f"#define {prefix}_{name}(X){body}\n"

    complex_ = [fc.name for fc in kept if fc.kind == "Complex"]
    mixed = [fc.name for fc in kept if fc.kind == "Mixed"]
    simple = [f"{fc.name}, {value_cpp(types, fc.simple)}" for fc in kept if fc.kind == "Simple"]
    return f"""{GENERATED}#pragma once

// Every generated class of {ns}, by kind, in description order: X(Class) for
// the complex (derived ones included) and mixed-content classes, X(Class, V)
// for the simple-content classes over the value class V. Include all.h first.
{macro("COMPLEX_CLASSES", complex_)}
{macro("MIXED_CLASSES", mixed)}
{macro("SIMPLE_CLASSES", simple)}"""


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", required=True)
    parser.add_argument("--namespace", default="QMX_mapping")
    parser.add_argument("--values", required=True, help="values.qmxd")
    parser.add_argument("--emit-values", action="store_true", help="generate the value types too")
    parser.add_argument("--expect-skips", action="store_true",
                        help="a description left incomplete on purpose (tests): skips are counted, not reported")
    parser.add_argument("classes", nargs="*")
    args = parser.parse_args()
    ns = args.namespace
    out = Output(args.out)
    warnings = []
    try:
        types = parse_values(args.values)
        classes, order = {}, []
        for path in args.classes:
            parse_classes(path, classes, order)
        for fc in order:
            if fc.name in types:
                fail(fc.where, f"{fc.name} is also a value type")
        kept, skipped_classes = resolve(classes, order, types, warnings)
    except DescriptionError as e:
        print(e, file=sys.stderr)
        return 1
    # A description left incomplete on purpose says nothing of what it skips
    # (the metadata counts it); any other one warns.
    report_skips = not args.expect_skips
    if report_skips:
        for w in warnings:
            print(w, file=sys.stderr)

    all_headers = []
    unity_values = []
    if args.emit_values:
        headers, sources = gen_value_types(types, out)
        all_headers += headers
        unity_values = [f'#include "../src/{s}"' for s in sources]
        # every enumeration header is compiled at least once
        unity_values += [f'#include "{value_header(vt.name)}"' for vt in types.values() if vt.kind == "enum"]
        out.write("unity/values.cpp", GENERATED + "\n".join(unity_values) + "\n")
    names_h, names_cpp, name_index = gen_member_names(ns, kept)
    out.write("src/member_names.h", names_h)
    out.write("src/member_names.cpp", names_cpp)
    per_file = {}
    for fc in kept:
        h, s = gen_class(ns, classes, types, fc, name_index)
        out.write(f"include/{ns}/{fc.name}.h", h)
        out.write(f"src/{fc.name}.cpp", s)
        all_headers.append(f"{ns}/{fc.name}.h")
        per_file.setdefault(fc.source, []).append(fc.name)
    for path in args.classes:
        stem = os.path.splitext(os.path.basename(path))[0]
        names = per_file.get(path, [])
        out.write(f"unity/{stem}.cpp", GENERATED + "".join(f'#include "../src/{c}.cpp"\n' for c in names))
    skipped = [(fc, m) for fc in kept for m in fc.skipped]
    mh, ms = gen_meta(ns, kept, types, skipped, skipped_classes, args.emit_values)
    out.write(f"meta/include/{ns}/meta.h", mh)
    out.write("meta/meta.cpp", ms + "\n")
    out.write(f"meta/include/{ns}/class_list.h", gen_class_list(ns, kept, types))
    out.write(f"include/{ns}/all.h", GENERATED + "#pragma once\n\n" + "".join(f'#include "{h}"\n' for h in all_headers))
    out.prune("include")
    out.prune("src")
    out.prune("unity")
    out.prune("meta")
    if report_skips and (skipped or skipped_classes):
        print(f"warning: {len(skipped)} member(s) and {len(skipped_classes)} class(es) skipped "
              f"(their classes are not described yet)", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
