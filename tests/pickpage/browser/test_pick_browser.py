#!/usr/bin/python3
"""A player's phone on the pick page, in a real browser.

Chromium, headless at phone width, opens a player's personal link from
`kestrel-cli pick-links` on a season that `kestrel-cli serve` serves, picks
every open game with confidence points and submits. The season file must
then hold exactly the records worked out here, every other line as it was.
Then the closed game, tampered open in the page, and a confidence value used
twice are refused in words, and the file does not change.

  test_pick_browser.py KESTREL-CLI FIXTURE-SEASON SCREENSHOT-DIR

Exits 77 (skipped) when chromium, its driver or selenium is missing, or 1
when CI is set, since CI installs them.
"""

import base64
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time

SKIP = 77
# CI installs everything the test needs: a missing piece there is a failure.
MISSING = 1 if os.environ.get("CI") else SKIP
CHROMEDRIVER = "/usr/bin/chromedriver"
WEEK = 2          # the fixture's open week
GAMES = 16
CLOSED_GAME = 1   # kicked off in 2024; the others kick off in 2099
PLAYER = 1


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)


# The season file's records, worked out apart from the program: a digit a
# game (1 home, 2 visitor) and the two-digit guess; a character a game for
# its confidence value, 1-9 then A for 10 on.
CONF_DIGITS = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"


def pick_record(picks, guess):
    return "".join(str(picks[g]) for g in range(1, GAMES + 1)) + "%02d" % guess


def confidence_record(conf):
    return "".join(CONF_DIGITS[conf[g]] for g in range(1, GAMES + 1))


def parse_records(week_record, conf_record):
    picks = {g: int(week_record[g - 1]) for g in range(1, GAMES + 1)}
    conf = {g: CONF_DIGITS.index(conf_record[g - 1].upper()) for g in range(1, GAMES + 1)}
    return picks, conf, int(week_record[GAMES:GAMES + 2])


def read_lines(path):
    with open(path, "rb") as f:
        return f.read().decode("utf-8").split("\r\n")


def player_record(lines, player, key):
    """(index, value) of key in [PLAYERn]; (None, None) when it has none."""
    section = None
    for i, line in enumerate(lines):
        if line.startswith("["):
            section = line.strip("[]").upper()
        elif section == "PLAYER%d" % player and line.split("=", 1)[0].lower() == key.lower():
            return i, line.split("=", 1)[1]
    return None, None


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_serving(server, port):
    deadline = time.monotonic() + 15
    while time.monotonic() < deadline:
        if server.poll() is not None:
            raise Failure("kestrel-cli serve quit: %s" % server.stderr.read().decode(errors="replace"))
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=0.2):
                return
        except OSError:
            time.sleep(0.05)
    raise Failure("kestrel-cli serve did not start listening on %d" % port)


def make_driver(webdriver, Options, Service):
    options = Options()
    options.binary_location = shutil.which("chromium")
    options.add_argument("--headless=new")
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.add_argument("--window-size=390,844")
    options.add_argument("--disable-gpu")
    options.add_argument("--disable-dev-shm-usage")
    options.add_argument("--no-first-run")
    driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
    # Headless windows are never narrower than 500 pixels; a phone's viewport is.
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": 390, "height": 844, "deviceScaleFactor": 1, "mobile": True})
    return driver


def screenshot(driver, folder, name):
    """The whole page as a phone shows it, 390 pixels wide."""
    path = os.path.join(folder, name)
    shot = driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png", "captureBeyondViewport": True})
    with open(path, "wb") as f:
        f.write(base64.b64decode(shot["data"]))
    return path


# The page's form: a winner per game (visitor or home), a confidence value
# per game, the tie-break guess.
def pick_inputs(driver, By, game):
    return driver.find_elements(By.CSS_SELECTOR, "[name='g%d'], [name='c%d']" % (game, game))


def choose_pick(driver, By, game, code):
    value = "H" if code == 1 else "V"
    driver.find_element(By.CSS_SELECTOR, "input[name='g%d'][value='%s']" % (game, value)).click()


