"""The page for a visitor without a mouse or without sight: Tab and
Shift+Tab through the page's controls with a visible focus ring, the keys
the page's own while the game does not have the focus, the game's canvas
named for a screen reader, a change of rules said in the live region, the
page installable, its layout still from the first paint, and the game quit
(the menu's Quit, q) with Return or Space bringing it back."""

import time

import visitor

# Installed before a page's first script: keeps what the live region
# (#status) says, in window.klobSaid.
LISTEN = """(function () {
  window.klobSaid = [];
  new MutationObserver(function (changes) {
    changes.forEach(function (c) {
      c.addedNodes.forEach(function (n) {
        if (n.parentNode && n.parentNode.id === 'status')
          klobSaid.push(n.textContent);
      });
    });
  }).observe(document, {subtree: true, childList: true});
})();"""

FOCUSED = """(function () {
  var e = document.activeElement;
  var style = getComputedStyle(e);
  return {id: e.id, tag: e.tagName, label: e.getAttribute('aria-label'),
          text: (e.textContent || '').trim().slice(0, 30),
          ring: style.outlineStyle !== 'none' ? parseFloat(style.outlineWidth) : 0};
})()"""


def focused(s):
    return s.page.evaluate(FOCUSED)


def name_of(f):
    if f["tag"] in ("BODY", "HTML"):
        return "(the page)"
    return f["label"] or f["id"] or f["text"] or f["tag"]


def tab(s, shift=False):
    s.key("Tab", shift=shift, after=0.1)
    return focused(s)


def ax_node(s, selector):
    """The accessibility tree's role and name of the element."""
    doc = s.page.send("DOM.getDocument")
    node = s.page.send("DOM.querySelector", nodeId=doc["root"]["nodeId"], selector=selector)
    tree = s.page.send("Accessibility.getPartialAXTree", nodeId=node["nodeId"], fetchRelatives=False)
    ax = tree["nodes"][0]
    return ax.get("role", {}).get("value"), ax.get("name", {}).get("value")


def keyboard(s, url):
    """Tab and Shift+Tab on a desktop: the canvas has the focus when the
    page opens and is one stop among the page's controls, each with a
    ring; keys elsewhere are the page's; Esc pauses from the canvas."""
    s.page.send("Page.addScriptToEvaluateOnNewDocument", source=visitor.SHIFTS)
    # A headless page has no focus of its own: the focus ring shows where
    # the browser's window has the focus.
    s.page.send("Emulation.setFocusEmulationEnabled", enabled=True)
    s.load(url)
    start = focused(s)
    s.check(start["id"] == "canvas" and start["ring"] >= 2,
            f"keyboard: the game's canvas has the focus when the page opens, with a ring ({start})")
    role, name = ax_node(s, "#canvas")
    s.check(role == "application" and name == "KLOB, the game",
            f"screen reader: the canvas is an application named \"{name}\" (role {role})")
    s.check(s.page.evaluate("document.getElementById('status').getAttribute('aria-live')") == "polite",
            "screen reader: the live region is polite")

    # Forward from the canvas to How to play, round the page and back to
    # the canvas; Shift+Tab goes back the same way.
    stops = [start]
    for _ in range(6):
        stops.append(tab(s))
        if stops[-1]["id"] == "canvas":
            break
    names = [name_of(f) for f in stops]
    controls = [f for f in stops if f["tag"] not in ("BODY", "HTML")]
    s.check("How to play" in names and "Full screen" in names and stops[-1]["id"] == "canvas",
            f"keyboard: Tab goes round the page's controls and back to the game ({' > '.join(names)})")
    s.check(all(f["ring"] >= 2 for f in controls),
            f"keyboard: each control shows a focus ring ({[(name_of(f), f['ring']) for f in controls]})")
    back = [focused(s)] + [tab(s, shift=True) for _ in range(len(stops) - 1)]
    s.check([name_of(f) for f in back] == list(reversed(names)),
            f"keyboard: Shift+Tab goes back the same way ({' > '.join(name_of(f) for f in back)})")
    s.screenshot("keyboard-focus.png")

    # On How to play the keys are the page's: Return folds the help, Space
    # and PageDown do not reach the game, and the title menu stays.
    while focused(s)["text"] != "How to play":
        tab(s)
    before = s.canvas()
    s.key("Enter")
    s.check(s.page.evaluate("document.getElementById('help').open") is False,
            "keyboard: Return on How to play folds it")
    s.key("Enter")
    s.page.evaluate("document.body.style.minHeight = '300vh'")
    s.key("PageDown", after=0.4)
    scrolled = s.page.evaluate("scrollY")
    s.check(scrolled > 0, f"keyboard: PageDown scrolls the page while the game has no focus ({scrolled} px)")
    s.page.evaluate("scrollTo(0, 0); document.body.style.minHeight = ''")
    s.key("ArrowDown")
    s.key("Space")
    s.page.pump(0.2)
    s.check(visitor.screen(s) == visitor.TITLE and visitor.same_menu(before, s.canvas()),
            "keyboard: keys pressed on the page leave the game's menu as it was")

    # Back on the game: Return starts, Esc pauses.
    while focused(s)["id"] != "canvas":
        tab(s, shift=True)
    s.key("Enter")
    s.check(visitor.wait_screen(s, visitor.PLAY, "play"), "keyboard: Return on the game starts it")
    s.key("Escape")
    s.check(visitor.wait_screen(s, visitor.TITLE, "title"), "keyboard: Esc on the game pauses it")

    errors = s.page.send("Page.getInstallabilityErrors")["installabilityErrors"]
    manifest = s.page.send("Page.getAppManifest")
    s.check(not errors and not manifest.get("errors"),
            f"the page is installable ({errors}, {manifest.get('errors')})")
    visitor.no_shift(s, "")

    # A tablet with a keyboard: the touch buttons are stops too, and Return
    # on one presses it.
    visitor.phone(s, visitor.LANDSCAPE)
    s.reload()
    names = [name_of(tab(s)) for _ in range(12)]
    s.check(all(label in names for label in visitor.CONTROLS),
            f"keyboard: Tab reaches the touch buttons on a touch screen ({' > '.join(names)})")
    while focused(s)["text"] != "SELECT":
        tab(s)
    s.key("Enter")
    s.check(visitor.wait_screen(s, visitor.PLAY, "play"), "keyboard: Return on Select starts a game")


