#!/usr/bin/env python3
"""The report of scripts/coverage: coverage_report.py BUILD ROOT.

Reads the counters of every object of the programs' libraries and of host (gcov's JSON) and
prints, for each folder of quellatro/, qv57/ and host/, the functions that ran out of those
defined there, then each function that never ran with its file and line. A function defined in
a header counts once, however many objects hold a copy; it ran when any copy ran. Tests, the
benchmarks and datakit are left out: the report is about what the shipped programs hold.
"""
import json
import os
import subprocess
import sys
from collections import defaultdict


def gcno_files(build):
    for top, _, files in os.walk(build):
        # The libraries' and the programs' own objects; the tests' objects are theirs.
        if not any(part in top for part in ("quellatro_lib.dir", "qv57_lib.dir", "/host.dir", "host_sdl", "host_headless",
                                            "quellatro.dir", "qv57.dir")):
            continue
        for f in files:
            if f.endswith(".gcno"):
                yield os.path.join(top, f)


def read_json_documents(text):
    decoder = json.JSONDecoder()
    at = 0
    while True:
        while at < len(text) and text[at].isspace():
            at += 1
        if at >= len(text):
            return
        doc, at = decoder.raw_decode(text, at)
        yield doc


def shipped(path, root):
    if not path.startswith(root + "/"):
        return None
    rel = path[len(root) + 1:]
    if "/tests/" in rel or "/bench/" in rel or rel.startswith(("datakit/", "tests/", "fuzz/")):
        return None
    if not rel.startswith(("quellatro/", "qv57/", "host/")):
        return None
    return rel


def folder_of(rel):
    parts = rel.split("/")
    if parts[0] == "host":
        return "/".join(parts[:3]) if len(parts) > 3 else "/".join(parts[:2])
    return "/".join(parts[:2]) if len(parts) > 2 else parts[0]


def main():
    build, root = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    functions = {}  # (file, line, name) -> ran
    files = sorted(gcno_files(build))
    for i in range(0, len(files), 64):
        batch = files[i:i + 64]
        out = subprocess.run(["gcov", "--json-format", "--stdout"] + batch, cwd=build, capture_output=True, text=True)
        for doc in read_json_documents(out.stdout):
            for f in doc.get("files", []):
                path = f["file"] if os.path.isabs(f["file"]) else os.path.normpath(os.path.join(doc.get("current_working_directory", build), f["file"]))
                rel = shipped(os.path.realpath(path), os.path.realpath(root))
                if not rel:
                    continue
                for fn in f.get("functions", []):
                    key = (rel, fn["start_line"], fn.get("demangled_name", fn["name"]))
                    functions[key] = functions.get(key, False) or fn["execution_count"] > 0

    by_folder = defaultdict(lambda: [0, 0])
    never = defaultdict(list)
    for (rel, line, name), ran in functions.items():
        folder = folder_of(rel)
        by_folder[folder][1] += 1
        if ran:
            by_folder[folder][0] += 1
        else:
            never[folder].append((rel, line, name))

    total_run = sum(v[0] for v in by_folder.values())
    total = sum(v[1] for v in by_folder.values())
    print(f"functions run in the games: {total_run} of {total}")
    print()
    print(f"{'folder':32} {'run':>6} {'defined':>8} {'share':>6}")
    for folder in sorted(by_folder):
        ran, defined = by_folder[folder]
        print(f"{folder:32} {ran:6} {defined:8} {100 * ran / defined:5.1f}%")
    for folder in sorted(never):
        print()
        print(f"never run in {folder}:")
        for rel, line, name in sorted(never[folder]):
            print(f"  {rel}:{line}: {name}")


if __name__ == "__main__":
    main()