def set_confidence(driver, By, Select, game, value):
    field = driver.find_element(By.CSS_SELECTOR, "[name='c%d']" % game)
    if field.tag_name == "select":
        Select(field).select_by_value(str(value))
    else:
        field.clear()
        field.send_keys(str(value))


def set_guess(driver, By, value):
    field = driver.find_element(By.CSS_SELECTOR, "[name='guess']")
    field.clear()
    field.send_keys(str(value))


def submit(driver, By):
    """Sends the form and waits for the answer's page to replace this one."""
    from selenium.webdriver.support import expected_conditions
    from selenium.webdriver.support.ui import WebDriverWait
    old = driver.find_element(By.TAG_NAME, "html")
    driver.find_element(By.CSS_SELECTOR, "form [type='submit']").click()
    wait = WebDriverWait(driver, 20)
    wait.until(expected_conditions.staleness_of(old))
    wait.until(lambda d: d.execute_script("return document.readyState") == "complete")


def page_text(driver, By):
    return driver.find_element(By.TAG_NAME, "body").text


def status_text(driver, By):
    """What the page says of the last submission, above everything else."""
    return "\n".join(e.text for e in driver.find_elements(By.CSS_SELECTOR, "[role=status]"))


def team_of(driver, By, game, code):
    """The team a winner button names."""
    value = "H" if code == 1 else "V"
    field = driver.find_element(By.CSS_SELECTOR, "input[name='g%d'][value='%s']" % (game, value))
    return field.find_element(By.XPATH, "./ancestor::label").text.strip()


