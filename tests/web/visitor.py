"""The browser build as the visitors of a link meet it: a phone held either
way with touch only, a page hidden during play, a page left and come back
to, a slow link, a second visit offline, a pad connected after the page has
loaded, and a mouse wheel over the game. Each check runs in a Chromium of its own (its own profile, so its
own storage and service worker), driven through DevTools emulation."""

import base64
import os
import re
import shutil
import tempfile
import time

import cdp
import host
import png

# The phones: CSS pixels and device pixels per CSS pixel.
PORTRAIT = (412, 915)
LANDSCAPE = (915, 412)
RATIO = 2.625

CONTROLS = ["Left", "Right", "Down", "Rotate clockwise", "Rotate counter-clockwise",
            "Select", "Pause"]

TITLE, PLAY = 0, 1

# The well: cells of 8 pixels, 10 across and 20 down from (120, 40).
WELL_X, WELL_Y, CELL = 120, 40, 8

# Layout shifts since the page was opened, kept as they come.
SHIFTS = """(function () {
  window.klobShifts = [];
  new PerformanceObserver(function (list) {
    list.getEntries().forEach(function (e) {
      if (!e.hadRecentInput)
        klobShifts.push(e.value);
    });
  }).observe({type: 'layout-shift', buffered: true});
})();"""

THROTTLED = {"offline": False, "latency": 150, "downloadThroughput": 1.6e6 / 8,
             "uploadThroughput": 0.75e6 / 8}
TITLE_GOAL = 6.0     # seconds to the first title frame on the throttled link


def no_shift(s, what):
    """The page's layout has not shifted since it was opened (SHIFTS)."""
    shifts = s.page.evaluate("klobShifts")
    s.check(sum(shifts) == 0, f"{what}the page's layout did not shift as it loaded ({shifts})")


class Visit:
    """One Chromium with one page, a check list and the page's console."""

    def __init__(self, session_class, media, shots, width=1200, height=800):
        self.browser = cdp.Chromium(width, height)
        self.page = self.browser.page()
        for domain in ("Runtime", "Log", "Page", "Network"):
            self.page.send(domain + ".enable")
        self.s = session_class(self.page, media, shots)

    def close(self):
        self.browser.close()


# ------------------------------------------------------------ page helpers

def screen(s):
    return s.page.evaluate("Module._klob_screen()")


def wait_screen(s, want, what, timeout=5):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if screen(s) == want:
            return True
        s.page.pump(0.05)
    return False


def rect(s, selector):
    return s.page.evaluate(f"""(function () {{
        var e = document.querySelector({selector!r});
        if (!e) return null;
        var r = e.getBoundingClientRect();
        return {{x: r.left, y: r.top, w: r.width, h: r.height,
                 shown: getComputedStyle(e).display !== 'none' && r.width > 0}};
      }})()""")


def control(s, label):
    return f'button[aria-label="{label}"]'


def centre(r):
    return r["x"] + r["w"] / 2, r["y"] + r["h"] / 2


def touch(s, kind, points):
    s.page.send("Input.dispatchTouchEvent", type=kind,
                touchPoints=[{"x": x, "y": y, "id": i, "radiusX": 6, "radiusY": 6, "force": 1}
                             for i, (x, y) in points.items()])


def hold(s, label, seconds, after):
    """One finger on a button for a while."""
    x, y = centre(rect(s, control(s, label)))
    touch(s, "touchStart", {1: (x, y)})
    s.page.pump(seconds)
    touch(s, "touchEnd", {})
    s.page.pump(after)


def tap(s, label):
    hold(s, label, 0.08, 0.15)


def phone(s, size):
    width, height = size
    s.page.send("Emulation.setDeviceMetricsOverride", width=width, height=height,
                deviceScaleFactor=RATIO, mobile=True,
                screenOrientation={"type": "portraitPrimary" if height > width else "landscapePrimary",
                                   "angle": 0 if height > width else 90})
    s.page.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)


