#!/usr/bin/env bash
# The page's speed in headless chromium at 1920x1080, every figure
# (bench/page_fps.mjs tells how), with the native frame times of
# NATIVE_JSON (default build-bench/benchmarks.json, when there) beside it.
#   usage: bench/page_fps.sh [MARKDOWN_OUT [NATIVE_JSON]]
# Prints the results; with MARKDOWN_OUT also writes them as the section of
# BENCHMARKS.md that bench/run.sh includes.
set -euo pipefail
cd "$(dirname "$0")/.."

out_md=${1:-}
native_json=${2:-build-bench/benchmarks.json}

scripts/build_web.sh build-web >/dev/null
scripts/ensure_packages.sh chromium
scripts/ensure_node_modules.sh

# The figures' keys and names, from the picture tool built with the page.
figures=build-web/figures.tsv
node --no-experimental-fetch build-web/tools/vexlor-snap.js --list-figures | grep -v '^-' >"$figures"

node bench/page_fps.mjs build-web/page "${SECONDS_TO_MEASURE:-3}" "$figures" "$native_json" ${out_md:+"$out_md"}
