#!/usr/bin/env python3
"""The browser build's site (BUILD_WEB_DIR/site/), served as a static host
would serve it (host.py), played in headless Chromium as a player would:
the title screen, a game of a few seconds (with a screenshot of the play
screen left in BUILD_WEB_DIR/test/), a setting changed and found again
after a reload, a marathon game played to its end and a name entered in the
high-score table, which is in the browser's storage at once and after
another reload, with what the live region said on the way; then the visits
of visitor.py (phones with touch in both orientations, a hidden page, a
page left and come back to, a pad, the wheel, a throttled and an offline
load) and of access.py (the keyboard, a screen reader's view, the rules
said, quitting); then Lighthouse (lighthouse.py) and Firefox ESR
(firefox.js), with the npm tools in BUILD_WEB_DIR/tools/. Any uncaught
error, console error or failed load on a page fails the test.

usage: web_test.py BUILD_WEB_DIR [MEDIA_DIR]"""

import base64
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(HERE, "stored.js")) as f:
    STORED = f.read()

# No __pycache__ beside the sources.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import access  # noqa: E402
import firefox  # noqa: E402
import host  # noqa: E402
import lighthouse  # noqa: E402
import png  # noqa: E402
import visitor  # noqa: E402

# DOM key codes and names of the keys the test presses.
KEYS = {
    "Tab": 9, "Enter": 13, "Escape": 27, "Space": 32, "PageDown": 34, "ArrowLeft": 37,
    "ArrowUp": 38, "ArrowRight": 39, "ArrowDown": 40,
}

# Screen furniture and where the game draws it (media/graphics.cpp).
TITLE_ART = ("klob.png", 83, 32)
PLAY_ART = [("playzone.png", 112, 32), ("score.png", 224, 32), ("time.png", 32, 32),
            ("next.png", 232, 80), ("rulespark.png", 32, 72), ("rulespark.png", 32, 144)]
# The end of a marathon game: "game over", or "you lose" when it was short.
GAME_OVER_ART = [("gameover.png", 80, 48), ("youlose.png", 80, 48)]
TIMER_PANEL = (32, 32, 72, 32)

# The "Sound Effects = ..." line of the Graphics/Sound menu, right of the
# cursor: menu at (56, 64), 16 pixels a line, the fifth line.
SOUND_LINE = (56, 128, 208, 16)

SHOWN = 0.75        # share of an image's opaque pixels that shows where it is drawn


class Failure(Exception):
    pass