def piece_cells(image):
    """The well cells that are wholly a block in the top 12 rows of the well,
    as (column, row): the falling piece near the start of a game (the ball
    never covers a whole cell)."""
    cells = set()
    for row in range(12):
        for col in range(10):
            x0, y0 = WELL_X + col * CELL, WELL_Y + row * CELL
            lit = 0
            for y in range(y0 + 1, y0 + CELL - 1):
                for x in range(x0 + 1, x0 + CELL - 1):
                    r, g, b, _ = image.at(x, y)
                    if max(r, g, b) > 90:
                        lit += 1
            if lit >= 30:
                cells.add((col, row))
    # The piece is the largest group of touching cells.
    best = set()
    while cells:
        group, todo = set(), [cells.pop()]
        while todo:
            c, r = todo.pop()
            group.add((c, r))
            for n in ((c - 1, r), (c + 1, r), (c, r - 1), (c, r + 1)):
                if n in cells:
                    cells.remove(n)
                    todo.append(n)
        if len(group) > len(best):
            best = group
    return best


def grab(s):
    """The canvas as PNG bytes."""
    url = s.page.evaluate("document.getElementById('canvas').toDataURL('image/png')")
    return base64.b64decode(url.split(",", 1)[1])


def piece(s):
    """The falling piece's cells and the canvas they were read from; the
    ball's dark rim over a block can hide it for a frame or two."""
    for _ in range(8):
        data = grab(s)
        cells = piece_cells(png.decode(data))
        if len(cells) == 4:
            break
        s.page.pump(0.03)
    return cells, data


def shape(cells):
    if not cells:
        return frozenset()
    c0 = min(c for c, _ in cells)
    r0 = min(r for _, r in cells)
    return frozenset((c - c0, r - r0) for c, r in cells)


# ------------------------------------------------------------------ checks

# Settings that let the ball fly through the falling piece, so that only
# the player moves it: put in the page's storage before each start as the
# file a closing page leaves (web/pre.js takes it over the stored one).
PIECE_IGNORES_BALL = "".join(f"{key} = {int(key == 'balltetradnone')}\n" for key in (
    "balltetradnone", "tetradkillsball", "tetradbouncesball", "balljoinstetrad", "ballbreakstetrad",
    "ballkillstetrad", "balldropstetrad", "ballmovestetrad", "ballrotatestetrad"))


def settings(s, url, text):
    s.page.send("Page.addScriptToEvaluateOnNewDocument",
                source="localStorage.setItem('klob-config-at-close', JSON.stringify("
                       f"{{time: Date.now() + 1e9, text: {text!r}}}));")
    s.load(url)
    s.check(all(line in s.config() for line in text.splitlines()),
            "the settings of the check are the game's")


