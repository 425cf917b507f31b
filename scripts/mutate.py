#!/usr/bin/env python3
"""Mutation check: do the tests catch small plausible bugs?

Copies the working tree to a scratch folder (never touching the files you work on), builds it once, runs the tests
once as they are (they must all pass), then for each mutation of the table below: puts the one change into the
scratch copy, rebuilds incrementally, runs the tests of the mutation's label, prints caught (with the tests that
failed) or not caught, and puts the file back. The last test run's output stays in the scratch build folder, mutate-ctest.log.

Usage: scripts/mutate.py [--only N,N...] [--all-failures] [--scratch DIR] [--jobs N] [--list]
  --only N,...     run only these mutations (numbers from --list)
  --all-failures   run each mutation's whole label and list every failing test (default: stop at the first)
  --scratch DIR    scratch folder, kept between runs so that builds stay incremental (default: /tmp/vorlane-mutate)
  --jobs N         build and test jobs (default: 2)
  --list           print the table and exit
Exit status: 0 when every mutation run was caught, 1 when one was not, 2 on a bad table line, a failed build or a
test that fails on the unchanged copy.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys

# One line each: what it breaks, file, text found exactly once in it, text put in its place, ctest label to run.
MUTATIONS = [
    ("climb limit 3 -> 4", "src/nav/collision.cpp", "climbLimit = 3;", "climbLimit = 4;", "headless"),
    ("back-off 3 sub-steps -> 2", "src/nav/collision.cpp", "backOffSubSteps = 3;", "backOffSubSteps = 2;", "headless"),
    ("tour step 69 forward 8 -> 9", "src/nav/tour.cpp", "10, 10, 10, 8,    // 60-69", "10, 10, 10, 9,    // 60-69", "headless"),
    ("TGA top-down bit ignored", "src/texture/tga.cpp", "if (header.descriptor & tgaTopDownBit)", "if (0)", "headless"),
    ("TGA short pixels reported as a bad type", "src/texture/tga.cpp", "return refuse(tgaShortPixels,", "return refuse(tgaBadType,", "headless"),
    ("textures: an orange sky", "src/texture_maker/paintings.cpp", "blue = {0.30f, 0.52f, 0.88f};", "blue = {0.88f, 0.52f, 0.30f};", "headless"),
    ("textures: mipmap levels not halved", "src/texture_maker/texture_maker.cpp", ": halveImage(image);", ": image;", "headless"),
    ("shadow 20% stronger", "src/render/shadows.cpp", "shadowAlpha = 0.25f;", "shadowAlpha = 0.30f;", "headless"),
    ("shadow 10% stronger", "src/render/shadows.cpp", "shadowAlpha = 0.25f;", "shadowAlpha = 0.275f;", "headless"),
    ("fog key leaves the shadows alone", "src/render/toggles.cpp", "    fogOn = 1 - fogOn;\n    shadowsOn = 1 - shadowsOn;", "    fogOn = 1 - fogOn;", "headless"),
    ("fog starts at 25", "src/render/light_fog.cpp", "fogStart = 20;", "fogStart = 25;", "headless"),
    ("light ambient 0.4 -> 0.45", "src/render/light_fog.cpp", "lightAmbient[4] = {0.4f, 0.4f, 0.4f, 1};", "lightAmbient[4] = {0.45f, 0.45f, 0.45f, 1};", "headless"),
    ("blending adds instead of mixing", "src/scene/gl_switches.cpp", "glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);\n}", "glBlendFunc(GL_SRC_ALPHA, GL_ONE);\n}", "headless"),
    ("mirror: reflected ground not marked", "src/render/mirror.cpp", "glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);", "glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);", "headless"),
    ("stairs: front face corner z 2 -> 1", "src/scene/stairs_path_lists.cpp", "{{0, 1, 2}, {0, 0, 2}, {10, 0, 2}", "{{0, 1, 2}, {0, 0, 1}, {10, 0, 2}", "headless"),
    ("house: a wall panel vertex 8 -> 7.5 high", "src/scene/house_lists.cpp", "{0, 4, 0, 8, 10}, {0, 0, 0, 0, 10}", "{0, 4, 0, 7.5f, 10}, {0, 0, 0, 0, 10}", "headless"),
    ("house: door leaf texture t 3 -> 2", "src/scene/house_lists.cpp", "{2, 0, 0, 6, 0}, {2, 3, 0, 0, 0}", "{2, 0, 0, 6, 0}, {2, 2, 0, 0, 0}", "headless"),
    ("path: last strip 4 -> 3 deep", "src/scene/stairs_path_lists.cpp", "pathQuad(0, 48, 16, 52);", "pathQuad(0, 48, 16, 51);", "headless"),
    ("roof: slope quad corner x 1.5 -> 1.4", "src/scene/temple_lists.cpp", "{1, 1, 1.5f, 1, 0}", "{1, 1, 1.4f, 1, 0}", "headless"),
    ("well: rim inner radius 7.5 -> 7.4", "src/scene/well_lists.cpp", "glVertex3f(innerRadius * sinf(theta)", "glVertex3f(7.4f * sinf(theta)", "headless"),
    ("mirror: outline's lower half disc 5 -> 4.5 down", "src/scene/ground_sky_mirror.cpp", "glTranslatef(-5, 0, 0);", "glTranslatef(-4.5f, 0, 0);", "headless"),
    ("tree: one leaf turned 50 -> 45 degrees", "src/scene/shapes.cpp", "{-90, 50}, {20, 50}}", "{-90, 45}, {20, 50}}", "headless"),
    ("F11 and F12 act on key repeat", "src/platform/window_glfw.cpp", "    if (action == GLFW_PRESS)\n        routeFunctionKey(key);", "    routeFunctionKey(key);", "window"),
    ("held keys act once, not on every repeat", "src/platform/window_glfw.cpp", "    if (action == GLFW_RELEASE)\n        return;", "    if (action != GLFW_PRESS)\n        return;", "window"),
    ("window drawn multisampled, unlike the tested frames", "src/platform/window_glfw.cpp", "glfwWindowHint(GLFW_ALPHA_BITS, 0);", "glfwWindowHint(GLFW_ALPHA_BITS, 0);\n    glfwWindowHint(GLFW_SAMPLES, 4);", "window"),
    ("window size limit <= -> <", "src/app/option_values.cpp", "if (value <= maxWindowSide)", "if (value < maxWindowSide)", "headless|window|tools"),
    ("font: outlines outside their declared boxes taken", "src/overlay/font_check.cpp", "if (!staysInItsBox(font, stbtt_FindGlyphIndex(&info, codePoint)))", "if (0)", "headless"),
    ("font: no budget for the rasteriser's work", "src/overlay/font_check.cpp", "if (atlasWork(info) > maxFontAtlasWork)", "if (0)", "headless"),
    ("catalogue: strings that share bytes read", "src/messages/message_catalogue.cpp", "revisionMajor > 1 || !stringsApart(mo, header[2], header + 3)", "revisionMajor > 1", "headless"),
]

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def run(command, cwd=None, quiet=True):
    """Runs command; returns (status, output)."""
    result = subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if not quiet:
        print(result.stdout, end="")
    return result.returncode, result.stdout


def sync_scratch(scratch):
    """Copies every file git tracks or would track into scratch. A changed file gets the time of the copy, so the build
    sees it newer than what it built before; an unchanged one is left alone (incremental builds)."""
    status, listing = run(["git", "-C", TOP, "ls-files", "-z", "--cached", "--others", "--exclude-standard"])
    if status != 0:
        sys.exit("mutate: git ls-files failed")
    for name in filter(None, listing.split("\0")):
        source, target = os.path.join(TOP, name), os.path.join(scratch, name)
        if not os.path.isfile(source):
            continue
        with open(source, "rb") as f:
            data = f.read()
        if os.path.isfile(target):
            with open(target, "rb") as f:
                if f.read() == data:
                    continue
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(source, target)
        shutil.copymode(source, target)


def check_table():
    for number, (what, path, old, new, label) in enumerate(MUTATIONS, 1):
        with open(os.path.join(TOP, path), encoding="utf-8") as f:
            count = f.read().count(old)
        if count != 1 or old == new:
            sys.exit(f"mutate: line {number} ({what}): its text is found {count} times in {path}")


def build(build_dir, jobs):
    status, output = run(["cmake", "--build", build_dir, f"-j{jobs}"])
    if status != 0:
        print(output[-3000:])
    return status == 0


def failing_tests(build_dir, label, jobs, stop):
    """Names of the tests of label that fail, as ctest lists them; their output goes to mutate-ctest.log."""
    command = ["ctest", "--test-dir", build_dir, "-L", label, f"-j{jobs}"]
    if stop:
        command.append("--stop-on-failure")
    _, output = run(command + ["--output-on-failure"])
    with open(os.path.join(build_dir, "mutate-ctest.log"), "w", encoding="utf-8") as log:
        log.write(output)
    failed = []
    for line in output.split("\n"):
        match = re.match(r"\s*\d+ - (.+?) \((Failed|Timeout|SEGFAULT|Subprocess aborted|Exception|Child aborted|Not Run)", line)
        if match:
            failed.append(match.group(1).split("  # GetParam")[0])
    if "No tests were found" in output:
        failed.append("(no tests with label " + label + ")")
    return failed


def ensure_display():
    """Starts a private Xvfb, as scripts/xvfb.sh does, when DISPLAY does not answer; returns it or None."""
    if os.environ.get("DISPLAY") and run(["xdpyinfo"])[0] == 0:
        return None
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten",
                               "tcp", "-noreset"], pass_fds=[write_end], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = os.read(read_end, 16).decode().strip()
    os.close(read_end)
    if not number:
        sys.exit("mutate: Xvfb did not start")
    os.environ["DISPLAY"] = ":" + number
    return server


def main():
    parser = argparse.ArgumentParser(add_help=True, usage=__doc__)
    parser.add_argument("--only", default="")
    parser.add_argument("--all-failures", action="store_true")
    parser.add_argument("--scratch", default="/tmp/vorlane-mutate")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--list", action="store_true")
    options = parser.parse_args()

    check_table()
    if options.list:
        for number, (what, path, _, _, label) in enumerate(MUTATIONS, 1):
            print(f"{number:2d}  {what}  ({path}; {label})")
        return 0
    chosen = [int(n) for n in options.only.split(",") if n] or list(range(1, len(MUTATIONS) + 1))
    if any(n < 1 or n > len(MUTATIONS) for n in chosen):
        sys.exit(f"mutate: --only takes numbers from 1 to {len(MUTATIONS)}")

    scratch = os.path.abspath(options.scratch)
    if scratch == TOP or scratch.startswith(TOP + os.sep):
        sys.exit("mutate: the scratch folder must lie outside the working tree")
    os.makedirs(scratch, exist_ok=True)
    sync_scratch(scratch)
    build_dir = os.path.join(scratch, "build")
    if run(["cmake", "-S", scratch, "-B", build_dir, "-DCMAKE_BUILD_TYPE=Release", "-DBUILD_TESTING=ON"])[0] != 0:
        sys.exit("mutate: cmake failed in " + scratch)
    print(f"Building the scratch copy in {build_dir} ...", flush=True)
    if not build(build_dir, options.jobs):
        print("mutate: the unchanged copy does not build")
        return 2
    server = ensure_display()
    try:
        labels = "|".join(sorted({MUTATIONS[n - 1][4] for n in chosen}))
        print("Running the unchanged tests of " + labels + " ...", flush=True)
        already = failing_tests(build_dir, labels, options.jobs, False)
        if already:
            print("mutate: tests fail on the unchanged copy, so a mutation could not be judged: " + ", ".join(already) +
                  " (their output: " + os.path.join(build_dir, "mutate-ctest.log") + ")")
            return 2
        missed = 0
        for n in chosen:
            what, path, old, new, label = MUTATIONS[n - 1]
            target = os.path.join(scratch, path)
            with open(target, encoding="utf-8") as f:
                original = f.read()
            with open(target, "w", encoding="utf-8") as f:
                f.write(original.replace(old, new, 1))
            try:
                if not build(build_dir, options.jobs):
                    print(f"{n:2d} {what}: does not build")
                    return 2
                caught = failing_tests(build_dir, label, options.jobs, not options.all_failures)
            finally:
                with open(target, "w", encoding="utf-8") as f:
                    f.write(original)
            if caught:
                print(f"{n:2d} {what}: caught by " + ", ".join(caught), flush=True)
            else:
                missed += 1
                print(f"{n:2d} {what}: NOT CAUGHT", flush=True)
        print(f"{len(chosen) - missed} of {len(chosen)} mutations caught")
        return 1 if missed else 0
    finally:
        if server is not None:
            server.terminate()


if __name__ == "__main__":
    sys.exit(main())
