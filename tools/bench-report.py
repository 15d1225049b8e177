#!/usr/bin/env python3
"""Turns the benchmark samples into the table, results.csv and results.png.

    bench-report.py samples.csv out-folder gcc=SIZE,clang=SIZE "imports" cores [where]

Run 0 is the warm-up and is left out. Every figure is the median of the other
runs with their min and max; every ratio is taken run by run, then its
median, min and max. A measurement made more than once in a run counts as the
mean of its passes there.
"""
import csv
import os
import statistics
import subprocess
import sys
import time

SMALL_FILES, SMALL_MIB = 5000, 5000 * 4 / 1024.0
LARGE_FILES, LARGE_MIB = 8, 8 * 64.0


def main():
    samples_path, out, size, imports, cores = sys.argv[1:6]
    where = sys.argv[6] if len(sys.argv) > 6 else "on disk"
    runs = {}
    with open(samples_path) as f:
        for row in csv.DictReader(f):
            if row["run"] == "0" or not row["value"]:
                continue
            runs.setdefault(int(row["run"]), {}).setdefault(row["metric"], []).append(float(row["value"]))
    ordered = [{m: statistics.mean(v) for m, v in runs[k].items()} for k in sorted(runs)]

    def series(fn):
        values = []
        for r in ordered:
            try:
                values.append(fn(r))
            except (KeyError, ZeroDivisionError):
                pass
        return values

    rows = []  # (section, name, unit, values, goal text, goal test)

    def add(section, name, unit, fn, goal="", test=None):
        rows.append((section, name, unit, series(fn), goal, test))

    for kind, files, mib in (("small", SMALL_FILES, SMALL_MIB), ("large", LARGE_FILES, LARGE_MIB)):
        label = "5,000 x 4 KiB" if kind == "small" else "8 x 64 MiB"
        for who, key in (("install pass", "install"), ("floor of per-file work", "floor"),
                         ("bare CopyFileA loop", "loop"), ("xcopy /E /I /Y", "xcopy"), ("cp -r (Linux)", "cp")):
            metric = "%s_%s_ms" % (kind, key)
            add(label, who + " time", "ms", lambda r, m=metric: r[m])
            add(label, who + " files/s", "files/s", lambda r, m=metric, n=files: n / (r[m] / 1000.0))
            add(label, who + " MiB/s", "MiB/s", lambda r, m=metric, s=mib: s / (r[m] / 1000.0))
        add(label, "ratio install / floor of per-file work", "x",
            lambda r, k=kind: r[k + "_install_ms"] / r[k + "_floor_ms"], "<= 1.00", lambda v: v <= 1.0)
        add(label, "reinstall pass time (over the same package)", "ms", lambda r, k=kind: r[k + "_reinstall_ms"])
        add(label, "floor of per-file work, reinstall time", "ms", lambda r, k=kind: r[k + "_floor_reinstall_ms"])
        add(label, "ratio reinstall / floor reinstall", "x",
            lambda r, k=kind: r[k + "_reinstall_ms"] / r[k + "_floor_reinstall_ms"], "<= 1.10", lambda v: v <= 1.10)
        add(label, "ratio floor of per-file work / bare loop", "x",
            lambda r, k=kind: r[k + "_floor_ms"] / r[k + "_loop_ms"])
        limit = 1.15 if kind == "small" else 1.05
        add(label, "ratio install / bare loop", "x", lambda r, k=kind: r[k + "_install_ms"] / r[k + "_loop_ms"],
            "<= %.2f" % limit, lambda v, l=limit: v <= l)
        add(label, "ratio install / xcopy", "x", lambda r, k=kind: r[k + "_install_ms"] / r[k + "_xcopy_ms"],
            "<= 1.00", lambda v: v <= 1.0)
        add(label, "ratio install / cp -r", "x", lambda r, k=kind: r[k + "_install_ms"] / r[k + "_cp_ms"])
    # The cost per file at 500, 5,000 and 50,000 files in folders of 100: a
    # pass that is linear in the files costs the same per file at each.
    counts = (("few", 500), ("small", 5000), ("most", 50000))

    def install_per_file(kind, files):
        return lambda r: r[kind + "_install_ms"] * 1000.0 / files

    for kind, files in counts:
        add("files per pass", "install pass per file, %s files" % format(files, ","), "us",
            install_per_file(kind, files))
        add("files per pass", "bare CopyFileA loop per file, %s files" % format(files, ","), "us",
            lambda r, k=kind, n=files: r[k + "_loop_ms"] * 1000.0 / n)
    # Within 10 % of each other: the per-file figures above, each the median
    # of its runs. Taken run by run instead, the ratio also holds the drift
    # between the three counts' passes, minutes apart; it is shown beside.
    per_file = [series(install_per_file(kind, files)) for kind, files in counts]
    if all(per_file):
        medians = [statistics.median(v) for v in per_file]
        rows.append(("files per pass", "ratio dearest / cheapest install per file", "x",
                     [max(medians) / min(medians)], "<= 1.10", lambda v: v <= 1.10))
    add("files per pass", "ratio dearest / cheapest, run by run", "x",
        lambda r: (max(install_per_file(k, n)(r) for k, n in counts) /
                   min(install_per_file(k, n)(r) for k, n in counts)))
    for kind, files in counts:
        add("files per pass", "ratio install / bare loop, %s files" % format(files, ","), "x",
            lambda r, k=kind: r[k + "_install_ms"] / r[k + "_loop_ms"])
    add("progress path", "many files, dialog visible", "ms", lambda r: r["small_install_ms"])
    add("progress path", "many files, dialog hidden", "ms", lambda r: r["small_hidden_ms"])
    add("progress path", "reporting and repainting per file", "ms",
        lambda r: (r["small_install_ms"] - r["small_hidden_ms"]) / SMALL_FILES)
    add("progress path", "ratio visible / hidden", "x", lambda r: r["small_install_ms"] / r["small_hidden_ms"])
    add("start-up", "setup dialog visible after start", "ms", lambda r: r["startup_ms"])
    add("start-up", "minimal dialog visible after start", "ms", lambda r: r["minimal_startup_ms"])
    add("start-up", "ratio setup / minimal", "x", lambda r: r["startup_ms"] / r["minimal_startup_ms"],
        "<= 1.10", lambda v: v <= 1.10)
    add("start-up", "minimal dialog with setup's manifest (common controls 6)", "ms",
        lambda r: r["styled_startup_ms"])
    add("start-up", "ratio setup / minimal with manifest", "x", lambda r: r["startup_ms"] / r["styled_startup_ms"])
    add("start-up", "readme visible after setup dialog", "ms", lambda r: r["readme_after_ms"],
        "<= 110", lambda v: v <= 110)
    add("memory", "setup.exe peak working set, many-files pass", "KiB", lambda r: r["peak_kib"])
    add("memory", "minimal dialog peak working set", "KiB", lambda r: r["minimal_peak_kib"])
    add("memory", "ratio setup / minimal", "x", lambda r: r["peak_kib"] / r["minimal_peak_kib"],
        "<= 1.20", lambda v: v <= 1.2)
    add("memory", "minimal dialog with setup's manifest, peak working set", "KiB", lambda r: r["styled_peak_kib"])
    add("memory", "ratio setup / minimal with manifest", "x", lambda r: r["peak_kib"] / r["styled_peak_kib"])

    # "gcc=N,clang=M": the size of each toolchain's setup.exe.
    sizes = [part.split("=") for part in size.split(",")]
    dlls = imports.split()
    system = {"advapi32.dll", "comctl32.dll", "gdi32.dll", "kernel32.dll", "msvcrt.dll", "shell32.dll",
              "user32.dll", "version.dll"}

    table = []
    for section, name, unit, values, goal, test in rows:
        if values:
            med, lo, hi = statistics.median(values), min(values), max(values)
            met = "" if not test else ("met" if test(med) else "missed")
            table.append((section, name, unit, "%.3f" % med if unit == "x" else "%.1f" % med,
                          "%.3f" % lo if unit == "x" else "%.1f" % lo,
                          "%.3f" % hi if unit == "x" else "%.1f" % hi, goal, met))
        else:
            table.append((section, name, unit, "n/a", "n/a", "n/a", goal, "no data"))
    for toolchain, value in sizes:
        value = int(value)
        table.append(("size", "setup.exe, %s" % toolchain, "bytes", str(value), str(value), str(value),
                      "<= 40960 (a ceiling)", "met" if value <= 40960 else "missed"))
    table.append(("size", "imported DLLs", "", " ".join(dlls), "", "", "system DLLs only",
                  "met" if all(d in system for d in dlls) else "missed"))

    with open(os.path.join(out, "results.csv"), "w", newline="") as f:
        w = csv.writer(f)
        w.writerow(["section", "measurement", "unit", "median", "min", "max", "goal", "goal met"])
        w.writerows(table)

    stamp = time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime())
    lines = ["Benchmark of %s on %s cores, %d runs after a warm-up, trees %s" % (stamp, cores, len(ordered), where), "",
             "| section | measurement | unit | median | min | max | goal | |",
             "|---|---|---|---|---|---|---|---|"]
    lines += ["| " + " | ".join(row) + " |" for row in table]
    text = "\n".join(lines) + "\n"
    with open(os.path.join(out, "results.md"), "w") as f:
        f.write(text)
    print(text)
    plot(out, table, stamp, cores)