def touch_play(s, url, size, name):
    """A phone with touch only: everything in view, a game started, a piece
    moved and rotated (also with the d-pad held), paused and resumed."""
    phone(s, size)
    s.page.send("Page.addScriptToEvaluateOnNewDocument", source=SHIFTS)
    settings(s, url, PIECE_IGNORES_BALL)
    s.page.pump(0.5)
    no_shift(s, f"{name}: ")
    width, height = size
    view = s.page.evaluate("({w: innerWidth, h: innerHeight})")
    s.check(view["w"] == width and view["h"] == height, f"{name}: the page is {width}x{height} CSS pixels")
    c = rect(s, "#canvas")
    inside = c["x"] >= 0 and c["y"] >= 0 and c["x"] + c["w"] <= width and c["y"] + c["h"] <= height
    device = round(c["w"] * RATIO / 320, 3)
    s.check(inside, f"{name}: the whole game is in view ({c['w']:.0f}x{c['h']:.0f} CSS pixels at "
                    f"({c['x']:.0f},{c['y']:.0f}), {device} device pixels a game pixel)")
    s.check(abs(device - round(device)) < 0.01 and round(device) >= 2,
            f"{name}: every game pixel is {round(device)}x{round(device)} device pixels")
    for label in CONTROLS:
        r = rect(s, control(s, label))
        ok = r and r["shown"] and r["x"] >= 0 and r["y"] >= 0 and \
            r["x"] + r["w"] <= width and r["y"] + r["h"] <= height and min(r["w"], r["h"]) >= 48
        overlap = r and not (r["x"] >= c["x"] + c["w"] or r["x"] + r["w"] <= c["x"] or
                             r["y"] >= c["y"] + c["h"] or r["y"] + r["h"] <= c["y"])
        s.check(ok and not overlap, f"{name}: the {label} button is in view, beside the game, "
                                    f"{r['w']:.0f}x{r['h']:.0f}" if r else f"{name}: {label} is there")
    s.check(s.page.evaluate("document.scrollingElement.scrollWidth <= innerWidth"),
            f"{name}: nothing sticks out sideways")
    path = s.screenshot(f"{name}-title.png")
    s.check(screen(s) == TITLE, f"{name}: the title screen (screenshot {path})")

    # Select on the title menu's first line starts a game.
    tap(s, "Select")
    s.check(wait_screen(s, PLAY, "play"), f"{name}: Select starts a game")
    s.page.pump(0.3)

    # A piece that turns into another shape, in the top rows of the well.
    cells = set()
    for attempt in range(6):
        cells, _ = piece(s)
        square = len({c for c, _ in cells}) == 2 and len({r for _, r in cells}) == 2
        if len(cells) == 4 and not square:
            break
        # The square turns into itself: against a wall (each in turn) and
        # down it goes, for the next piece.
        hold(s, "Left" if attempt % 2 else "Right", 0.5, 0.2)
        hold(s, "Down", 1.5, 0.2)
    s.check(len(cells) == 4 and not square, f"{name}: a falling piece is found on the screen ({sorted(cells)})")

    # (The ball flies through the piece: see PIECE_IGNORES_BALL.)
    def tried(what, act, moved, done=lambda: None, first=lambda: None):
        first()
        before, start = piece(s)
        act()
        after, end = piece(s)
        done()
        if not (len(before) == 4 and len(after) == 4 and moved(before, after)):
            for data, when in ((start, "before"), (end, "after")):
                path = os.path.join(s.shots, f"{name}-failed-{when}.png")
                with open(path, "wb") as f:
                    f.write(data)
                print(f"{name}: the canvas {when}: {path}")
        s.check(len(before) == 4 and len(after) == 4 and moved(before, after),
                f"{name}: {what} ({sorted(before)} to {sorted(after)})")

    def left_column(cells):
        return min(c for c, _ in cells)

    tried("Left moves the piece one column left", lambda: tap(s, "Left"),
          lambda a, b: left_column(b) == left_column(a) - 1 and shape(b) == shape(a))
    tried("Rotate clockwise turns the piece", lambda: tap(s, "Rotate clockwise"),
          lambda a, b: shape(b) != shape(a))

    # The d-pad held down with one finger (past the repeat's delay), a
    # rotate tapped with another: the piece goes on moving and turns.
    right = centre(rect(s, control(s, "Right")))
    ccw = centre(rect(s, control(s, "Rotate counter-clockwise")))

    def hold_and_turn():
        touch(s, "touchStart", {1: right})
        s.page.pump(0.22)
        touch(s, "touchStart", {1: right, 2: ccw})
        s.page.pump(0.06)
        touch(s, "touchEnd", {2: ccw})
        s.page.pump(0.1)

    def release():
        touch(s, "touchEnd", {1: right})
        s.page.pump(0.2)

    tried("Right held and Rotate counter-clockwise tapped both count",
          hold_and_turn, lambda a, b: shape(b) != shape(a) and left_column(b) > left_column(a) + 1,
          release, lambda: hold(s, "Left", 0.5, 0.1))
    both, _ = piece(s)
    print(f"{name}: play screenshot {s.screenshot(name + '-play.png')}")

    tap(s, "Pause")
    s.check(wait_screen(s, TITLE, "title"), f"{name}: Pause goes back to the title screen")
    print(f"{name}: paused screenshot {s.screenshot(name + '-paused.png')}")
    tap(s, "Select")
    s.check(wait_screen(s, PLAY, "play"), f"{name}: Select on the paused title resumes the game")
    s.page.pump(0.15)
    resumed, _ = piece(s)
    s.check(shape(resumed) == shape(both), f"{name}: the same piece is back after the pause")
    tap(s, "Pause")
    wait_screen(s, TITLE, "title")


