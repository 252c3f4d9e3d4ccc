# What a screen reader reads of the running program over AT-SPI: every push button, slider,
# check box and page tab has a name; the knobs and noise bars say the numbers they set. A
# page tab pressed while the introduction gate is closed answers at once, and the gate's
# message box is then found and answered. With --scaled (the program at QT_SCALE_FACTOR=2), a
# click at the centre the bridge reports for a button reaches that button. With --setup (a first
# start): the assistant is read first, alone, its steps walked by presses, and "Später" leaves
# the window's ten page tabs.
import sys
import time

import pyatspi

ROLES = ("push button", "slider", "check box", "page tab", "status bar")


def find_app():
    for _ in range(60):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and (app.name or "").lower() == "sonaveil":
                return app
        time.sleep(0.5)
    return None


def controls(node, out, depth=0):
    if node is None or depth > 14:
        return
    role = node.getRoleName()
    if role in ROLES:
        value = None
        try:
            value = node.queryValue().currentValue
        except NotImplementedError:
            pass
        out.append((role, node.name, value, node))
    for i in range(node.childCount):
        controls(node.getChildAtIndex(i), out, depth + 1)


def press(node):
    action = node.queryAction()
    names = [action.getName(i).lower() for i in range(action.nActions)]
    action.doAction(names.index("press"))


def find(node, role, name=None, depth=0):
    if node is None or depth > 14:
        return None
    if node.getRoleName() == role and (name is None or node.name == name):
        return node
    for i in range(node.childCount):
        hit = find(node.getChildAtIndex(i), role, name, depth + 1)
        if hit is not None:
            return hit
    return None


def press_and_answer(app, tab):
    """Presses a tab the closed gate refuses; the call must return while its box is open."""
    failures = []
    start = time.monotonic()
    try:
        press(tab)
    except Exception as error:  # pyatspi raises when the call gets no reply
        failures.append(f"pressing the tab {tab.name}: {error}")
    took = time.monotonic() - start
    if took > 1.0:
        failures.append(f"pressing the tab {tab.name} took {took:.1f} s")
    ok = None
    for _ in range(40):
        for i in range(app.childCount):
            window = app.getChildAtIndex(i)
            if window is not None and find(window, "alert") is not None:
                ok = find(window, "push button", "OK")
        if ok is not None:
            break
        time.sleep(0.25)
    if ok is None:
        return failures + ["the gate's message box was not found"]
    press(ok)
    for _ in range(40):
        if all(find(app.getChildAtIndex(i), "alert") is None for i in range(app.childCount)):
            return failures
        time.sleep(0.25)
    return failures + ["the gate's message box did not close"]


def click_at_centre(app, name):
    """Clicks where the bridge says the push button lies; its dialog must open."""
    button = find(app, "push button", name)
    if button is None:
        return [f"no push button {name}"]
    box = button.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    x, y = box.x + box.width // 2, box.y + box.height // 2
    before = app.childCount
    pyatspi.Registry.generateMouseEvent(x, y, pyatspi.MOUSE_B1C)
    for _ in range(40):
        if app.childCount > before:
            return []
        time.sleep(0.25)
    return [f"a click at {x},{y}, the centre reported for {name} ({box.x},{box.y} {box.width}x{box.height}), "
            "opened nothing"]


def wait_for(test, tries=40):
    for _ in range(tries):
        hit = test()
        if hit:
            return hit
        time.sleep(0.25)
    return None


def walk_setup(app):
    """The first start's assistant as a screen reader meets it: named controls, no page tab."""
    failures = []
    def find(node, role, name=None, depth=0):  # what is on the screen only
        if node is None or depth > 14 or (depth > 0 and not showing(node)):
            return None
        if node.getRoleName() == role and (name is None or node.name == name):
            return node
        for i in range(node.childCount):
            hit = find(node.getChildAtIndex(i), role, name, depth + 1)
            if hit is not None:
                return hit
        return None

    if wait_for(lambda: find(app, "push button", "Weiter")) is None:
        return ["the assistant did not open on the first start"]
    time.sleep(0.5)  # the pages beneath it hidden in the same turn
    found = []
    controls(app, found)
    tabs = [name for role, name, _, node in found if role == "page tab" and showing(node)]
    if tabs:
        failures.append(f"the pages' tabs are read beneath the assistant: {tabs}")
    failures += [f"{role} without a name" for role, name, _, _ in found if not name and role != "status bar"]
    for step, name in enumerate(["Sprache und Größe", "Wie Sie hören", "Ihr Tinnitus"]):
        if wait_for(lambda: find(app, "label", name)) is None:
            failures.append(f"step {step + 1}: no heading {name}")
        if name == "Ihr Tinnitus":
            box = find(app, "check box", "Ich habe gelesen, dass …")
            if box is None:
                failures.append("no check box Ich habe gelesen, dass …")
                break
            if "nicht heilen" not in (box.description or ""):
                failures.append(f"the confirmation says only: {box.description!r}")
            press(find(app, "push button", "Überspringen"))
            box.queryAction().doAction(0)  # a check box's one action: toggle
            time.sleep(0.5)
        press(find(app, "push button", "Weiter"))
    if wait_for(lambda: find(app, "label", "Was Sie jetzt möchten")) is None:
        failures.append("the confirmation did not lead on to step 4")
    press(find(app, "push button", "Später"))
    if wait_for(lambda: len([1 for role, _, _, n in all_controls(app) if role == "page tab" and showing(n)]) == 10) is None:
        failures.append("after Später the ten page tabs were not there")
    return failures


def showing(node):
    """What a screen reader reads: shown on the screen, not hidden beneath."""
    return node.getState().contains(pyatspi.STATE_SHOWING)


def all_controls(app):
    out = []
    controls(app, out)
    return out


def main():
    app = find_app()
    if app is None:
        print("the program did not appear on the accessibility bus")
        return 1
    if "--setup" in sys.argv:
        failures = walk_setup(app)
        for f in failures:
            print("FAIL:", f)
        return 1 if failures else 0
    found = []
    controls(app, found)
    # A status bar is empty while there is no news; every control has a name.
    failures = [f"{role} without a name" for role, name, _, _ in found if not name and role != "status bar"]
    by_name = {(role, name): value for role, name, value, _ in found}
    expected = {
        ("slider", "Frequenz, linkes Ohr"): 1000.0,  # a new user's setting
        ("slider", "Lautstärke, linkes Ohr"): 0.0,
        ("slider", "Rosa Rauschen, rechtes Ohr"): 0.0,
    }
    for key, value in expected.items():
        if key not in by_name:
            failures.append(f"no {key[0]} named {key[1]}")
        elif abs(by_name[key] - value) > 1e-3:
            failures.append(f"{key[1]} reads {by_name[key]}, not {value}")
    tabs = [name for role, name, _, _ in found if role == "page tab"]
    if len(tabs) != 10:
        failures.append(f"{len(tabs)} page tabs")
    if not any(role == "status bar" for role, _, _, _ in found):
        failures.append("no status bar")
    gated = [node for role, _, _, node in found if role == "page tab"][-1]
    failures += press_and_answer(app, gated)
    if "--scaled" in sys.argv:
        failures += click_at_centre(app, "Tagebuch…")
    print(f"{len(found)} controls read")
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


sys.exit(main())