def plot(out, table, stamp, cores):
    """Draws every ratio as a bar from its median, with a line from its min to
    its max and a mark at its goal; the labels sit beside the bars, whole."""
    ratios = [row for row in table if row[2] == "x" and row[3] != "n/a"]
    if not ratios:
        return
    colours = {"met": "0x3a9a4a", "missed": "0xc07020"}
    data = os.path.join(out, "ratios.dat")
    with open(data, "w") as f:
        for i, (section, name, unit, med, lo, hi, goal, met) in enumerate(ratios):
            label = (section + ": " + name.replace("ratio ", "")).replace('"', "")
            limit = goal.split()[1] if goal.startswith("<= ") else "?"
            f.write('%d "%s" %s %s %s %s %s\n' % (i, label, med, lo, hi, limit, colours.get(met, "0x3a6ea5")))
    script = """
set terminal pngcairo size 1100,%d font ",9"
set output "%s"
set title "Ratios, medians of the runs with min to max (%s, %s cores); 1.0 = equal, log scale"
set datafile missing "?"
set logscale x
set xrange [0.5:%f]
set yrange [%f:-0.8]
set ytics scale 0 nomirror
set lmargin 44
set rmargin 4
set xtics (0.5, 0.8, 1, 1.2, 1.5, 2, 3, 5, 10, 20, 50, 100)
set grid xtics
set key below horizontal maxrows 1 width 2
set arrow from 1, graph 0 to 1, graph 1 nohead lc rgb "#c03030" lw 1
plot "%s" using 3:1:(0.5):3:($1-0.32):($1+0.32):7:ytic(2) with boxxyerror fs solid 0.75 lc rgb variable \\
       title "median: goal met (green), missed (orange), no goal (blue)", \\
     "" using 3:1:4:5 with xerrorbars pt 0 lc rgb "#202020" lw 1.2 title "min to max", \\
     "" using 6:1 with points pt 5 ps 0.9 lc rgb "#c03030" title "goal (at most)"
""" % (110 + 26 * len(ratios), os.path.join(out, "results.png"), stamp, cores,
       1.4 * max(float(row[5]) for row in ratios), len(ratios) - 0.2, data)
    try:
        subprocess.run(["gnuplot"], input=script.encode(), check=True)
    except (OSError, subprocess.CalledProcessError):
        try:
            subprocess.run(["gnuplot"], input=script.replace("pngcairo", "png").encode(), check=True)
        except (OSError, subprocess.CalledProcessError):
            print("(no gnuplot: results.png not drawn)")


if __name__ == "__main__":
    main()