# Screens the page is turned to in one visit, one after the other, with the
# device pixels each game pixel should get: a whole number where two or
# more fit, else the largest size that fits.
SCREENS = [
    ((412, 915, 2.625), 3),       # a phone held upright
    ((915, 412, 2.625), 4),       # turned sideways
    ((360, 740, 3.0), 3),
    ((740, 360, 3.0), 3),
    ((1280, 800, 1.0), 2),        # desktop windows, no touch
    ((480, 320, 1.0), None),      # too small for two: fractional, all of it in view
]


def sizes(s, url):
    phone(s, PORTRAIT)
    s.load(url)
    touched = True
    for (width, height, ratio), factor in SCREENS:
        touching = ratio > 1.5
        s.page.send("Emulation.setTouchEmulationEnabled", enabled=touching, maxTouchPoints=5 if touching else 1)
        s.page.send("Emulation.setDeviceMetricsOverride", width=width, height=height,
                    deviceScaleFactor=ratio, mobile=touching)
        if touching != touched:
            # Another device: the page looks for touch when it loads.
            s.reload()
            touched = touching
        s.page.pump(0.3)
        c = rect(s, "#canvas")
        device = c["w"] * ratio / 320
        inside = c["x"] >= 0 and c["y"] >= 0 and c["x"] + c["w"] <= width + 0.5 and \
            c["y"] + c["h"] <= height + 0.5
        if factor:
            right = abs(device - factor) < 0.01
        else:
            # Beside the page's own buttons, but most of the screen.
            right = device < 2 and (c["w"] >= width * 0.6 or c["h"] >= height * 0.6)
        s.check(inside and right, f"{width}x{height} at {ratio}: the game at ({c['x']:.0f},{c['y']:.0f}), "
                                  f"{device:.2f} device pixels a game pixel")
        shown = [label for label in CONTROLS if rect(s, control(s, label))["shown"]]
        s.check(shown == (CONTROLS if touching else []),
                f"{width}x{height}: the touch controls shown: {', '.join(shown) or 'none'}")


def wheel(s, url):
    """The wheel over the game: no setting changes and the page stays put
    (the help below the game makes it taller than a phone's screen)."""
    phone(s, PORTRAIT)
    s.load(url)
    s.page.pump(0.3)
    s.page.evaluate("document.getElementById('help').open = true")
    s.page.pump(0.2)
    tall = s.page.evaluate("document.scrollingElement.scrollHeight > innerHeight")
    before = s.canvas()
    x, y = centre(rect(s, "#canvas"))
    for _ in range(6):
        s.page.send("Input.dispatchMouseEvent", type="mouseWheel", x=x, y=y, deltaX=0, deltaY=120)
        s.page.pump(0.1)
    for button in ("right", "middle"):
        s.page.send("Input.dispatchMouseEvent", type="mousePressed", x=x, y=y, button=button, clickCount=1)
        s.page.send("Input.dispatchMouseEvent", type="mouseReleased", x=x, y=y, button=button, clickCount=1)
        s.page.pump(0.15)
    s.page.pump(0.3)
    after = s.canvas()
    scrolled = s.page.evaluate("scrollY")
    s.check(tall and scrolled == 0, f"wheel: the page does not scroll (page taller than the screen: {tall})")
    s.check(screen(s) == TITLE and same_menu(before, after),
            "wheel, right and middle button: the title menu is as it was")

    # A finger that swipes over a button or the game, or taps a button
    # twice, neither scrolls nor zooms the page.
    for target in (control(s, "Down"), control(s, "Select"), "#canvas"):
        x, y = centre(rect(s, target))
        touch(s, "touchStart", {1: (x, y)})
        for step in range(1, 6):
            touch(s, "touchMove", {1: (x, y - 60 * step)})
            s.page.pump(0.02)
        touch(s, "touchEnd", {})
        s.page.pump(0.1)
    for _ in range(2):
        tap(s, "Rotate clockwise")
    s.page.pump(0.4)
    scroll = s.page.evaluate("[scrollY, visualViewport.scale]")
    s.check(scroll == [0, 1], f"swipes and a double tap on the controls move nothing (scroll, zoom: {scroll})")

    # How to play, below the game: its link opens it and goes there.
    s.page.evaluate("document.getElementById('help').open = false")
    x, y = centre(rect(s, "#more"))
    touch(s, "touchStart", {1: (x, y)})
    touch(s, "touchEnd", {})
    s.page.pump(0.5)
    top = s.page.evaluate("document.getElementById('help').getBoundingClientRect().top")
    s.check(s.page.evaluate("document.getElementById('help').open") and 0 <= top < PORTRAIT[1] / 2,
            f"How to play opens from its link under the controls (screenshot {s.screenshot('portrait-help.png')})")


