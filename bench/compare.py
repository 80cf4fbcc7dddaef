#!/usr/bin/env python3
"""Whole-process cost of a varnel build against the least program that does its work.

  cmake --build --preset release --target varnel_comparison
  python3 bench/compare.py build/release [--rounds 25] [--runs 300]

Yardsticks, from the same build (bench/floor.cpp, hardened like varnel):
  musl floor               the floor program linked static-pie against musl
                           (musl builds): it reads the zone file and checks
                           nothing, stamping UTC
  musl localtime_r         the floor program with musl's own localtime_r, as a
                           C programmer would write it (musl builds)
  system floor             the floor program against the system's C library
  system localtime_r       the same with the system's localtime_r
  date                     date(1) printing the same line
  varnel at PATH           another varnel binary, given with --against PATH
                           (an earlier commit's, say), timed the same way

Every program is run from a copy at a path of the same length, since the C
library's start reads the program's path and environment, and a longer path
costs a program instructions of its own. For TZ unset, TZ=America/New_York
and TZ=Europe/Paris with the zone directories hidden (every program then runs
in a private mount namespace with an empty, read-only directory over each
directory that the build's manifest lists, so that varnel takes the
zone from its archive and the floors find no file), it prints, as a Markdown
table: wall time as ratios (the median of paired rounds, each round --runs
runs of each program in turn, all on one processor, the program timed first
alternating from round to round), instructions (valgrind's callgrind: the
same count on every run), system calls (strace) and minor page faults (the
kernel's count for one run, the median); then the stripped sizes. Machines
are noisy: read the ratios, not the absolute times. Needs valgrind and
strace, and for the hidden directories unshare(1) and mount rights (root, or
user namespaces).
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
parser.add_argument("build", help="a configured and built build directory, such as build/release")
parser.add_argument("--rounds", type=int, default=25)
parser.add_argument("--runs", type=int, default=300)
parser.add_argument("--against", action="append", default=[], help="another varnel binary to time as a yardstick")
args = parser.parse_args()

build = os.path.abspath(args.build)
built_varnel = os.path.join(build, "cmd/varnel/varnel")
loop = os.path.join(build, "bench/spawn_loop")
built_floors = [(label, os.path.join(build, "bench", name)) for label, name in
                (("musl floor", "varnel_floor_musl"), ("musl localtime_r", "varnel_floor_localtime_musl"),
                 ("system floor", "varnel_floor"), ("system localtime_r", "varnel_floor_localtime"))]
built_floors = [(label, path) for label, path in built_floors if os.path.exists(path)]
built_floors += [("varnel at " + path, os.path.abspath(path)) for path in args.against]
for path in (built_varnel, loop):
    if not os.path.exists(path):
        sys.exit("no %s: build the varnel_comparison target first" % path)
# Copies at paths of one length: program-0, program-1 ... in one folder.
scratch = tempfile.mkdtemp(prefix="varnel-compare-")
def copied(path, index):
    copy = os.path.join(scratch, "program-%d" % index)
    shutil.copy2(path, copy)
    return copy
varnel = copied(built_varnel, 0)
floors = [(label, copied(path, index + 1)) for index, (label, path) in enumerate(built_floors)]
date = ["/usr/bin/date", "+%Y/%m/%d %H:%M:%S Hello World"]
# The zone directories, as the build's manifest lists them from their one
# list (cmake/zone_directories.cmake).
with open(os.path.join(build, "shipped_manifest.txt")) as manifest:
    zone_directories = [line.split("=", 1)[1].strip() for line in manifest if line.startswith("zone_directory=")]
if not zone_directories:
    sys.exit("no zone directories in %s/shipped_manifest.txt" % build)
hiding = ["unshare", "--mount", "--map-root-user", "sh", "-c",
          'for d in "$@"; do case $d in --) shift; break;; esac; shift; '
          '[ -d "$d" ] && { mount -t tmpfs -o ro none "$d" || exit 1; }; done; exec "$@"', "sh",
          *zone_directories, "--"]
# One processor for every run: the spread between rounds then comes from the
# programs more than from where the scheduler put them.
os.sched_setaffinity(0, {sorted(os.sched_getaffinity(0))[-1]})


# The cases: a column each, a TZ value and whether the directories are hidden.
cases = [("TZ unset", None, False), ("TZ=America/New_York", "America/New_York", False),
         ("TZ=Europe/Paris, directories hidden", "Europe/Paris", True)]
if subprocess.run([*hiding, "true"], capture_output=True).returncode != 0:
    print("(no private mount namespace here: the hidden-directories column is left out)", file=sys.stderr)
    cases = cases[:2]
prefix = []  # the wrapper of the case being measured


def environment(tz):
    env = {"PATH": "/usr/bin:/bin"}
    if tz:
        env["TZ"] = tz
    return env


def timed(command, env):
    out = subprocess.run([*prefix, loop, str(args.runs), *command], env=env, capture_output=True, text=True,
                         check=True).stdout
    seconds, faults = out.split()
    return float(seconds), int(faults)


def instructions(command, env):
    err = subprocess.run([*prefix, "valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", *command], env=env,
                         capture_output=True, text=True).stderr
    return int(re.search(r"Collected : (\d+)", err).group(1))


def system_calls(command, env):
    out = subprocess.run([*prefix, "strace", "-f", "-c", "-o", "/dev/stdout", *command], env=env, capture_output=True,
                         text=True).stdout
    return int([line.split() for line in out.splitlines() if line.split()[-1:] == ["total"]][-1][3])


def stripped_size(path):
    with tempfile.TemporaryDirectory() as scratch:
        copy = os.path.join(scratch, "stripped")
        subprocess.run(["strip", "-o", copy, path], check=True)
        return os.path.getsize(copy)


def ratio_rounds(a, b, env):
    # Each round times both programs, in turn, and the one timed first
    # alternates from round to round, so that neither gains by its place.
    ratios = []
    for round_number in range(args.rounds):
        if round_number % 2 == 0:
            first, second = timed(a, env)[0], timed(b, env)[0]
        else:
            second, first = timed(b, env)[0], timed(a, env)[0]
        ratios.append(first / second)
    ratios.sort()
    quarter = len(ratios) // 4
    return statistics.median(ratios), ratios[quarter], ratios[-quarter - 1]


rows = {}
for title, tz, hidden in cases:
    env = environment(tz)
    prefix = hiding if hidden else []
    column = rows.setdefault(title, {})
    mine = instructions([varnel], env), system_calls([varnel], env), timed([varnel], env)[1]
    for label, path in floors:
        median, low, high = ratio_rounds([varnel], [path], env)
        column["wall time, x " + label] = "%.3f (%.3f to %.3f)" % (median, low, high)
    median, low, high = ratio_rounds([varnel], date, env)
    column["wall time, x date(1)"] = "%.3f (%.3f to %.3f)" % (median, low, high)
    for label, path in floors:
        theirs = instructions([path], env), system_calls([path], env), timed([path], env)[1]
        column["instructions, vs " + label] = "%.3f x (%d vs %d)" % (mine[0] / theirs[0], mine[0], theirs[0])
        column["system calls, vs " + label] = "%d vs %d" % (mine[1], theirs[1])
        column["minor page faults, vs " + label] = "%d vs %d" % (mine[2], theirs[2])

titles = [title for title, _, _ in cases]
print("| figure | %s |" % " | ".join(titles))
print("|" + " --- |" * (len(titles) + 1))
for figure in rows[titles[0]]:
    print("| %s | %s |" % (figure, " | ".join(rows[title][figure] for title in titles)))
print()
print("wall time: the median ratio of %d rounds of %d runs each, and the middle half of the rounds" %
      (args.rounds, args.runs))
for label, path in [("varnel", varnel), *floors]:
    print("stripped size, %s: %d bytes" % (label, stripped_size(path)))
shutil.rmtree(scratch)
