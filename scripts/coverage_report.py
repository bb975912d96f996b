#!/usr/bin/env python3
"""The report of scripts/coverage: coverage_report.py BUILD ROOT.

Reads the counters of every object of the programs' libraries and of host (gcov's JSON) and
prints, for each folder of quellatro/, qv57/ and host/, the functions that ran out of those
defined there, then each function that never ran with its file and line. A function defined in
a header counts once, however many objects hold a copy; it ran when any copy ran. Tests, the
benchmarks and datakit are left out: the report is about what the shipped programs hold.

Each never-run function is marked by what the programs' own sources say of it, a first sorting
for the reader (by its bare name, so an overload or a namesake can hide a missing call):
  [no caller]   the name is written only where it is declared and defined: nothing in the
                programs calls it (tests may);
  [implicit]    a destructor, operator, lambda or constructor, reached without its name;
  [called]      the programs call it: a chain the games did not follow that far.
"""
import json
import os
import re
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


def source_words(root):
    """How often each identifier is written in the programs' own sources: in all of them, in
    their headers, and in each file."""
    total, in_headers, per_file = defaultdict(int), defaultdict(int), {}
    for top in ("quellatro", "qv57", "host"):
        for base, _, files in os.walk(os.path.join(root, top)):
            rel = os.path.relpath(base, root)
            if "/tests" in "/" + rel or "/bench" in "/" + rel:
                continue
            for f in files:
                if not f.endswith((".cpp", ".h", ".inc")):
                    continue
                counts = defaultdict(int)
                with open(os.path.join(base, f), errors="replace") as text:
                    for w in re.findall(r"[A-Za-z_][A-Za-z_0-9]*", text.read()):
                        counts[w] += 1
                per_file[os.path.join(rel, f)] = counts
                for w, n in counts.items():
                    total[w] += n
                    if f.endswith(".h"):
                        in_headers[w] += n
    return total, in_headers, per_file


def bare_name(name):
    """The function's own identifier, or None when it is reached without its name."""
    head = name.replace("(anonymous namespace)", "anonymous").replace("[abi:cxx11]", "")
    while re.search(r"<[^<>]*>", head):
        head = re.sub(r"<[^<>]*>", "", head)
    if "{lambda" in head.split("(")[0] or "operator" in head.split("(")[0]:
        return None
    head = head.split("(")[0]
    # A return type written before a template's name.
    parts = re.split(r"::", head.split(" ")[-1])
    last = parts[-1].strip()
    if last.startswith("~") or (len(parts) > 1 and parts[-2].strip() == last):
        return None
    return last if re.fullmatch(r"[A-Za-z_][A-Za-z_0-9]*", last) else None


def mark(rel, name, words):
    total, in_headers, per_file = words
    bare = bare_name(name)
    if bare is None:
        return "implicit"
    # The mentions that only declare and define it: the definition, and a declaration in a
    # header (the same header when it is defined there, below its class).
    if rel.endswith(".h"):
        own = min(2, per_file.get(rel, {}).get(bare, 1))
    else:
        own = 2 if in_headers.get(bare, 0) else 1
    return "no caller" if total.get(bare, 0) <= own else "called"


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
    words = source_words(root)
    marks = {key: mark(key[0], key[2], words) for keys in never.values() for key in keys}
    print()
    print(f"{'never run, by mark':32} {'no caller':>9} {'implicit':>9} {'called':>7}")
    for folder in sorted(never):
        counts = defaultdict(int)
        for key in never[folder]:
            counts[marks[key]] += 1
        print(f"{folder:32} {counts['no caller']:9} {counts['implicit']:9} {counts['called']:7}")
    for folder in sorted(never):
        print()
        print(f"never run in {folder}:")
        for rel, line, name in sorted(never[folder]):
            print(f"  {rel}:{line}: {name}  [{marks[(rel, line, name)]}]")


if __name__ == "__main__":
    main()