def menu_area(image):
    """The bright pixels (text and cursor) of the title menu and the
    cursor's column left of it, as a set; the background behind scrolls."""
    return {(x, y) for y in range(78, 212) for x in range(62, 252)
            if sum(image.at(x, y)[:3]) > 3 * 150}


def same_menu(a, b):
    return len(menu_area(a) ^ menu_area(b)) <= 6


def hidden(s, url):
    """A page hidden during play pauses it as ESC does, and the game's
    clock stands still until it is shown."""
    s.load(url)
    s.key("Enter")
    s.check(wait_screen(s, PLAY, "play"), "hidden: a game runs")
    s.page.pump(1.0)
    ticks = s.page.evaluate("Module.klobTicks()")
    s.page.evaluate("""(function () {
        window.audioStates = [];
        SDL.audioContext.addEventListener('statechange', function () {
          audioStates.push(SDL.audioContext.state);
        });
      })()""")
    s.page.send("Page.setWebLifecycleState", state="frozen")
    time.sleep(2.0)
    s.page.send("Page.setWebLifecycleState", state="active")
    # Headless, the page is shown again when it gets the focus.
    s.page.send("Emulation.setFocusEmulationEnabled", enabled=True)
    s.page.pump(0.5)
    state = s.page.evaluate("document.visibilityState")
    later = s.page.evaluate("Module.klobTicks()")
    s.check(screen(s) == TITLE, f"hidden: the game is paused on the title screen after the page was hidden "
                                f"(page now {state})")
    s.check(later - ticks < 1500, f"hidden: the game's clock ran {later - ticks} ms over 2.5 s, "
                                  "2 s of them hidden")
    states = s.page.evaluate("audioStates")
    s.check(states == ["suspended", "running"],
            f"hidden: the sound is suspended while hidden and runs again after ({states})")
    s.key("Escape")
    s.check(wait_screen(s, PLAY, "play"), "hidden: ESC resumes the game")


def back_forward(s, url):
    """Away to another page and back: the browser keeps the page (its
    back/forward cache takes no page with an unload listener), and the
    game comes back paused, as a hidden page does."""
    s.load(url)
    s.key("Enter")
    s.check(wait_screen(s, PLAY, "play"), "back and forward: a game runs")
    s.page.evaluate("window.klobKept = true")
    # The other page is a plain file of the site; its icon is not there.
    s.blocked = ["favicon.ico"]
    s.page.send("Page.navigate", url=url.replace("index.html", "version.txt"))
    s.page.pump(1.0)
    history = s.page.send("Page.getNavigationHistory")
    s.page.send("Page.navigateToHistoryEntry", entryId=history["entries"][history["currentIndex"] - 1]["id"])
    s.page.pump(1.0)
    kept = s.page.evaluate("window.klobKept === true")
    s.check(kept and screen(s) == TITLE, "back and forward: the page is the one left, its game paused "
                                         f"(kept: {kept}, screen {screen(s)})")
    s.key("Escape")
    s.check(wait_screen(s, PLAY, "play"), "back and forward: Esc resumes the game")


