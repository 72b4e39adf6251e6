#!/usr/bin/env python3
"""The game's page in a real browser: Debian's chromium, headless, driven through chromedriver.

    python3 tests/web/browser_test.py BUILD_WEB_DIR OUT_DIR [--autoplay N]

Serves BUILD_WEB_DIR on 127.0.0.1, then plays as a new player with a phone-sized touch screen:
the privacy policy's OK, the first level washed with finger drags, the win screen; reloads and
checks that the progress was kept (no policy again, the menu of the next level comes by itself),
taps Play; then, with --autoplay N, plays N levels by themselves (?autoplay=N) and waits for the
run to end. The page's console must have no error; screenshots and figures (load time, frames a
second, memory) go to OUT_DIR. Exits non-zero on the first failed check.
"""

import argparse
import base64
import functools
import http.server
import json
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.error
import urllib.request

# The page is laid out for this screen (the game's reference window); coordinates below are in it.
WIDTH, HEIGHT = 540, 960
POLICY_OK = (270, 658)
PLAY = (270, 640)  # the menu's Play
AD_CLOSE = (270, 682)  # the close button of the stand-in full-screen advertisement


class Failure(Exception):
    pass


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Quiet(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **{".wasm": "application/wasm"})

    def log_message(self, *args):
        pass


