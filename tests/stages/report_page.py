"""ktvtool report's page opened in headless Chromium, as a reader opens it.

The report of a pack of five levels (one solved, one without a solution,
one unknown within a tiny limit, one with a problem, one whose solution the
pack gives) is read back from the browser's DOM (--dump-dom) and held
against solve's, check's and verify's own lines; screenshots at a phone's
width and a wide screen's must not be blank; then, through the DevTools
protocol (websocket-client), the cards must fit both widths, sort and
filter as their data says, and a solution must play on the canvas: the
first position pixel for pixel the still picture, the last with the box on
its goal. Every request the page makes must stay on the disk.

Usage: report_page.py KTVTOOL. Prints a line a check, then "N passed, N failed".
"""
import html.parser
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.request

import websocket

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PACK = os.path.join(ROOT, "tests", "ktvtool", "fixtures", "report_pack.txt")
# The unknown level is searched for all of this; the others take milliseconds.
SETTINGS = ["--time-limit", "1", "--jobs", "2"]
WIDTHS = [400, 1400]

passed = failed = 0


def check(ok, what, detail=""):
    global passed, failed
    if ok:
        passed += 1
        print("PASS " + what)
    else:
        failed += 1
        print("FAIL " + what + (": " + str(detail) if detail else ""))


def run(*command):
    result = subprocess.run(command, capture_output=True, text=True, timeout=120)
    return result.returncode, result.stdout, result.stderr


def chromium_flags(profile):
    flags = ["chromium", "--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
             "--disable-component-update", "--disable-sync", "--hide-scrollbars", "--user-data-dir=" + profile]
    if os.geteuid() == 0:
        flags.append("--no-sandbox")
    return flags


def answer_of(line):
    """solve's line as (where, answer, pushes, moves, solution)."""
    where, _, rest = line.partition(": ")
    if rest.startswith("solved, "):
        counts, _, solution = rest[len("solved, "):].partition(": ")
        pushes, moves = [int(part.split()[0]) for part in counts.split(", ")[-2:]]
        return where, "solved", pushes, moves, solution
    return where, "no-solution" if rest == "no solution" else "unknown", None, None, None


class Page(html.parser.HTMLParser):
    """The cards and the summary of a dumped DOM."""

    def __init__(self):
        super().__init__()
        self.cards, self.counts, self.requests = [], {}, []
        self.count = None
        self.inside = []

    def handle_starttag(self, tag, attributes):
        attributes = dict(attributes)
        for name in ("src", "href"):
            if name in attributes:
                self.requests.append(attributes[name])
        classes = (attributes.get("class") or "").split()
        if tag == "article" and "card" in classes:
            self.cards.append({"data": attributes, "problems": [], "lurd": None, "pictures": 0})
        if tag == "li" and "data-count" in attributes:
            self.count = attributes["data-count"]
        self.inside.append((tag, classes))
        if tag == "img" and any(t == "article" for t, _ in self.inside):
            self.cards[-1]["pictures"] += attributes.get("src", "").startswith("data:image/png;base64,")

    def handle_endtag(self, tag):
        while self.inside and self.inside.pop()[0] != tag:
            pass
        if tag == "li" and self.count:
            self.count = None

    def handle_data(self, data):
        if not self.inside:
            return
        tag, classes = self.inside[-1]
        if self.count and tag == "b":
            self.counts[self.count] = data
        elif self.cards and tag == "li" and any("problem-list" in c for _, c in self.inside):
            self.cards[-1]["problems"].append(data)
        elif self.cards and tag == "code" and any("lurd" in c for _, c in self.inside):
            self.cards[-1]["lurd"] = data


