#!/usr/bin/env bash
# Builds the game's page (scripts/web.sh) and tests it in a real browser: Debian's chromium,
# headless, driven through chromedriver (tests/web/browser_test.py): the privacy policy, a level
# washed with finger drags, the win, the progress kept across a reload, Play, then an automatic
# run of CARWASH_WEB_AUTOPLAY levels (?autoplay=N, 1 by default). Screenshots, the page's log and
# console and the figures (load time, frames a second, memory, download size) go to
# build-web/browser-test/.
set -euo pipefail
cd "$(dirname "$0")/.."
CARWASH_EXTRA_PACKAGES="chromium chromium-driver ${CARWASH_EXTRA_PACKAGES:-}" bash scripts/deps.sh
start=$SECONDS
bash scripts/web.sh
echo "web-test: the page built in $((SECONDS - start)) s"
build_dir=${BUILD_DIR:-build-web}
out="$build_dir/browser-test"
rm -rf "$out"
mkdir -p "$out"

# What a player downloads, raw and as a server would send it compressed.
python3 - "$build_dir" "$out/size.json" <<'PY'
import gzip, json, os, sys
build, out = sys.argv[1], sys.argv[2]
sizes = {}
for name in ("index.html", "carwash.js", "carwash.wasm", "carwash.data"):
    data = open(os.path.join(build, name), "rb").read()
    sizes[name] = {"raw": len(data), "gzip": len(gzip.compress(data, 9))}
sizes["total"] = {k: sum(v[k] for v in sizes.values()) for k in ("raw", "gzip")}
json.dump(sizes, open(out, "w"), indent=2)
print("web-test: the page is %.1f MB, %.1f MB compressed" % (sizes["total"]["raw"] / 1e6, sizes["total"]["gzip"] / 1e6))
PY

start=$SECONDS
python3 tests/web/browser_test.py "$build_dir" "$out" --autoplay "${CARWASH_WEB_AUTOPLAY:-1}"
echo "web-test: the browser test took $((SECONDS - start)) s"