class Driver:
    """The W3C WebDriver protocol over HTTP, the few calls the test needs."""

    def __init__(self, port):
        self.base = "http://127.0.0.1:%d" % port
        self.session = None

    def call(self, method, path, body=None, timeout=120):
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=timeout) as r:
                return json.loads(r.read())["value"]
        except urllib.error.HTTPError as e:
            raise Failure("webdriver %s %s: %s" % (method, path, e.read().decode(errors="replace")[:500]))

    def start(self, profile):
        caps = {"capabilities": {"alwaysMatch": {
            "browserName": "chrome",
            "goog:loggingPrefs": {"browser": "ALL"},
            "goog:chromeOptions": {
                "binary": shutil.which("chromium") or "/usr/bin/chromium",
                "args": ["--headless", "--no-sandbox", "--disable-gpu", "--enable-unsafe-swiftshader",
                         "--use-angle=swiftshader", "--no-first-run", "--disable-background-networking",
                         "--disable-component-update", "--disable-sync", "--disable-dev-shm-usage",
                         "--autoplay-policy=no-user-gesture-required", "--user-data-dir=" + profile],
                # A phone: its screen size, one device pixel per CSS pixel, touch events.
                "mobileEmulation": {"deviceMetrics": {"width": WIDTH, "height": HEIGHT, "pixelRatio": 1.0,
                                                      "touch": True}},
            }}}}
        self.session = self.call("POST", "/session", caps)["sessionId"]
        self.s("POST", "/timeouts", {"script": 120000, "pageLoad": 120000})

    def s(self, method, path, body=None, timeout=120):
        return self.call(method, "/session/%s%s" % (self.session, path), body, timeout)

    def js(self, script, *args):
        return self.s("POST", "/execute/sync", {"script": script, "args": list(args)})

    def go(self, url):
        self.s("POST", "/url", {"url": url})

    def console(self):
        return self.s("POST", "/se/log", {"type": "browser"})

    def screenshot(self, path):
        with open(path, "wb") as f:
            f.write(base64.b64decode(self.s("GET", "/screenshot")))

    def touch(self, steps, release=True):
        """One finger: steps of ("move", x, y, ms), ("down",), ("up",), ("pause", ms). Without
        release, the finger stays where the steps leave it (down, say) for the next call."""
        actions = []
        at = getattr(self, "finger_at", None)
        for step in steps:
            if step[0] == "move":
                # The driver sends one event a move, at its end, and waits for the page to take
                # it: a slow move is a few short ones (every 100 ms; the game samples the finger
                # once a frame and aims the jet at where it is).
                x, y, ms = step[1], step[2], step[3]
                count = max(1, int(ms // 100)) if at is not None else 1
                for i in range(1, count + 1):
                    f = i / count
                    px, py = (x, y) if at is None else (at[0] + (x - at[0]) * f, at[1] + (y - at[1]) * f)
                    actions.append({"type": "pointerMove", "x": int(round(px)), "y": int(round(py)),
                                    "duration": int(ms / count) if at is not None else 0, "origin": "viewport"})
                at = (x, y)
                self.finger_at = at
            elif step[0] == "down":
                actions.append({"type": "pointerDown", "button": 0})
            elif step[0] == "up":
                actions.append({"type": "pointerUp", "button": 0})
            else:
                actions.append({"type": "pause", "duration": int(step[1])})
        self.s("POST", "/actions", {"actions": [{"type": "pointer", "id": "finger", "parameters": {"pointerType": "touch"},
                                                 "actions": actions}]})
        if release:
            self.s("DELETE", "/actions")

    def tap(self, x, y):
        self.touch([("move", x, y, 0), ("down",), ("pause", 80), ("up",)])

    def quit(self):
        if self.session:
            try:
                self.call("DELETE", "/session/" + self.session, timeout=30)
            except Exception:
                pass
            self.session = None


class Test:
    def __init__(self, args):
        self.args = args
        self.out = args.out
        os.makedirs(self.out, exist_ok=True)
        self.figures = {}
        self.errors = []
        self.console_lines = []

    def log(self, text):
        print("browser test: " + text, flush=True)

    # ---- the page ----
    def lines(self):
        return self.driver.js("return (window.Module && Module.carwashLines) ? Module.carwashLines.map(function (l) { return l[1]; }) : [];")

    def wait_line(self, pattern, timeout, since=0, what=None):
        """Waits for a log line of the game matching pattern (among lines[since:]); returns its index."""
        regex = re.compile(pattern)
        end = time.time() + timeout
        while time.time() < end:
            lines = self.lines()
            for i in range(since, len(lines)):
                if regex.search(lines[i]):
                    return i
            self.check_console()
            time.sleep(0.2)
        self.fail_with_context("no line matching %r within %d s (%s)" % (pattern, timeout, what or "waiting"))

    def line_time(self, index):
        return self.driver.js("return Module.carwashLines[arguments[0]][0];", index)

    def check_console(self):
        for entry in self.driver.console():
            line = "%s %s" % (entry.get("level"), entry.get("message", ""))
            self.console_lines.append(line)
            if entry.get("level") == "SEVERE":
                self.errors.append(entry.get("message", ""))
        if self.errors:
            self.fail_with_context("the console has errors: " + " | ".join(self.errors[:5]))

    def fail_with_context(self, message):
        try:
            self.driver.screenshot(os.path.join(self.out, "failure.png"))
            with open(os.path.join(self.out, "game_log.txt"), "w") as f:
                f.write("\n".join(self.lines()))
        except Exception:
            pass
        raise Failure(message)

    def storage_settled(self, timeout=30):
        """Waits until the data folder's copy to IndexedDB has caught up with the game's writes."""
        end = time.time() + timeout
        while time.time() < end:
            state = self.driver.js("return Module.carwashStorage;")
            if state and state.get("failure"):
                raise Failure("storage: " + state["failure"])
            if state and state.get("ready") and not state.get("copying") and state.get("copies", 0) > 0:
                return state
            time.sleep(0.2)
        raise Failure("the data folder was never copied to IndexedDB")

    def shot(self, name):
        path = os.path.join(self.out, name)
        self.driver.screenshot(path)
        self.log("screenshot " + path)

    # ---- the steps ----
    def first_visit(self):
        self.driver.go(self.url)
        started = self.wait_line(r"^First frame drawn", 60, what="the game's first frame")
        self.wait_line(r"\[analytics\]|Sound:|policy", 5, what="the start")
        time.sleep(1.5)  # the policy window slides in
        self.shot("browser_policy.png")
        self.driver.tap(*POLICY_OK)
        self.wait_line(r"event StartLevel_1$", 90, since=started, what="level 1 after the policy's OK")
        self.log("policy accepted, level 1 started")
        # The loading bar, then the bay. The finger aims the hose by how far it moves (a tenth of
        # a degree a pixel, within the hose's reach): held down at (400, 450), the finger's place
        # is the aim, and passes of rows back and forth sweep the jet over all it can reach.
        time.sleep(4)
        first = self.wait_line(r"event StartLevel_1$", 1)
        frames = self.driver.js("return Browser.mainLoop.currentFrameNumber;")
        began = time.time()
        end = began + 420
        passes = 0
        washed = None
        while time.time() < end:
            lines = self.lines()
            washed = next((i for i in range(first, len(lines)) if re.search(r"^Level 1 washed", lines[i])), None)
            if washed is not None:
                break
            steps = [("move", 400, 450, 0), ("down",)]
            rows = list(range(350, 551, 14))
            if passes % 2:
                rows.reverse()
            for n, y in enumerate(rows):
                steps.append(("move", 200 if n % 2 == 0 else 500, y, 900))
                steps.append(("move", 200 if n % 2 == 0 else 500, y + 7, 100))
            steps.append(("up",))
            if passes == 0:
                # Half a pass, a picture with the water on, the other half.
                half = len(steps) // 2
                self.driver.touch(steps[:half], release=False)
                self.shot("browser_washing.png")
                self.driver.touch(steps[half:])
            else:
                self.driver.touch(steps)
            passes += 1
            self.check_console()
        if washed is None:
            self.fail_with_context("level 1 was not washed after %d passes of the finger" % passes)
        self.figures["washing_fps"] = round((self.driver.js("return Browser.mainLoop.currentFrameNumber;") - frames) /
                                            (time.time() - began), 1)
        self.log("level 1 washed in %d passes at %.1f frames a second: %s" %
                 (passes, self.figures["washing_fps"], self.lines()[washed]))
        time.sleep(2.5)  # fireworks, the coins, the win screen
        self.shot("browser_win_screen.png")
        self.storage_settled()

    def return_visit(self):
        before = time.time()
        self.driver.go(self.url)  # a reload: the page and the game start anew from the stored data
        # A returning player may first get the start-up advertisement (the game's stand-in): it is
        # closed once it may be.
        end = time.time() + 90
        menu = None
        ad_closes = 0
        while menu is None and time.time() < end:
            lines = self.lines()
            menu = next((i for i, l in enumerate(lines) if l.startswith("Menu ready")), None)
            if menu is None and any(l.startswith("ADS: Start Interstitial") for l in lines):
                if ad_closes == 0:
                    time.sleep(1)
                    self.shot("browser_start_ad.png")
                self.driver.tap(*AD_CLOSE)
                ad_closes += 1
                time.sleep(1)
            self.check_console()
            time.sleep(0.2)
        if menu is None:
            self.fail_with_context("the menu of a returning player never came (progress kept?)")
        # The menu comes only to a player who has won a level and accepted the policy: a new
        # player gets the policy, then the first level without the menu.
        lines = self.lines()
        load = self.driver.js("var n = performance.getEntriesByType('navigation')[0]; return n ? n.startTime : 0;")
        self.figures["load_to_menu_ms"] = round(self.line_time(menu) - load)
        scene = next((i for i, l in enumerate(lines) if l.startswith("Wash scene ready")), None)
        if scene is not None:
            self.figures["load_to_wash_scene_ms"] = round(self.line_time(scene) - load)
        self.figures["start_ad_closed"] = ad_closes > 0
        self.figures["menu_line"] = lines[menu]
        self.figures["load_to_menu_wall_s"] = round(time.time() - before, 2)
        self.log("progress kept: the menu came by itself, %d ms after the page began loading" % self.figures["load_to_menu_ms"])
        time.sleep(0.5)
        self.shot("browser_menu.png")
        # The phone's back button on the menu: the page turns it into Escape, the game's back key,
        # which quits from the menu; a page cannot close itself, so the game goes on.
        self.driver.js("history.back();")
        self.wait_line(r"^The page keeps the game running", 20, since=menu, what="the back button on the menu")
        time.sleep(0.5)
        self.driver.tap(*PLAY)
        self.wait_line(r"event StartLevel_2$", 30, since=menu, what="level 2 after Play")
        self.log("Play started level 2")
        self.figures["wasm_memory_mb"] = round(self.driver.js("return HEAP8.length;") / 1048576, 1)

    def autoplay(self, levels):
        before = time.time()
        self.driver.go(self.url + "?autoplay=%d" % levels)
        end = time.time() + self.args.autoplay_timeout
        frames_at = None
        while time.time() < end:
            ended = self.driver.js("return window.carwashRunEnded;")
            if ended is not None:
                break
            if frames_at is None and time.time() - before > 20:
                self.shot("browser_autoplay.png")
                frames_at = time.time()
            self.check_console()
            time.sleep(1)
        else:
            self.fail_with_context("the automatic run of %d levels did not end within %d s" % (levels, self.args.autoplay_timeout))
        wall = time.time() - before
        lines = self.lines()
        if ended != 0:
            self.fail_with_context("the automatic run ended with code %s" % ended)
        played = [l for l in lines if re.match(r"^autoplay: level \d+", l) or re.match(r"^Level \d+ washed", l)]
        self.log("automatic run of %d levels: %.1f s; %s" % (levels, wall, played[-1] if played else "?"))
        with open(os.path.join(self.out, "autoplay_log.txt"), "w") as f:
            f.write("\n".join(lines))
        self.figures["autoplay_levels"] = levels
        self.figures["autoplay_wall_s"] = round(wall, 1)

    def run(self):
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=self.args.build))
        threading.Thread(target=server.serve_forever, daemon=True).start()
        self.url = "http://127.0.0.1:%d/index.html" % server.server_address[1]
        port = free_port()
        driver_log = open(os.path.join(self.out, "chromedriver.log"), "w")
        chromedriver = subprocess.Popen([shutil.which("chromedriver") or "/usr/bin/chromedriver", "--port=%d" % port],
                                        stdout=driver_log, stderr=subprocess.STDOUT)
        profile = tempfile.mkdtemp(prefix="carwash-chromium-")
        self.driver = Driver(port)
        try:
            for _ in range(100):
                try:
                    if self.driver.call("GET", "/status", timeout=5).get("ready"):
                        break
                except Exception:
                    pass
                time.sleep(0.1)
            self.driver.start(profile)
            self.first_visit()
            self.return_visit()
            if self.args.autoplay:
                self.autoplay(self.args.autoplay)
            self.check_console()
        finally:
            with open(os.path.join(self.out, "console.txt"), "w") as f:
                f.write("\n".join(self.console_lines))
            with open(os.path.join(self.out, "figures.json"), "w") as f:
                json.dump(self.figures, f, indent=2)
            self.driver.quit()
            chromedriver.terminate()
            chromedriver.wait(10)
            server.shutdown()
            shutil.rmtree(profile, ignore_errors=True)
        self.log("figures: " + json.dumps(self.figures))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("out")
    parser.add_argument("--autoplay", type=int, default=0, help="then play N levels with ?autoplay=N")
    parser.add_argument("--autoplay-timeout", type=int, default=900)
    args = parser.parse_args()
    try:
        Test(args).run()
    except Failure as e:
        print("browser test FAILED: %s" % e, file=sys.stderr)
        return 1
    print("browser test passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
