#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 gazety developers
"""gazety-cli --json read by Python's own parser and held against the plain
output of the same run: the same exit code, stderr, progress and result texts;
values that are the numbers the texts show; an explanation whose curves and
near-optimal ranges agree with each other. Also --explain, a stopped run and
bad --tolerance values."""
import json
import signal
import subprocess
import sys
import time

CLI = sys.argv[1]
failures = []


def check(name, condition, detail=""):
    if not condition:
        failures.append(f"{name}: {detail}")


def run(*args):
    p = subprocess.run([CLI, *args], capture_output=True, text=True, timeout=120)
    return p.returncode, p.stdout, p.stderr


def plain_state(stdout):
    return dict(line.split("=", 1) for line in stdout.splitlines())


def number(text, sep):
    return float(text.replace(sep, "."))


def compare(name, args, sep=","):
    """Runs plain and --json on the same arguments; returns the document."""
    code, out, err = run(f"--separator={sep}", *args)
    jcode, jout, jerr = run(f"--separator={sep}", "--json", *args)
    check(name + " exit", code == jcode, f"{code} vs {jcode}")
    check(name + " stderr", err == jerr, f"{err!r} vs {jerr!r}")
    try:
        doc = json.loads(jout)
    except ValueError as e:
        failures.append(f"{name}: not JSON: {e}")
        return None
    state = plain_state(out)
    check(name + " progress", (str(doc["progress"]["maximum"]), str(doc["progress"]["position"])) ==
          (state["ProgressBar1.Max"], state["ProgressBar1.Position"]), str(doc["progress"]))
    for field, result in doc["results"].items():
        check(f"{name} {field} text", result["text"] == state[field], f"{result['text']!r} vs {state[field]!r}")
        if result["value"] is not None:
            v, t = result["value"], number(result["text"], sep)
            check(f"{name} {field} value", abs(v - t) <= 1e-13 * max(1.0, abs(v)), f"{v} vs {t}")
    check(name + " separator", doc["separator"] == sep)
    check(name + " inputs", len(doc["inputs"]) == 46, str(len(doc["inputs"])))
    return doc


def check_plan(name, doc):
    plan = doc["plan"]
    results = doc["results"]
    q = plan["quantities"]
    check(name + " quantities", q == [results[f"NCount{k}"]["value"] for k in (1, 2, 3)], str(q))
    check(name + " total", plan["total"] == results["total"]["value"] and plan["total_text"] == results["total"]["text"])
    best = plan["total"]
    floor = best - plan["tolerance"]["amount"]
    for k in range(3):
        paper = plan["papers"][k]
        check(f"{name} paper {k + 1} profit", paper["profit"] == results[f"MPD{k + 1}"]["value"])
        check(f"{name} paper {k + 1} profit text", paper["profit_text"] == results[f"MPD{k + 1}"]["text"])
        scale = abs(paper["sales_revenue"]) + abs(paper["return_income"]) + abs(paper["purchase_cost"]) + 1e-30
        parts = paper["sales_revenue"] + paper["return_income"] - paper["purchase_cost"]
        check(f"{name} paper {k + 1} money", abs(parts - paper["profit"]) <= 1e-5 * scale)
        curve = dict((point[0], point[1]) for point in plan["curves"][k])
        check(f"{name} curve {k + 1} at the plan", curve.get(q[k]) == best, f"{curve.get(q[k])} vs {best}")
        r = plan["near_optimal"][k]
        check(f"{name} range {k + 1} holds the plan", r["low"] <= q[k] <= r["high"], str(r))
        inside = [curve[x] for x in range(r["low"], r["high"] + 1) if x in curve]
        check(f"{name} range {k + 1} inside", all(t is not None and t >= floor for t in inside), str(r))
        for edge in (r["low"] - 1, r["high"] + 1):
            if edge in curve:
                t = curve[edge]
                check(f"{name} range {k + 1} ends at {edge}", t is None or t < floor, f"{t} vs {floor}")


# The start-up scenario, under both separators.
for sep in (",", "."):
    doc = compare(f"defaults {sep}", [], sep)
    if doc:
        check("defaults outcome", doc["outcome"] == "completed" and doc["error"] is None)
        check("defaults curves", [len(c) for c in doc["plan"]["curves"]] == [51, 51, 51])
        check("defaults rules", [p["allocation_rule"] for p in doc["plan"]["papers"]] == [2, 1, 1])
        check_plan(f"defaults {sep}", doc)

# --explain adds after the plain lines, which stay as they are.
_, plain, _ = run("--separator=,")
code, explained, _ = run("--separator=,", "--explain")
check("explain keeps the plain lines", explained.startswith(plain) and len(explained) > len(plain))
check("explain names the ranges", "near-optimal" in explained and "\nSPID-инфо  20..25\n" in explained)
check("explain has the days and the safer plan", "\nday by day (" in explained and "\nsafer plan (" in explained)
check("explain of a completed run is not stopped", "stopped" not in explained and "found so far" not in explained)

