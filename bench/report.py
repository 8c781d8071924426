"""Writes BENCHMARKS.md from the JSON of a bench/run.sh run: the medians per
screen size and figure, each frame against the floor, the targets, and the
machine the numbers come from; then bench/NOTES.md and, when given, the
sections bench/viewer_fps.sh wrote about the real viewer under Xvfb and
bench/page_fps.sh about the page in headless chromium."""

import json
import re
import subprocess
import sys

SIZES = ["1920x1080", "3840x2160"]
TO_US = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}


def medians(path):
    with open(path) as f:
        data = json.load(f)
    result = {}
    # The runs come in the order they ran, at random when the repetitions
    # were interleaved: put them back in the order the program registered
    # the cases (the catalogue's slots for the twelve).
    runs = sorted(data["benchmarks"], key=lambda b: b.get("family_index", 0))
    for b in runs:
        if b.get("aggregate_name") != "median":
            continue
        scale = TO_US[b["time_unit"]]
        # Cases timed with the whole process's CPU carry a suffix saying so.
        name = b["run_name"].removesuffix("/process_time")
        result[name] = (b["real_time"] * scale, b["cpu_time"] * scale)
    return data["context"], result


def figures(m, prefix=""):
    """The figures' names in the order the benchmark program registered
    them: the twelve in the order of the catalogue's slots (cases named
    frame1t/SIZE/FIGURE after the figure table), or with prefix "uniform-"
    the family's five largest."""
    names = []
    for run in m:
        kind, _, rest = run.partition("/")
        _, _, fig = rest.partition("/")
        if kind == prefix + "frame1t" and fig and fig not in names:
            names.append(fig)
    return names


def machine():
    model, cpus = "?", "?"
    try:
        text = subprocess.run(["lscpu"], capture_output=True, text=True).stdout
        for line in text.splitlines():
            key, _, value = line.partition(":")
            if key.strip() == "Model name":
                model = value.strip()
            elif key.strip() == "CPU(s)":
                cpus = value.strip()
    except OSError:
        pass
    return model, cpus


def us(value):
    return f"{value:,.0f}" if value >= 100 else f"{value:.1f}"


def measured_section(w, path, title, script, switch):
    """The section a measuring script wrote to path, or a note that this
    run left it out."""
    try:
        with open(path) as section:
            w(section.read().rstrip("\n"))
    except (TypeError, OSError):
        w(f"## {title}")
        w("")
        w(f"Not measured in this run: `{script}` measures it (bench/run.sh")
        w(f"runs it unless {switch}=0).")