def rules(s, url):
    """A change of rules during play is said as the screen announces it:
    the game's clock is moved a minute on (the longest time between two
    changes), and the next frames draw the new rules."""
    s.page.send("Page.addScriptToEvaluateOnNewDocument", source=LISTEN)
    s.load(url)
    s.key("Enter")
    s.check(visitor.wait_screen(s, visitor.PLAY, "play"), "rules: a game runs")
    s.page.pump(0.5)
    before = len(s.said())
    s.page.evaluate("SDL.startTime -= 61000")
    s.page.pump(0.5)
    shown = s.page.evaluate("UTF8ToString(Module._klob_message())")
    said = s.said()[before:]
    s.check(shown != "Welcome to KLOB!" and said and said[-1] == shown,
            f"rules: the live region says the new rules as the screen shows them ({said}, {shown!r})")


def ended(s, how):
    """The notice of a game that has ended, with the focus on its button."""
    end = time.monotonic() + 5
    while time.monotonic() < end:
        state = s.page.evaluate("""({notice: document.getElementById('notice').hidden ? '' :
                                      document.getElementById('notice').textContent,
                                    focus: document.activeElement.textContent.trim().slice(0, 30)})""")
        if state["notice"]:
            break
        s.page.pump(0.1)
    s.check("KLOB has ended." in state["notice"] and state["focus"] == "Play again",
            f"quit: {how} ends the game; the focus is on Play again ({state})")


def quit(s, url):
    """q on the title, then Return; the menu's Quit (up from the first line),
    then Space: each time the game ends as it does on the desktop and comes
    back, the settings it saved kept."""
    s.page.send("Page.addScriptToEvaluateOnNewDocument", source=LISTEN)
    s.load(url)
    s.key("q")
    ended(s, "q")
    said = s.said()
    s.check(any("KLOB has ended." in line for line in said), f"quit: the live region says so ({said[-1:]})")
    end = time.monotonic() + 5
    while "soundfx = " not in (s.stored_config() or "") and time.monotonic() < end:
        s.page.pump(0.2)
    s.check("soundfx = " in (s.stored_config() or ""), "quit: the settings it saved are in the browser's storage")
    since = len(s.page.events)
    s.key("Enter", after=0)
    s.started(since)
    s.check(visitor.screen(s) == visitor.TITLE, "quit: Return on Play again brings the title back")

    s.keys("ArrowUp", "Enter")
    ended(s, "the menu's Quit")
    since = len(s.page.events)
    s.key("Space", after=0)
    s.started(since)
    s.check(visitor.screen(s) == visitor.TITLE, "quit: Space on Play again brings the title back")