# Tolerances: an amount, a wider percentage; the ranges grow with them.
narrow = compare("tolerance 0", ["--tolerance=0"])
wide = compare("tolerance 20%", ["--tolerance=20%"])
amount = compare("tolerance 0,5", ["--tolerance=0,5"])
if narrow and wide and amount:
    check("tolerance kinds", (narrow["plan"]["tolerance"]["kind"], amount["plan"]["tolerance"]["amount"]) ==
          ("amount", 0.5))
    for k in range(3):
        n, w = narrow["plan"]["near_optimal"][k], wide["plan"]["near_optimal"][k]
        check(f"ranges nest {k + 1}", w["low"] <= n["low"] and n["high"] <= w["high"])
    for d in (narrow, wide, amount):
        check_plan("tolerance", d)

# Failures: an error object with the kind and the message the plain run shows.
cases = [
    ("conversion", ["pok1=0,5"], ".", "'0,5' is not a valid floating point value"),
    ("percentage", ["slu4ij=101"], ",", None),
    ("division_by_zero", [f"dnej2_{i}=0" for i in range(1, 7)], ",", "Floating point division by zero"),
    ("overflow", ["prod3=3E38", "shtuk3_6=5000"], ",", "Floating point overflow"),
]
for kind, args, sep, message in cases:
    doc = compare(kind, args, sep)
    if not doc:
        continue
    code, _, err = run(f"--separator={sep}", "--json", *args)
    check(kind + " exit 1", code == 1, str(code))
    e = doc["error"]
    check(kind + " kind", e is not None and e["kind"] == kind, str(e))
    if e:
        check(kind + " shown", e["shown"] == err.rstrip("\n"), f"{e['shown']!r} vs {err!r}")
        if message:
            check(kind + " message", e["message"] == message, e["message"])
    check(kind + " no plan", doc["plan"] is None)

# A bad tolerance is one line on stderr naming the option and what is wrong
# (a negative value as negative), without the usage text.
for bad in ("--tolerance=abc", "--tolerance=-1%", "--tolerance=-1", "--tolerance=%", "--tolerance=", "--tolerance=1,5%%"):
    code, out, err = run("--separator=,", "--json", bad)
    check(bad + " exit", code == 2, str(code))
    check(bad + " one line naming it", len(err.splitlines()) == 1 and "--tolerance" in err, err)
    check(bad + " negative says so", ("is negative" in err) == bad.startswith("--tolerance=-"), err)
    check(bad + " prints nothing", out == "", out)

# A run stopped with Ctrl-C still prints a whole document for its last plan.
# Above the largest bound with tables: every plan through the definition.
big = [f"shtuk{k}_6=1100000" for k in (1, 2, 3)]
for extra in ([], ["--json"]):
    p = subprocess.Popen([CLI, "--separator=,", *extra, *big], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                         text=True)
    time.sleep(1.0)  # past start-up, where the handler is installed; the search takes far longer
    p.send_signal(signal.SIGINT)
    out, err = p.communicate(timeout=60)
    check(f"stopped {extra} exit", p.returncode == 130, str(p.returncode))
    if extra:
        try:
            doc = json.loads(out)
            check("stopped outcome", doc["outcome"] == "stopped" and doc["error"] is None, doc["outcome"])
            check("stopped progress", doc["progress"]["maximum"] == 1100000)
            if doc["plan"]:
                check_plan("stopped", doc)
                search = doc["plan"]["search"]
                check("stopped search", search["stopped"] and search["x1_tried_below"] == doc["progress"]["position"]
                      and search["plan_is"] == "the best found before the stop", str(search))
                check("stopped safer plan", doc["plan"]["safer_plan"]["relative_to"] == "the plan found so far")
                # 1100001 quantities: sampled, from the first to the last.
                check("stopped curve ends", all(c[0][0] == 0 and c[-1][0] == 1100000 and len(c) <= 20003
                                                for c in doc["plan"]["curves"]))
        except ValueError as e:
            failures.append(f"stopped: not JSON: {e}")
    else:
        check("stopped plain", out.startswith("ProgressBar1.Max=1100000\n"), out[:40])

# Stopped with --explain: it says so, how far it got, and what the ranges are relative to.
p = subprocess.Popen([CLI, "--separator=,", "--explain", *big], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                     text=True)
time.sleep(1.0)
p.send_signal(signal.SIGINT)
out, err = p.communicate(timeout=60)
state = plain_state(out.split("\n\n")[0])
if "\nplan " in out:
    check("stopped explain", f"search stopped: every plan with известия below {state['ProgressBar1.Position']} tried "
          "(of 0..1100000" in out, out[-2000:])
    check("stopped explain relative", ", the plan found so far, tolerance 1%" in out, out[-2000:])

# Days: every kind once, sorted by profit, chances adding up to 1.
doc = json.loads(run("--separator=,", "--json")[1])
days = doc["plan"]["days"]
profits = [d["profit"] for d in days["kinds"]]
check("days sorted", profits == sorted(profits) and len(profits) == 216)
check("days add up", abs(sum(d["probability"] for d in days["kinds"]) - 1) < 1e-12)
check("days figures", days["worst"] == profits[0] and days["best"] == profits[-1] and
      abs(days["losing_chance"] - sum(d["probability"] for d in days["kinds"] if d["profit"] < 0)) < 1e-12)

for f in failures:
    print("FAIL", f)
print(f"cli json: {len(failures)} failures")
sys.exit(1 if failures else 0)