def run(cli, fixture, out_dir, tmp):
    from selenium import webdriver
    from selenium.webdriver.chrome.options import Options
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.support.ui import Select

    season = os.path.join(tmp, "KESTREL.INI")
    shutil.copyfile(fixture, season)
    env = dict(os.environ, XDG_STATE_HOME=os.path.join(tmp, "state"))
    original = read_lines(season)

    links = subprocess.run([cli, "--season", season, "pick-links"], env=env, capture_output=True, timeout=30)
    check(links.returncode == 0, "pick-links failed: %s" % links.stderr.decode(errors="replace"))
    secrets = {}
    for line in links.stdout.decode().splitlines():
        cells = line.split("\t")
        check(len(cells) == 3 and "/p/" in cells[2], "pick-links printed %r" % line)
        secrets[int(cells[0])] = cells[2].rsplit("/p/", 1)[1]
    check(read_lines(season) == original, "pick-links changed the season file")

    port = free_port()
    server = subprocess.Popen([cli, "--season", season, "serve", "--listen", "127.0.0.1:%d" % port], env=env,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        wait_serving(server, port)
        link = "http://127.0.0.1:%d/p/%s" % (port, secrets[PLAYER])
        driver = make_driver(webdriver, Options, Service)
        try:
            browse(driver, By, Select, link, season, original, out_dir)
        finally:
            driver.quit()
    finally:
        server.terminate()
        try:
            server.wait(10)
        except subprocess.TimeoutExpired:
            server.kill()
            raise Failure("kestrel-cli serve did not stop on SIGTERM")
    check(server.returncode == 0, "kestrel-cli serve ended with %s: %s"
          % (server.returncode, server.stderr.read().decode(errors="replace")))


def browse(driver, By, Select, link, season, original, out_dir):
    _, stored_week = player_record(original, PLAYER, "Week%d" % WEEK)
    _, stored_conf = player_record(original, PLAYER, "Conf%d" % WEEK)
    picks, conf, _ = parse_records(stored_week, stored_conf)

    driver.get(link)
    shots = [screenshot(driver, out_dir, "pick-page-form.png")]
    check("Ann Arbor" in page_text(driver, By), "the page does not name its player")
    check(not [e for e in pick_inputs(driver, By, CLOSED_GAME) if e.is_enabled()],
          "the game that kicked off can still be picked")

    # Every open game: the visitor in odd games, the home team in even ones;
    # confidence 15 down to 1, the closed game keeping its 16.
    teams = {}
    for g in range(CLOSED_GAME + 1, GAMES + 1):
        picks[g] = 2 if g % 2 else 1
        conf[g] = GAMES + 1 - g
        choose_pick(driver, By, g, picks[g])
        set_confidence(driver, By, Select, g, conf[g])
        teams[g] = team_of(driver, By, g, picks[g])
    guess = 37
    set_guess(driver, By, guess)
    shots.append(screenshot(driver, out_dir, "pick-page-filled.png"))
    submit(driver, By)
    shots.append(screenshot(driver, out_dir, "pick-page-receipt.png"))
    check(re.match(r"Saved\b", status_text(driver, By)),
          "the receipt does not say the picks were saved:\n" + page_text(driver, By))
    # The receipt shows each game as stored: the team picked, its confidence value.
    receipt = page_text(driver, By)
    for g in range(CLOSED_GAME + 1, GAMES + 1):
        check(re.search(r"^Game %d \(.*\): %s, confidence %d$" % (g, re.escape(teams[g]), conf[g]), receipt, re.M),
              "the receipt does not show game %d as %s, confidence %d:\n%s" % (g, teams[g], conf[g], receipt))
    check(re.search(r"^Game %d \(.*\): .*, confidence %d$" % (CLOSED_GAME, conf[CLOSED_GAME]), receipt, re.M),
          "the receipt does not keep the closed game's value:\n" + receipt)
    check(re.search(r"\b%d\b" % guess, receipt), "the receipt does not show the guess:\n" + receipt)

    # Exactly the player's two records of the week changed, to what was picked.
    expected = list(original)
    for key, value in (("Week%d" % WEEK, pick_record(picks, guess)), ("Conf%d" % WEEK, confidence_record(conf))):
        i, _ = player_record(expected, PLAYER, key)
        expected[i] = "%s=%s" % (key, value)
    saved = read_lines(season)
    check(saved == expected, "the season file holds\n%s\nnot\n%s" % ("\n".join(saved), "\n".join(expected)))

    # The closed game, opened in the page behind the server's back: its
    # inputs enabled, or put in where the page left them out.
    driver.get(link)
    driver.execute_script("""
        const form = document.querySelector("form[method=post]");
        form.querySelectorAll("fieldset[disabled], [disabled]").forEach(e => e.disabled = false);
        form.querySelectorAll("[name='g" + arguments[0] + "'], [name='c" + arguments[0] + "']").forEach(e => e.remove());
        for (const [name, value] of [["g" + arguments[0], arguments[1]], ["c" + arguments[0], arguments[2]]]) {
            const input = document.createElement("input");
            input.type = "hidden";
            input.name = name;
            input.value = value;
            form.appendChild(input);
        }""", CLOSED_GAME, "H" if picks[CLOSED_GAME] == 2 else "V", str(conf[CLOSED_GAME]))
    submit(driver, By)
    refusal = status_text(driver, By)
    shots.append(screenshot(driver, out_dir, "pick-page-closed-game.png"))
    check(re.match(r"Not saved", refusal) and re.search(r"closed|kicked off", refusal, re.I),
          "no word of the closed game:\n" + page_text(driver, By))
    check(read_lines(season) == expected, "the closed game's submission changed the file")

    # One confidence value on two games.
    driver.get(link)
    set_confidence(driver, By, Select, 2, conf[3])
    submit(driver, By)
    refusal = status_text(driver, By)
    shots.append(screenshot(driver, out_dir, "pick-page-duplicate.png"))
    check(re.match(r"Not saved", refusal) and re.search(r"twice|more than once|duplicate", refusal, re.I),
          "no word of the value used twice:\n" + page_text(driver, By))
    check(read_lines(season) == expected, "the duplicate value's submission changed the file")
    print("screenshots:\n  " + "\n  ".join(shots))


def main(argv):
    if len(argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    cli, fixture, out_dir = argv[1:]
    try:
        import selenium  # noqa: F401
    except ImportError:
        print("SKIP: python3-selenium is not installed")
        return MISSING
    if not shutil.which("chromium") or not os.access(CHROMEDRIVER, os.X_OK):
        print("SKIP: chromium or chromium-driver is not installed")
        return MISSING
    os.makedirs(out_dir, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        try:
            run(cli, fixture, out_dir, tmp)
        except Failure as f:
            print("FAIL: %s" % f, file=sys.stderr)
            return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
