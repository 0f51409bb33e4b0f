"""The second engine: firefox.js plays the page in Firefox ESR through
WebDriver BiDi (npm's puppeteer-core, from the test's own node_modules);
its checks count with the others, and its first failure fails the test."""

import os
import subprocess

import visitor

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "firefox.js")
# The ball flies through the falling piece, and the paddles are at their
# smallest: a lost ball scores 1 in a marathon game, so that a short game
# makes the table.
SETTINGS = visitor.PIECE_IGNORES_BALL + "padplacement = 0\npadsize = 3\n"


def play(s, tools, url):
    if not os.path.exists("/usr/bin/firefox-esr"):
        raise RuntimeError("firefox-esr is not installed (scripts/deps.sh installs it)")
    env = dict(os.environ, NODE_PATH=tools, KLOB_SETTINGS=SETTINGS)
    run = subprocess.run(["node", SCRIPT, url, s.shots], env=env, stdin=subprocess.DEVNULL,
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=600)
    failures = []
    for line in run.stdout.splitlines():
        if line.startswith("ok - "):
            s.check(True, line[5:])
        elif line.startswith("FAIL - "):
            failures.append(line[7:])
        else:
            print(line)
    if failures or run.returncode:
        raise RuntimeError("; ".join(failures) or f"firefox.js ended with status {run.returncode}")