def main():
    path, load, command = sys.argv[1], sys.argv[2], sys.argv[3]
    viewer = sys.argv[4] if len(sys.argv) > 4 else None
    page = sys.argv[5] if len(sys.argv) > 5 else None
    context, m = medians(path)
    model, cpus = machine()
    reps = re.search(r"--benchmark_repetitions=(\d+)", command)
    out = []
    w = out.append
    w("# Benchmarks")
    w("")
    w("Medians of repeated runs of `vexlor_bench` (Google Benchmark), built")
    w("Release with -O2 and -ffp-contract=off, never -ffast-math or -march=native.")
    w("Every figure turns as in the viewer with the pointer resting a third of")
    w("the way from the centre to a corner and one press of Down: rateX =")
    w("(2x - W) 0.2 / W, rateY = (2y - H) 0.2 / W with x = W/2 + W/6, y = H/2 + H/6,")
    w("rate (z, w) 0.004, the step built as the window's frame builds it.")
    w("")
    w("- **pipeline**: `BuildDrawList`: one orientation step, every vertex")
    w("  projected, the drawable edges queued and put in draw order.")
    w("- **draw**: `DrawList`: the pen selections and the lines into the")
    w("  off-screen bitmap (the list is built outside the timed part).")
    w("- **frame**: what the viewer's timer does (`DrawFrame`): the figure's")
    w("  draw list built, the clear of what the last frame drew and the lines in")
    w("  horizontal bands on 1 or 2 threads (1t, 2t), the copy of what differs")
    w("  into a second bitmap standing for the window. CPU is the whole")
    w("  process's, helper threads included.")
    w("- **raw floor**: the machine's: one `memset` of the whole screen's 32-bit")
    w("  pixels and one `memcpy` of them into a second screen, on one thread,")
    w("  with the C library's own wide stores. No frame that clears a screen")
    w("  and copies it once can go below it on this memory.")
    w("- **our floor**: our own frame with nothing drawn, on one thread (both")
    w("  bitmaps count every pixel as drawn, so its clear blacks every pixel")
    w("  and its copy moves every one): what every frame cost before the clear")
    w("  and the copy followed the figure.")
    w("")
    w("Times are microseconds, CPU and wall-clock medians of one run; on this")
    w("shared machine the wall-clock time includes waiting for a core. The")
    w("ratios are the 2-thread frame's wall-clock median over the raw floor's")
    w("and over ours. The run interleaves the repetitions of every case at")
    w("random (`--benchmark_enable_random_interleaving`), so the floors' and")
    w("the frames' repetitions are spread over the same minutes of the")
    w("machine's other work, and each median is taken over the whole run: a")
    w("busy spell stretches a few repetitions of many cases, not every")
    w("repetition of a few. The twelve come first in each table, then the")
    w("uniform family's five largest (built, pens and all, as the viewer")
    w("holds them).")
    w("")
    w("## Machine")
    w("")
    w(f"- CPU: {model}, {cpus} CPUs ({context.get('num_cpus', '?')} seen by the")
    w(f"  benchmark library at {context.get('mhz_per_cpu', '?')} MHz)")
    w(f"- load average when the run started: {load} (other work shares the machine)")
    w(f"- run on {context.get('date', '?')}")
    w("")
    w("Reproduce: `" + command.strip() + "` (`REPETITIONS` and `MIN_TIME` in the")
    w("environment change the repetitions, default 5, and the minimum time per")
    w("repetition, default 0.2 s).")
    w("")
    startup = m.get("startup/catalogue-and-pens")
    w("## Start-up")
    w("")
    if startup:
        w(f"Building the twelve figures and the 80 pens and freeing them again")
        w(f"(`CFigureList` constructor and destructor): **{startup[1] / 1000:.2f} ms** CPU,")
        w(f"{startup[0] / 1000:.2f} ms wall.")
    w("")
    ratios, big, family = [], [], []
    for size in SIZES:
        raw = m.get(f"rawfloor/{size}")
        floor = m.get(f"floor/{size}")
        if not (raw and floor):
            continue
        w(f"## {size}")
        w("")
        w(f"Raw floor (`memset` + `memcpy` of the whole screen): **{us(raw[0])} us** wall, "
          f"{us(raw[1])} us CPU.")
        w(f"Our floor (our whole-screen clear + copy): {us(floor[0])} us wall, {us(floor[1])} us CPU "
          f"({floor[0] / raw[0]:.2f}x the raw floor).")
        w("")
        w("| figure | pipeline us | draw us | frame 1t CPU | frame 1t wall | frame 2t CPU | frame 2t wall "
          "| 2t wall / raw floor | 2t wall / our floor |")
        w("|---|---:|---:|---:|---:|---:|---:|---:|---:|")
        for prefix in ("", "uniform-"):
            for fig in figures(m, prefix):
                p = m.get(f"{prefix}pipeline/{size}/{fig}")
                d = m.get(f"{prefix}draw/{size}/{fig}")
                f1 = m.get(f"{prefix}frame1t/{size}/{fig}")
                f2 = m.get(f"{prefix}frame2t/{size}/{fig}")
                if not (p and d and f1 and f2):
                    continue
                ratio = f2[0] / raw[0]
                w(f"| {fig} | {us(p[1])} | {us(d[1])} | {us(f1[1])} | {us(f1[0])} | {us(f2[1])} | {us(f2[0])} "
                  f"| {ratio:.2f} | {f2[0] / floor[0]:.2f} |")
                if prefix:
                    family.append((size, fig, p, f1, f2))
                else:
                    ratios.append((size, fig, ratio))
                    if size == "3840x2160":
                        big.append((fig, f2[0]))
        w("")
    built = [run.partition("/")[2] for run in m if run.startswith("uniform-build/")]
    if built:
        w("## Building the uniform family's five largest figures")
        w("")
        w("Building one as the viewer does when it is first shown (construction")
        w("and mesh); its pipeline and frames are in the tables above, drawn")
        w("with the pens the viewer gives it (30 pixels per unit of edge chord,")
        w("2 to 20).")
        w("")
        w("| figure | build ms CPU | build ms wall |")
        w("|---|---:|---:|")
        for fig in built:
            build = m[f"uniform-build/{fig}"]
            w(f"| {fig} | {build[1] / 1000:.1f} | {build[0] / 1000:.1f} |")
        w("")
    w("## Targets")
    w("")
    for size in SIZES:
        at_size = [(fig, r) for s, fig, r in ratios if s == size]
        if not at_size:
            continue
        worst = max(at_size, key=lambda t: t[1])
        missed = [t for t in at_size if t[1] > 2.0]
        w(f"- Every figure of the twelve within 2x the raw floor at {size} (2 threads, wall): "
          + ("met" if not missed else
             f"**missed** by {len(missed)} of {len(at_size)} figures: "
             + ", ".join(f"{n} {r:.2f}x" for n, r in sorted(missed, key=lambda t: -t[1])))
          + f" (worst {worst[0]} at {worst[1]:.2f}x)")
    if big:
        worst = max(big, key=lambda t: t[1])
        missed = [t for t in big if t[1] >= 5000]
        w(f"- Every figure's frame at 3840x2160 under 5 ms (2 threads, wall): "
          + ("met" if not missed else
             f"**missed** by {len(missed)} of {len(big)} figures: "
             + ", ".join(f"{n} {r / 1000:.2f} ms" for n, r in sorted(missed, key=lambda t: -t[1])))
          + f" (worst {worst[0]} at {worst[1] / 1000:.2f} ms)")
    p120 = m.get("pipeline/1920x1080/120-cell")
    if p120:
        w(f"- The 120-cell's pipeline within 100 us: {us(p120[1])} us CPU, "
          f"{us(p120[0])} us wall at 1920x1080: " + ("met" if p120[1] <= 100 else "**missed**"))
    for size, fig, p, f1, f2 in family:
        if size != "1920x1080":
            continue
        w(f"- {fig} at 1920x1080 inside the 5 ms tick: pipeline {us(p[1])} us CPU, "
          f"frame {us(f1[1])} us CPU on one thread, {us(f2[0])} us wall on two: "
          + ("met" if f2[0] < 5000 else "**missed**"))
    if startup:
        w(f"- Catalogue and pens in under 5 ms: {startup[1] / 1000:.2f} ms: "
          + ("met" if startup[1] <= 5000 else "**missed**"))
    w("- Nothing allocated per frame: tests/frame_alloc_test.cpp counts the")
    w("  allocations of five whole frames and of five `Render` calls of every")
    w("  figure after a first frame: 0.")
    w("")
    with open("bench/NOTES.md") as notes:
        w(notes.read().rstrip("\n"))
    w("")
    w("")
    measured_section(w, viewer, "The viewer under Xvfb", "bench/viewer_fps.sh", "VIEWER_FPS")
    w("")
    w("")
    measured_section(w, page, "The page in headless chromium", "bench/page_fps.sh", "PAGE_FPS")
    w("")
    print("\n".join(out))


if __name__ == "__main__":
    main()
