"""The page as Lighthouse judges it: its mobile preset (a mid-range phone
on a slow 4G link, simulated), three runs against the site as host.py
serves it, each run's scores and metrics printed and its report left in
the shots folder. Accessibility, best practices and SEO must be 1.00 and
the layout shift 0.00 in every run; performance has a floor under its goal,
as a machine that is busy with other work scores lower."""

import json
import os
import statistics
import subprocess

import cdp

RUNS = 3
PERFECT = ("accessibility", "best-practices", "seo")
PERFORMANCE_GOAL = 0.95      # the median on an idle machine
PERFORMANCE_FLOOR = 0.90     # the median below which the test fails
METRICS = [("first-contentful-paint", "FCP"), ("largest-contentful-paint", "LCP"),
           ("total-blocking-time", "TBT"), ("cumulative-layout-shift", "CLS"), ("speed-index", "SI")]


def report(tools, url, path):
    env = dict(os.environ, CHROME_PATH=cdp.chromium_binary())
    flags = " ".join(["--headless=new", *cdp.SANDBOX])
    run = subprocess.run([os.path.join(tools, ".bin", "lighthouse"), url, "--quiet", "--output=json",
                          f"--output-path={path}", f"--chrome-flags={flags}",
                          "--only-categories=performance,accessibility,best-practices,seo"],
                         env=env, timeout=300, stdin=subprocess.DEVNULL)
    if run.returncode:
        raise RuntimeError(f"lighthouse ended with status {run.returncode}")
    with open(path) as f:
        return json.load(f)


def shortfalls(result):
    """The weighted audits short of full marks, outside performance."""
    found = []
    for cat in PERFECT:
        for ref in result["categories"][cat]["auditRefs"]:
            audit = result["audits"][ref["id"]]
            if ref["weight"] > 0 and audit["score"] is not None and audit["score"] < 1:
                found.append(f"{cat}: {ref['id']} ({audit.get('displayValue') or audit['title']})")
    return found


def judge(s, tools, url):
    runs = []
    for n in range(1, RUNS + 1):
        load = os.getloadavg()[0]
        result = report(tools, url, os.path.join(s.shots, f"lighthouse-{n}.json"))
        scores = {cat: result["categories"][cat]["score"] for cat in ("performance",) + PERFECT}
        audits = result["audits"]
        print(f"lighthouse run {n} (load {load:.1f}): " +
              ", ".join(f"{cat} {score:.2f}" for cat, score in scores.items()) + "; " +
              ", ".join(f"{label} {audits[key]['displayValue']}" for key, label in METRICS))
        for line in shortfalls(result):
            print("    short of full marks:", line)
        runs.append((scores, audits["cumulative-layout-shift"]["numericValue"]))

    for cat in PERFECT:
        got = [r[0][cat] for r in runs]
        s.check(all(score == 1 for score in got), f"lighthouse: {cat} 1.00 in every run ({got})")
    shifts = [r[1] for r in runs]
    s.check(all(round(shift, 2) == 0 for shift in shifts),
            f"lighthouse: cumulative layout shift 0.00 in every run ({shifts})")
    median = statistics.median(r[0]["performance"] for r in runs)
    s.check(median >= PERFORMANCE_FLOOR,
            f"lighthouse: median performance {median:.2f} (at least {PERFORMANCE_FLOOR}; "
            f"the goal on an idle machine is {PERFORMANCE_GOAL})")