class Session:
    def __init__(self, page, media, shots):
        self.page = page
        self.media = media
        self.shots = shots
        self.checked = 0
        self.refs = {}
        # Failed loads a check brings about on purpose: parts of their URLs.
        self.blocked = []

    # ------------------------------------------------------------ page

    def events(self):
        """The page's events so far (none for the checks made outside a
        page of this session's, as Lighthouse's and Firefox's)."""
        return self.page.events if self.page else []

    def console_lines(self):
        lines = []
        for e in self.events():
            if e["method"] == "Runtime.consoleAPICalled":
                lines.append(" ".join(str(a.get("value", a.get("description", "")))
                                      for a in e["params"]["args"]))
        return lines

    def warnings(self):
        found = []
        for e in self.events():
            m, p = e["method"], e["params"]
            if m == "Runtime.consoleAPICalled" and p["type"] == "warning":
                found.append(" ".join(str(a.get("value", "")) for a in p["args"]))
            elif m == "Log.entryAdded" and p["entry"]["level"] == "warning":
                found.append(p["entry"]["text"])
        return found

    def errors(self):
        found = []
        for e in self.events():
            m, p = e["method"], e["params"]
            if m == "Runtime.exceptionThrown":
                d = p["exceptionDetails"]
                found.append("uncaught: " + d.get("exception", {}).get("description", d.get("text", "")))
            elif m == "Runtime.consoleAPICalled" and p["type"] in ("error", "assert"):
                found.append("console.error: " + " ".join(str(a.get("value", a.get("description", "")))
                                                          for a in p["args"]))
            elif m == "Log.entryAdded" and p["entry"]["level"] == "error":
                url = p["entry"].get("url", "")
                if p["entry"]["source"] == "network" and any(b in url for b in self.blocked):
                    continue
                found.append(f"{p['entry']['source']}: {p['entry']['text']} {url}")
        return found

    def said(self):
        """What the live region has said since the page was opened (the
        visit listens with access.LISTEN)."""
        return self.page.evaluate("window.klobSaid || []")

    def started(self, since, timeout=60):
        """Waits for the game's "Starting Loop" after event number since."""
        def is_start(e):
            return (e["method"] == "Runtime.consoleAPICalled" and
                    any(a.get("value") == "Starting Loop" for a in e["params"]["args"]) and
                    self.page.events.index(e) >= since)
        self.page.wait_for(is_start, timeout, "the game to start")
        self.page.pump(0.5)

    def load(self, url, timeout=60):
        since = len(self.page.events)
        self.page.send("Page.navigate", url=url)
        self.started(since, timeout)

    def reload(self):
        since = len(self.page.events)
        self.page.send("Page.reload")
        self.started(since)

    def key(self, name, hold=0.05, after=0.08, shift=False):
        code = KEYS.get(name) or ord(name.upper())
        text = {"Enter": "\r", "Space": " "}.get(name, name if len(name) == 1 else "")
        key = " " if name == "Space" else name
        dom_code = "Key" + name.upper() if len(name) == 1 else name
        modifiers = 8 if shift else 0
        self.page.send("Input.dispatchKeyEvent", type="rawKeyDown", key=key, code=dom_code,
                       windowsVirtualKeyCode=code, nativeVirtualKeyCode=code, modifiers=modifiers)
        if text:
            self.page.send("Input.dispatchKeyEvent", type="char", key=key, code=dom_code, text=text,
                           modifiers=modifiers)
        self.page.pump(hold)
        self.page.send("Input.dispatchKeyEvent", type="keyUp", key=key, code=dom_code,
                       windowsVirtualKeyCode=code, nativeVirtualKeyCode=code, modifiers=modifiers)
        self.page.pump(after)

    def keys(self, *names):
        for name in names:
            self.key(name)

    def canvas(self):
        url = self.page.evaluate("document.getElementById('canvas').toDataURL('image/png')")
        return png.decode(base64.b64decode(url.split(",", 1)[1]))

    def screenshot(self, name):
        shot = self.page.send("Page.captureScreenshot", format="png")
        path = os.path.join(self.shots, name)
        with open(path, "wb") as f:
            f.write(base64.b64decode(shot["data"]))
        return path

    def stored_config(self):
        """klob-config as the browser's IndexedDB holds it now."""
        return self.page.evaluate(STORED)

    def config(self):
        return self.page.evaluate("FS.readFile('/klob/klob-config', {encoding: 'utf8'})")

    # ---------------------------------------------------------- pictures

    def shown(self, image, name, x0, y0):
        """Share of the opaque pixels of media/name found at (x0, y0)."""
        if name not in self.refs:
            self.refs[name] = png.read(os.path.join(self.media, name))
        ref = self.refs[name]
        opaque = same = 0
        for y in range(ref.height):
            for x in range(ref.width):
                r = ref.at(x, y)
                if r[3] != 255:
                    continue
                opaque += 1
                c = image.at(x0 + x, y0 + y)
                if all(abs(c[i] - r[i]) <= 8 for i in range(3)):
                    same += 1
        return same / opaque

    def check(self, ok, what):
        if not ok:
            raise Failure(what)
        self.checked += 1
        print("ok -", what)


def ink(image, box):
    """The bright (text) pixels of a box, as a set of coordinates."""
    x0, y0, w, h = box
    return {(x, y) for y in range(y0, y0 + h) for x in range(x0, x0 + w)
            if sum(image.at(x, y)[:3]) > 3 * 150}


