#!/usr/bin/env python3
"""Cases of scripts/check-layers on a small tree: each case adds one include and
expects the script to pass or to name the breach."""
import os
import subprocess
import sys
import tempfile

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'scripts',
                      'check-layers')

TREE = {
    'CMakeLists.txt': 'set(RUVATO_SUBSYSTEMS\n    low\n    mid\n    other\n    high)\n',
    'low/CMakeLists.txt': 'ruvato_library()\n',
    'low/Face.h': '#pragma once\n',
    'low/detail/Inner.h': '#pragma once\n',
    'mid/CMakeLists.txt': 'ruvato_library(DEPS low LAYERS base top)\n',
    'mid/base/Base.h': '#pragma once\n',
    'mid/top/Top.h': '#pragma once\n',
    'mid/stray/Stray.h': '#pragma once\n',
    'other/CMakeLists.txt': 'ruvato_library()\n',
    'other/Other.h': '#pragma once\n',
    'high/CMakeLists.txt': '# the top\nruvato_library(DEPS mid low)\n',
    'high/High.h': '#pragma once\n',
    'tests/support/low/LowWriter.h': '#pragma once\n',
    'tests/support/high/HighWriter.h': '#pragma once\n',
}

# (file that includes, included path, expected words of the breach or None)
CASES = [
    ('high/High.cpp', 'mid/top/Top.h', None),
    ('high/High.cpp', 'low/Face.h', None),
    ('mid/top/Top.cpp', 'mid/base/Base.h', None),
    ('mid/top/Top.cpp', 'Top.h', None),
    ('low/Face.cpp', 'detail/Inner.h', None),
    ('low/Face.cpp', '<vector>', None),
    ('low/Face.cpp', 'mid/base/Base.h', 'a higher layer than low'),
    ('mid/base/Base.cpp', 'mid/top/Top.h', 'above mid/base'),
    ('mid/stray/Stray.cpp', 'mid/base/Base.h', 'missing from the LAYERS of mid'),
    ('high/High.cpp', 'other/Other.h', 'does not declare'),
    ('high/High.cpp', 'low/detail/Inner.h', 'internal header of low'),
    ('high/High.cpp', 'tests/support/high/HighWriter.h', 'belongs to no library'),
    ('mid/Mid.cpp', 'low/Nope.h', None),  # not a project file: a system header
    ('tools/tool/main.cpp', 'high/High.h', None),
    ('tools/tool/main.cpp', 'tests/support/low/LowWriter.h', 'programs include no test code'),
    ('tests/mid/MidTest.cpp', 'low/detail/Inner.h', None),
    ('tests/mid/MidTest.cpp', 'tests/support/low/LowWriter.h', None),
    ('tests/mid/MidTest.cpp', 'high/High.h', 'which mid does not build on'),
    ('tests/mid/MidTest.cpp', 'tests/support/high/HighWriter.h', 'test support of high'),
    ('tests/support/low/Helper.cpp', 'mid/base/Base.h', 'which low does not build on'),
]


def run_case(includer, included):
    with tempfile.TemporaryDirectory() as root:
        files = dict(TREE)
        quoted = included if included.startswith('<') else f'"{included}"'
        files[includer] = f'#include {quoted}\n'
        for rel, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
            with open(os.path.join(root, rel), 'w') as f:
                f.write(text)
        return subprocess.run([sys.executable, SCRIPT, '--root', root], capture_output=True,
                              text=True)


def main():
    failures = 0
    for includer, included, expected in CASES:
        result = run_case(includer, included)
        ok = (result.returncode == 0 and not result.stdout) if expected is None else (
            result.returncode == 1 and f'{includer}:1: ' in result.stdout
            and expected in result.stdout)
        if not ok:
            failures += 1
            print(f'FAIL {includer} -> {included}: expected {expected!r}, got '
                  f'{result.returncode}: {result.stdout.strip()}')
    print(f'{len(CASES) - failures} of {len(CASES)} cases pass')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
