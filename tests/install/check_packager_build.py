#!/usr/bin/env python3
"""A packager's build, configured as Debian's helpers configure a CMake
project (dh_auto_configure): CMAKE_BUILD_TYPE=None, the flags of
dpkg-buildflags in the environment, CPPFLAGS merged into CFLAGS and CXXFLAGS
(CMake does not read CPPFLAGS). The suite adds no optimisation of its own
over the packager's, and loses none of its flags: every compile line holds
them all, in their order, and no other -O; a library builds with them, and
the linker flags reach its link.

  check_packager_build.py SOURCE WORK TARGET
"""
import json
import os
import shlex
import shutil
import subprocess
import sys

# What dpkg-buildflags gives on Debian 12 when it is not installed.
DEFAULTS = {
    "CFLAGS": "-g -O2 -fstack-protector-strong -Wformat -Werror=format-security",
    "CXXFLAGS": "-g -O2 -fstack-protector-strong -Wformat -Werror=format-security",
    "CPPFLAGS": "-Wdate-time -D_FORTIFY_SOURCE=2",
    "LDFLAGS": "-Wl,-z,relro",
}


def packager_flags(source):
    if shutil.which("dpkg-buildflags") is None:
        return dict(DEFAULTS)
    return {name: subprocess.run(["dpkg-buildflags", "--get", name], cwd=source, capture_output=True, text=True,
                                 check=True).stdout.strip() for name in DEFAULTS}


def run(command, **kwargs):
    done = subprocess.run(command, capture_output=True, text=True, **kwargs)
    if done.returncode != 0:
        sys.exit(f"{' '.join(command)} failed ({done.returncode}):\n{done.stdout}{done.stderr}")
    return done.stdout


def contains_in_order(tokens, wanted):
    position = 0
    for token in tokens:
        if position < len(wanted) and token == wanted[position]:
            position += 1
    return position == len(wanted)


def main():
    source, work, target = sys.argv[1:4]
    flags = packager_flags(source)
    for name, needed in (("CXXFLAGS", "-O2"), ("CPPFLAGS", "-D_FORTIFY_SOURCE=2")):
        if needed not in flags[name].split():
            sys.exit(f"the packager's {name} ({flags[name]}) lack {needed}: not the flags this check is about")
    env = dict(os.environ)
    env["CFLAGS"] = f"{flags['CFLAGS']} {flags['CPPFLAGS']}"
    env["CXXFLAGS"] = f"{flags['CXXFLAGS']} {flags['CPPFLAGS']}"
    env["LDFLAGS"] = flags["LDFLAGS"]
    shutil.rmtree(work, ignore_errors=True)
    run(["cmake", "-S", source, "-B", work, "-DCMAKE_BUILD_TYPE=None", "-DCMAKE_INSTALL_PREFIX=/usr",
         "-DCMAKE_INSTALL_LIBDIR=lib/x86_64-linux-gnu", "-DCMAKE_EXPORT_NO_PACKAGE_REGISTRY=ON",
         "-DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF", "-DCMAKE_VERBOSE_MAKEFILE=ON", "-GUnix Makefiles"], env=env)

    wanted = shlex.split(env["CXXFLAGS"])
    optimisations = {t for t in wanted if t.startswith("-O")}
    with open(os.path.join(work, "compile_commands.json")) as f:
        commands = json.load(f)
    faults = []
    for entry in commands:
        tokens = shlex.split(entry["command"])
        if not contains_in_order(tokens, wanted):
            faults.append(f"{entry['file']}: the packager's flags are not all there, in their order: {entry['command']}")
        others = sorted({t for t in tokens if t.startswith("-O")} - optimisations)
        if others:
            faults.append(f"{entry['file']}: {' '.join(others)} over the packager's {' '.join(sorted(optimisations))}")
    if not commands:
        faults.append("no compile line in compile_commands.json")

    # The library builds with them; its link takes the packager's linker flags.
    out = run(["cmake", "--build", work, "--target", target], env=env)
    links = [line for line in out.splitlines() if "-shared" in line.split() and f"lib{target}.so" in line]
    if not links or not all(contains_in_order(shlex.split(line), shlex.split(env["LDFLAGS"])) for line in links):
        faults.append(f"the link of {target} lacks the packager's LDFLAGS ({env['LDFLAGS']}):\n" + "\n".join(links))
    if faults:
        sys.exit("\n".join(faults[:20]) + (f"\n... ({len(faults) - 20} more)" if len(faults) > 20 else ""))
    print(f"{len(commands)} compile lines with the packager's {env['CXXFLAGS']}; {target} built and linked "
          f"with {env['LDFLAGS']}")


if __name__ == "__main__":
    main()