def region(image, box):
    x0, y0, w, h = box
    return [image.at(x, y) for y in range(y0, y0 + h) for x in range(x0, x0 + w)]


def open_sound_line(s):
    """From the title screen to the Sound Effects line of Graphics/Sound
    (Time Limit, disabled in marathon mode, is skipped)."""
    s.keys("ArrowDown", "ArrowDown", "ArrowDown", "ArrowDown", "Enter")
    s.keys("ArrowDown", "ArrowDown", "ArrowDown", "ArrowDown")
    s.page.pump(0.3)
    return ink(s.canvas(), SOUND_LINE)


def said_in_order(said, expected):
    """Whether the live region said each of expected (parts of its lines),
    in that order."""
    at = 0
    for part in expected:
        while at < len(said) and part not in said[at]:
            at += 1
        if at == len(said):
            return False
        at += 1
    return True


def play(s, url):
    s.page.send("Page.addScriptToEvaluateOnNewDocument", source=access.LISTEN)
    s.load(url)
    s.check(s.page.evaluate("Module.klobAudioState()") == "none",
            "no sound is started before the first key")
    title = s.canvas()
    s.check(s.shown(title, *TITLE_ART) > SHOWN, "the title screen shows the generated title picture")

    s.key("Enter")
    for name in ["ArrowLeft", "ArrowLeft", "ArrowUp", "Space", "ArrowRight", "ArrowDown"]:
        s.key(name, hold=0.3, after=0.4)
    s.check(s.page.evaluate("Module.klobAudioState()") == "running",
            "sound runs after the first key")
    first = s.canvas()
    s.page.pump(1.0)
    second = s.canvas()
    path = s.screenshot("play.png")
    for name, x, y in PLAY_ART:
        share = s.shown(second, name, x, y)
        s.check(share > SHOWN, f"the play screen shows {name} at ({x},{y}) ({share:.0%} of it)")
    s.check(s.shown(second, *TITLE_ART) < 0.5, "the title picture is gone during play")
    s.check(region(first, TIMER_PANEL) != region(second, TIMER_PANEL),
            f"the game clock runs (screenshot {path})")

    # Sound effects off, back to the title screen, and the page reloaded: the
    # page going away is the window closing, which writes the settings.
    # Esc pauses; "End Current Game" gives back the title menu of no game.
    s.keys("Escape", "ArrowDown", "Enter")
    said = s.said()
    s.check(said_in_order(said, ["Loading KLOB", "KLOB is ready", "Marathon game started.",
                                 "Paused", "Game ended"]),
            f"the live region says the loading, the title, the start, the pause and the end ({said})")
    on = open_sound_line(s)
    s.key("Enter")
    s.page.pump(0.3)
    off = ink(s.canvas(), SOUND_LINE)
    s.check(len(on ^ off) > 20, "Sound Effects changes on the menu")
    s.key("Escape")
    s.reload()
    s.check("soundfx = 0" in s.config(), "klob-config read after the reload has soundfx = 0")
    again = open_sound_line(s)
    s.check(len(again ^ off) <= 3 < len(again ^ on),
            "after the reload the menu shows Sound Effects as it was changed")
    s.key("Escape")

    # A marathon game to its end: every piece pressed straight down. The
    # title menu's cursor is still on Graphics/Sound, two below the start.
    s.keys("ArrowDown", "ArrowDown", "Enter")
    end = time.monotonic() + 120
    while True:
        s.key("ArrowDown", hold=0.6, after=0.05)
        image = s.canvas()
        if any(s.shown(image, *art) > SHOWN for art in GAME_OVER_ART):
            break
        if time.monotonic() > end:
            raise Failure("the marathon game did not end within two minutes")
    s.check(True, "a marathon game plays to its end")
    s.page.pump(0.5)
    s.key("Enter")
    s.keys("w", "e", "b", "Enter")
    end = time.monotonic() + 10
    stored = None
    while time.monotonic() < end:
        stored = s.stored_config() or ""
        if ": web" in stored:
            break
        s.page.pump(0.2)
    s.check(": web" in stored,
            "the name entered in the high-score table is in the browser's storage at once")
    score = s.page.evaluate("Module._klob_score()")
    said = s.said()
    s.check(said_in_order(said, ["Marathon game started.", f"Game over. Score: {score}.",
                                 f"New high score: {score}.", "Your name is in the high-score table."]),
            f"the live region says the game over with the score and the new high score ({said})")
    s.reload()
    s.check(": web" in s.config() and "soundfx = 0" in s.config(),
            "the high score and the setting are there after another reload")


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    build = os.path.abspath(sys.argv[1])
    root = os.path.join(build, "site")
    media = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else \
        os.path.join(os.path.dirname(build), "build", "media")
    for needed in ("index.html", "klob.js", "klob.wasm", "klob.data"):
        if not os.path.exists(os.path.join(root, needed)):
            print(f"web test: {needed} is missing in {root}: run make web")
            return 1
    shots = os.path.join(build, "test")
    os.makedirs(shots, exist_ok=True)
    tools = os.path.join(build, "tools", "node_modules")

    server = host.serve(root)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    sessions = []
    failed = None
    results = {}

    class Visit(visitor.Visit):
        def __init__(self, width=1200, height=800):
            super().__init__(Session, media, shots, width, height)
            sessions.append(self.s)

    def visit(run, *args):
        v = Visit()
        try:
            run(v.s, *args)
        finally:
            v.close()

    outside = Session(None, media, shots)
    sessions.append(outside)

    try:
        runs = [
            ("desktop", lambda: visit(play, url)),
            ("keyboard", lambda: visit(access.keyboard, url)),
            ("quit", lambda: visit(access.quit, url)),
            ("rules", lambda: visit(access.rules, url)),
            ("portrait", lambda: visit(visitor.touch_play, url, visitor.PORTRAIT, "portrait")),
            ("landscape", lambda: visit(visitor.touch_play, url, visitor.LANDSCAPE, "landscape")),
            ("sizes", lambda: visit(visitor.sizes, url)),
            ("wheel", lambda: visit(visitor.wheel, url)),
            ("hidden", lambda: visit(visitor.hidden, url)),
            ("back", lambda: visit(visitor.back_forward, url)),
            ("pad", lambda: visit(visitor.pad, url)),
            ("nomusic", lambda: visit(visitor.no_music, url)),
            ("update", lambda: visitor.update(Visit, root)),
            ("offline", lambda: visitor.offline(Visit, url)),
            ("throttled", lambda: visitor.throttled(Visit, url, results)),
            ("lighthouse", lambda: lighthouse.judge(outside, tools, url)),
            ("firefox", lambda: firefox.play(outside, tools, url)),
        ]
        # KLOB_WEB_ONLY=portrait,pad runs only those.
        only = [n for n in os.environ.get("KLOB_WEB_ONLY", "").split(",") if n]
        for name, run in runs:
            if not only or name in only:
                started = time.monotonic()
                run()
                print(f"({name}: {time.monotonic() - started:.1f} s)")
    except (Failure, TimeoutError, RuntimeError, ConnectionError, subprocess.SubprocessError,
            OSError) as e:
        failed = str(e)
    finally:
        server.shutdown()

    errors = [e for s in sessions for e in s.errors()]
    for s in sessions:
        for warning in s.warnings():
            print("page warning:", warning)
    s = sessions[-1]
    if not failed and not errors:
        s.check(True, "no uncaught error on the pages' consoles")
    if failed or errors:
        if failed:
            print("FAIL -", failed)
        for e in errors:
            print("FAIL - page error:", e)
        print("last console lines:")
        for line in s.console_lines()[-30:]:
            print("   ", line)
    passed = sum(x.checked for x in sessions)
    print(f"web: {passed} passed, {1 if (failed or errors) else 0} failed")
    return 1 if (failed or errors) else 0


if __name__ == "__main__":
    sys.exit(main())