class DevTools:
    """One page of a headless Chromium, driven through the DevTools protocol."""

    def __init__(self, profile):
        self.browser = subprocess.Popen(chromium_flags(profile) + ["--remote-debugging-port=0", "about:blank"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(profile, "DevToolsActivePort")
        deadline = time.time() + 30
        while not (os.path.exists(port_file) and open(port_file).read().count("\n") >= 1):
            if time.time() > deadline or self.browser.poll() is not None:
                raise RuntimeError("Chromium did not open its DevTools port")
            time.sleep(0.1)
        port = open(port_file).read().split()[0]
        targets = json.load(urllib.request.urlopen("http://127.0.0.1:%s/json/list" % port, timeout=10))
        page = next(target for target in targets if target["type"] == "page")
        self.socket = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=30, suppress_origin=True)
        self.next_id = 0
        self.events = []

    def call(self, method, **params):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError("%s: %s" % (method, message["error"]))
                return message.get("result", {})
            self.events.append(message)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError(result["exceptionDetails"].get("exception", {}).get("description", expression))
        return result["result"].get("value")

    def wait_for(self, expression, seconds=10):
        deadline = time.time() + seconds
        while time.time() < deadline:
            if self.evaluate(expression):
                return True
            time.sleep(0.05)
        return False

    def close(self):
        try:
            self.call("Browser.close")
        except Exception:
            pass
        try:
            self.browser.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.browser.kill()


# Read in the page: whether any element of a card reaches past the card,
# or the page past the window.
OVERFLOW = """(() => {
  const out = [];
  if (document.documentElement.scrollWidth > innerWidth) out.push("page " + document.documentElement.scrollWidth);
  for (const card of document.querySelectorAll(".card")) {
    const box = card.getBoundingClientRect();
    if (box.right > innerWidth + 0.5) out.push(card.id + " past the window");
    for (const part of card.querySelectorAll("*")) {
      const r = part.getBoundingClientRect();
      if (r.width && (r.left < box.left - 0.5 || r.right > box.right + 0.5)) out.push(card.id + " " + part.tagName);
    }
  }
  return out;
})()"""

ORDER = "Array.from(document.querySelectorAll('.card')).filter(c => !c.hidden).map(c => c.dataset.where)"

# The pixels of the card's canvas over a square, against a tile of the
# sheet or the still picture's, each read into an ImageData.
PIXELS = """((id) => {
  const card = document.getElementById(id), canvas = card.querySelector("canvas");
  const sheet = document.getElementById("tiles"), pitch = sheet.naturalHeight + 1, pieces = sheet.dataset.pieces;
  const scratch = document.createElement("canvas");
  scratch.width = canvas.width; scratch.height = canvas.height;
  const context = scratch.getContext("2d");
  context.drawImage(card.querySelector("img"), 0, 0);
  const still = context.getImageData(0, 0, canvas.width, canvas.height).data;
  const now = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
  context.clearRect(0, 0, scratch.width, scratch.height);
  context.drawImage(sheet, 0, 0);
  const tiles = context.getImageData(0, 0, sheet.naturalWidth, sheet.naturalHeight).data;
  return {
    same: (a, b) => a.length === b.length && a.every((v, i) => v === b[i]),
    still, now,
    tileAt(column, row, piece) {
      const tile = pitch - 1, index = pieces.indexOf(piece);
      for (let y = 0; y < tile; y++)
        for (let x = 0; x < tile; x++) {
          const n = ((row * pitch + y) * canvas.width + column * pitch + x) * 4;
          const t = (y * sheet.naturalWidth + index * pitch + x) * 4;
          for (let k = 0; k < 4; k++) if (now[n + k] !== tiles[t + k]) return false;
        }
      return true;
    }
  };
})"""


def expected_order(cards, sort):
    """The order the page's sort should give, worked out from the cards' data."""
    rank = {"unplayable": 0, "no-solution": 1, "unknown": 2, "solved": 3}

    def key(card):
        data = card["data"]
        number = int(data["data-position"])
        if sort == "answer":
            return (rank[data["data-answer"]], -int(data["data-problems"]), number)
        if sort in ("positions", "pushes"):
            value = data.get("data-" + sort)
            return (value is None, -int(value or 0), number)
        return (number,)

    return [card["data"]["data-where"] for card in sorted(cards, key=key)]


def main(ktvtool):
    work = tempfile.mkdtemp(prefix="report_page.")
    report = os.path.join(work, "report.html")
    url = "file://" + report
    try:
        status, solved_out, err = run(ktvtool, "solve", PACK, *SETTINGS)
        expected = [answer_of(line) for line in solved_out.splitlines()]
        check(len(expected) == 5, "solve answers the five levels", solved_out + err)
        _, checked_out, _ = run(ktvtool, "check", PACK)
        problems = [line.split(": ", 1) for line in checked_out.splitlines()]
        _, verified, _ = run(ktvtool, "verify", PACK, "--level", "5")
        given = answer_of(verified.strip() + ": -")

        started = time.time()
        status, out, err = run(ktvtool, "report", PACK, "--solutions", PACK, *SETTINGS, "-o", report)
        check(status == 0 and os.path.exists(report), "report writes the page", out + err)
        text = open(report, encoding="utf-8").read()
        check("http" not in text, "the page holds no http reference")
        print("# the page: %d bytes, made in %.1f s" % (len(text.encode()), time.time() - started))

        # The DOM as the browser built it, scripts run.
        profile = os.path.join(work, "dump")
        status, dom, err = run(*chromium_flags(profile), "--dump-dom", url)
        page = Page()
        page.feed(dom)
        cards = page.cards
        check(status == 0 and len(cards) == 5, "the browser reads five cards", "%d cards, %s" % (len(cards), err[-300:]))
        check(all(src.startswith("data:") for src in page.requests), "every picture is inside the page", page.requests)
        wheres = [card["data"]["data-where"] for card in cards]
        check(wheres == [e[0] for e in expected], "the cards are the levels in order", wheres)
        for card, (where, answer, pushes, moves, solution) in zip(cards, expected):
            data = card["data"]
            if where.endswith(":5"):
                # verify's count of the pack's "rUru 2L", and its moves one letter each
                where, answer, pushes, moves, solution = given[0], given[1], given[2], given[3], "rUruLL"
                check("data-positions" not in data, where + ": the pack's solution, not searched", data)
            shown = (data["data-answer"], data.get("data-pushes"), data.get("data-moves"), card["lurd"])
            wanted = (answer, str(pushes) if pushes is not None else None, str(moves) if moves is not None else None,
                      solution)
            check(shown == wanted, where + ": the card says what solve says", "%s, not %s" % (shown, wanted))
            check(card["pictures"] == 1, where + ": the still picture is a data: PNG")
            mine = [problem for at, problem in problems if at == where]
            check(card["problems"] == mine, where + ": check's problems", "%s, not %s" % (card["problems"], mine))
        answers = [e[1] for e in expected]
        summary = {"levels": str(len(expected)), "solved": str(answers.count("solved")),
                   "no-solution": str(answers.count("no-solution")), "unknown": str(answers.count("unknown")),
                   "problems": str(len(problems))}
        shown = {name: page.counts.get(name) for name in summary}
        check(shown == summary, "the summary counts solve's and check's lines", "%s, not %s" % (shown, summary))
        check(summary["unknown"] == "1" and summary["no-solution"] == "1" and summary["problems"] == "1",
              "the pack shows each answer", summary)

        for width in WIDTHS:
            shot = os.path.join(work, "shot-%d.png" % width)
            run(*chromium_flags(os.path.join(work, "shot-%d" % width)), "--screenshot=" + shot,
                "--window-size=%d,900" % width, url)
            _, size, _ = run("identify", "-format", "%w %k", shot)
            parts = size.split()
            check(len(parts) == 2 and parts[0] == str(width) and int(parts[1]) > 40,
                  "a screenshot %d pixels wide is not blank" % width, size)

        tools = DevTools(os.path.join(work, "devtools"))
        try:
            tools.call("Network.enable")
            tools.call("Page.navigate", url=url)
            check(tools.wait_for("document.readyState === 'complete' && document.getElementById('tiles').complete"),
                  "the page loads")
            for width in WIDTHS:
                tools.call("Emulation.setDeviceMetricsOverride", width=width, height=900, deviceScaleFactor=1,
                           mobile=False)
                time.sleep(0.2)
                offenders = tools.evaluate(OVERFLOW)
                check(offenders == [], "nothing overflows its card at %d pixels" % width, offenders)

            for sort in ("answer", "positions", "pushes", "number"):
                tools.evaluate("(() => { const s = document.getElementById('sort'); s.value = '%s';"
                               " s.dispatchEvent(new Event('change')); })()" % sort)
                order = tools.evaluate(ORDER)
                check(order == expected_order(cards, sort), "sorted by " + sort, order)
            tools.evaluate("(() => { const s = document.getElementById('show'); s.value = 'unsolved';"
                           " s.dispatchEvent(new Event('change')); })()")
            shown = tools.evaluate(ORDER)
            unsolved = [e[0] for e in expected if e[1] != "solved"]
            check(shown == unsolved, "only the levels not solved are shown", shown)
            tools.evaluate("(() => { const s = document.getElementById('show'); s.value = 'all';"
                           " s.dispatchEvent(new Event('change')); })()")

            # Two pushes: "#@ $ .#", the character at (1, 1), the box at (3, 1), the goal at (5, 1).
            card = "document.getElementById('level-1')"
            check(tools.evaluate(card + ".querySelector('canvas') === null"), "the still picture until a click")
            tools.evaluate(card + ".querySelector('.step').click()")
            check(tools.evaluate(card + ".querySelector('img').hidden && !" + card + ".querySelector('canvas').hidden"),
                  "a click puts the canvas in the picture's place")
            counter = tools.evaluate(card + ".querySelector('.counter').textContent")
            check(counter == "move 1 of 3, push 0 of 2", "the counter follows the moves", counter)
            tools.evaluate(card + ".querySelector('.restart').click()")
            check(tools.evaluate("((p) => p.same(p.still, p.now))((%s)('level-1'))" % PIXELS),
                  "the canvas at the start is the still picture, pixel for pixel")
            tools.evaluate("(() => { const s = %s.querySelector('.scrub'); s.value = s.max;"
                           " s.dispatchEvent(new Event('input', {bubbles: true})); })()" % card)
            counter = tools.evaluate(card + ".querySelector('.counter').textContent")
            check(counter.startswith("solved"), "the last move solves it", counter)
            tiles = tools.evaluate("((p) => [p.tileAt(5, 1, '*'), p.tileAt(4, 1, '@'), p.tileAt(3, 1, ' '),"
                                   " p.tileAt(0, 0, '#')])((%s)('level-1'))" % PIXELS)
            check(tiles == [True, True, True, True], "the box on its goal, the character behind it", tiles)

            # Played: the longest solution of the pack, nineteen pushes along the corridor.
            card = "document.getElementById('level-4')"
            tools.evaluate(card + ".querySelector('.play').click()")
            check(tools.wait_for(card + ".dataset.at === '19' && " + card + ".querySelector('.play').textContent === 'Play'"),
                  "Play runs the solution to its end and stops")
            tiles = tools.evaluate("((p) => [p.tileAt(21, 1, '*'), p.tileAt(20, 1, '@'), p.tileAt(2, 1, ' ')])"
                                   "((%s)('level-4'))" % PIXELS)
            check(tiles == [True, True, True], "the played board ends solved", tiles)

            requests = [e["params"]["request"]["url"] for e in tools.events
                        if e.get("method") == "Network.requestWillBeSent"]
            away = [u for u in requests if not (u.startswith("file:") or u.startswith("data:"))]
            check(requests and not away, "the page asks nothing of the network", away)
        finally:
            tools.close()
    except Exception as error:  # a browser that hangs or dies fails the stage, never stops it
        check(False, "the stage ran to its end", repr(error))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