def title_time(s, url, conditions, what):
    """Seconds from navigation to the first title frame, and the bytes
    loaded before it, on a first visit over the given link."""
    s.page.send("Network.emulateNetworkConditions", **conditions)
    s.load(url, timeout=120)
    no_shift(s, f"{what}: ")
    title = None
    end = time.monotonic() + 60
    while time.monotonic() < end and not title:
        title = s.page.evaluate("window.klobTitleAt || null")
        s.page.pump(0.05)
    loaded = s.page.evaluate("""(function () {
        var n = {all: performance.getEntriesByType('navigation')[0].transferSize, music: 0};
        performance.getEntriesByType('resource').forEach(function (e) {
          if (e.responseEnd > window.klobTitleAt) return;
          n.all += e.transferSize;
          if (/\\.ogg/.test(e.name)) n.music += e.transferSize;
        });
        return n;
      })()""")
    seconds = (title or 0) / 1000
    print(f"{what} load: first title frame after {seconds:.2f} s; {loaded['all'] / 1e6:.3f} MB loaded by then, "
          f"{loaded['music'] / 1e6:.3f} MB of it music")
    return seconds


FAST = {"offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1}


def throttled(visit_class, url, results):
    """First visits, as the network is: the page's own server, then a
    1.6 Mbit/s link with 150 ms round trips."""
    v = visit_class()
    s = v.s
    try:
        # Every visit a first one: nothing from the browser's cache or the
        # service worker.
        s.page.send("Network.setCacheDisabled", cacheDisabled=True)
        s.page.send("Network.setBypassServiceWorker", bypass=True)
        s.page.send("Page.addScriptToEvaluateOnNewDocument", source=SHIFTS)
        results["fast"] = title_time(s, url, FAST, "fast")
        seconds = results["throttled"] = title_time(s, url, THROTTLED, "throttled")
        s.check(0 < seconds <= TITLE_GOAL,
                f"throttled: the title is up in {seconds:.2f} s (at most {TITLE_GOAL} s)")
        # The title's music comes after, and plays once it is there.
        s.key("Space")
        end = time.monotonic() + 60
        playing = False
        while time.monotonic() < end and not playing:
            playing = s.page.evaluate("""(function () {
                var a = SDL.music && SDL.music.audio;
                return !!(a && a.webAudioNode && !a.paused);
              })()""")
            s.page.pump(0.2)
        took = s.page.evaluate("performance.now()") / 1000
        s.check(playing, f"throttled: the title music arrives later and plays ({took:.1f} s after the start)")
    finally:
        v.close()


def offline(visit_class, url):
    """After one visit, the page reloaded with the network off: the title
    comes up and a game starts."""
    v = visit_class()
    s = v.s
    try:
        s.load(url)
        active = """navigator.serviceWorker.getRegistration().then(function (r) {
            return !!(r && r.active && r.active.state === 'activated');
          })"""
        end = time.monotonic() + 30
        while time.monotonic() < end and not s.page.evaluate(active):
            s.page.pump(0.2)
        # The first visit ran before the worker was there; the next one is
        # the worker's.
        s.reload()
        ready = s.page.evaluate("!!navigator.serviceWorker.controller")
        s.check(ready, "offline: the service worker runs after the first visit")
        s.page.pump(1.0)
        s.page.send("Network.emulateNetworkConditions", offline=True, latency=0,
                    downloadThroughput=-1, uploadThroughput=-1)
        s.reload()
        s.check(screen(s) == TITLE and s.shown(s.canvas(), "klob.png", 83, 32) > 0.75,
                "offline: the title comes up after a reload with the network off")
        s.key("Enter")
        s.check(wait_screen(s, PLAY, "play"), "offline: a game starts")
        s.page.pump(0.5)
        print(f"offline: screenshot {s.screenshot('offline-play.png')}")
        return s
    finally:
        v.close()


# A standard-mapping pad, connected a second after the page has loaded:
# the test presses its buttons through window.klobTestPad.
PAD_STAND_IN = """(function () {
  var pad = null;
  function button() { return {pressed: false, touched: false, value: 0}; }
  window.klobTestPad = {
    connect: function () {
      pad = {id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
             timestamp: 0, axes: [0, 0, 0, 0], buttons: []};
      for (var i = 0; i < 17; i++) pad.buttons.push(button());
      window.dispatchEvent(new Event('gamepadconnected'));
    },
    press: function (i, down) {
      pad.buttons[i] = {pressed: down, touched: down, value: down ? 1 : 0};
      pad.timestamp++;
    }
  };
  navigator.getGamepads = function () { return [pad, null, null, null]; };
})();"""

PAD_A, PAD_START, PAD_UP, PAD_DOWN = 0, 9, 12, 13


def pad(s, url):
    s.page.send("Page.addScriptToEvaluateOnNewDocument", source=PAD_STAND_IN)
    s.load(url)
    s.page.pump(1.0)
    s.page.evaluate("klobTestPad.connect()")
    s.page.pump(0.2)

    def press(button, hold=0.1, after=0.2):
        s.page.evaluate(f"klobTestPad.press({button}, true)")
        s.page.pump(hold)
        s.page.evaluate(f"klobTestPad.press({button}, false)")
        s.page.pump(after)

    # Down twice and up once on the title menu, then A: the second line,
    # the timed game, starts.
    top = s.canvas()
    press(PAD_DOWN)
    moved = s.canvas()
    s.check(not same_menu(top, moved), "pad: the d-pad moves the menu's cursor")
    press(PAD_DOWN)
    press(PAD_UP)
    s.check(same_menu(s.canvas(), moved), "pad: d-pad down, down, up ends on the second line")
    press(PAD_UP)
    s.check(same_menu(s.canvas(), top), "pad: and up again on the first")
    press(PAD_A)
    s.check(wait_screen(s, PLAY, "play"), "pad: the bottom face button (A) selects: a game starts")
    s.page.pump(0.5)
    press(PAD_START)
    s.check(wait_screen(s, TITLE, "title"), "pad: Start pauses the game")


def no_music(s, url):
    """Music that cannot be fetched: one line on the console for each track
    that failed, and the game plays on without it."""
    s.blocked = [".ogg"]
    s.page.send("Network.setBlockedURLs", urls=["*.ogg*"])
    s.load(url)
    s.key("Enter")
    s.check(wait_screen(s, PLAY, "play"), "no music: a game starts")
    s.key("Escape")
    s.key("Enter")
    s.page.pump(1.0)
    s.check(screen(s) == PLAY, "no music: the game plays on")
    lines = [w for w in s.warnings() if "could not be fetched" in w]
    tracks = {re.search(r"media/[^ ?]+", w).group(0) for w in lines}
    s.check(len(lines) == len(tracks) >= 1,
            f"no music: each track that failed is reported once ({lines})")


def update(visit_class, root):
    """A new build served where an old one was kept: the new version takes
    over at the next visit, in one piece, and the old cache is gone."""
    folder = tempfile.mkdtemp(prefix="klob-update-")
    site = os.path.join(folder, "site")
    shutil.copytree(root, site)
    old = open(os.path.join(site, "version.txt")).read().strip()
    new = "f" * len(old)
    server = host.serve(site)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    v = visit_class()
    s = v.s
    try:
        s.load(url)
        active = """navigator.serviceWorker.getRegistration().then(function (r) {
            return r && r.active && r.active.state === 'activated' ? r.active.scriptURL : null;
          })"""
        end = time.monotonic() + 30
        while time.monotonic() < end and not s.page.evaluate(active):
            s.page.pump(0.2)
        s.check(s.page.evaluate("caches.keys()") == ["klob-" + old], f"update: the first build is kept ({old})")
        # The next build: every versioned file under the new version.
        for name in ("index.html", "page.js", "sw.js", "manifest.webmanifest", "version.txt"):
            path = os.path.join(site, name)
            text = open(path).read()
            with open(path, "w") as f:
                f.write(text.replace(old, new))
        s.reload()
        end = time.monotonic() + 30
        while time.monotonic() < end and s.page.evaluate("caches.keys()") != ["klob-" + new]:
            s.page.pump(0.2)
        s.check(s.page.evaluate("caches.keys()") == ["klob-" + new],
                "update: the new build's worker takes over and the old cache goes")
        s.reload()
        scripts = s.page.evaluate("""performance.getEntriesByType('resource')
            .map(function (e) { return e.name; })
            .filter(function (n) { return /klob\\.(js|wasm|data)/.test(n); })""")
        s.check(len(scripts) == 3 and all("v=" + new in n for n in scripts),
                f"update: the page, the code and the data are all of the new build ({scripts})")
        s.check(screen(s) == TITLE, "update: and the new build runs")
    finally:
        v.close()
        server.shutdown()
        shutil.rmtree(folder, ignore_errors=True)
