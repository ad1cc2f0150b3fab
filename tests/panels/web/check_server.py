#!/usr/bin/env python3
"""Serves a written site with php -S on 127.0.0.1 from a device-shaped tree
and checks the server scripts over HTTP.

Usage: check_server.py <site folder> <runtime folder> <work folder>

The tree is device_tree.py's. Exits 1 with the failures listed.
"""
import http.cookiejar
import os
import sys
import threading
import time
import urllib.parse
import urllib.request
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from device_tree import DeviceTree, PhpServer  # noqa: E402

site, runtime, work = sys.argv[1:4]
failures = []


def check(ok, text):
    if not ok:
        failures.append(text)


tree = DeviceTree(site, runtime, work)
recorded = tree.recorded
pipes = tree.pipes
fail_flag = tree.fail_flag
server = PhpServer(tree.www)
base = server.base


class NoRedirect(urllib.request.HTTPRedirectHandler):
    def redirect_request(self, *args):
        return None


def browser():
    jar = http.cookiejar.CookieJar()
    return urllib.request.build_opener(urllib.request.HTTPCookieProcessor(jar), NoRedirect())


def get(opener, path, data=None):
    try:
        with opener.open(base + path, data=data, timeout=10) as answer:
            return answer.status, answer.headers, answer.read().decode("utf-8")
    except urllib.error.HTTPError as error:
        return error.code, error.headers, error.read().decode("utf-8", "replace")


def is_error(text):
    try:
        return ET.fromstring(text.encode("utf-8")).tag == "ERROR"
    except ET.ParseError:
        return False


binding = {"DEV": "0x001122334455", "NAME": "GAIN___A", "MT": "3", "MOD": "3", "CH": "2", "AUX": "0", "PARAM": "1"}


def query(**changes):
    fields = dict(binding)
    fields.update(changes)
    return urllib.parse.urlencode({k: v for k, v in fields.items() if v is not None})


try:
    visitor = browser()

    # A write: the device program gets the binding and the value, no shell between.
    status, _, text = get(visitor, "cgi/XDSPWrite.php?" + query(V="-35", TIME="1"))
    check(text == "Success", "write answered %r" % text)
    calls = recorded()
    check(len(calls) == 1 and calls[0].endswith("tcpclient 001122334455 0 GAIN___A 3 W 3 2 0 1 -35"), "write ran %r" % calls)

    # Hostile or out-of-range requests: an ERROR answer, no program run.
    bad = [dict(DEV="0x0011223344"), dict(DEV="0x00112233445G"), dict(DEV="0x001122334455;id"), dict(NAME="ABCDEFGHI"),
           dict(NAME="a b"), dict(NAME="$(id)"), dict(NAME='x"y'), dict(MT="256"), dict(MOD="-1"), dict(CH="1e3"),
           dict(PARAM="99999999999"), dict(V="2147483648"), dict(V="1;reboot"), dict(V=None), dict(NAME=None),
           dict(PARAM="7")]
    for change in bad:
        status, _, text = get(visitor, "cgi/XDSPWrite.php?" + query(V=change.pop("V", "1"), **change))
        check(is_error(text), "write %r answered %r" % (change, text))
    check(recorded() == [], "a bad write ran a program")

    # A failing device program is an ERROR too.
    open(fail_flag, "w").close()
    check(is_error(get(visitor, "cgi/XDSPWrite.php?" + query(V="1"))[2]), "a failed write was not an ERROR")
    check(is_error(get(visitor, "cgi/XDSPReadPage.php?PAGE=1")[2]), "a failed page read was not an ERROR")
    os.remove(fail_flag)
    recorded()

    # The page read: the DSP elements of the program's lines, well-formed.
    status, _, text = get(visitor, "cgi/XDSPReadPage.php?PAGE=1")
    try:
        root = ET.fromstring(text.encode("utf-8"))
        values = {(e.get("PARAM"), e.get("V")) for e in root.iter("DSP")}
        check(root.tag == "DSP_DATA" and values == {("1", "-55")}, "page read gave %r" % text)
    except ET.ParseError as error:
        check(False, "page read not XML: %s %r" % (error, text))
    check(recorded()[-1].endswith("php_interface readpage 1"), "page read ran the wrong program")
    check(is_error(get(visitor, "cgi/XDSPReadPage.php?PAGE=x")[2]), "PAGE=x was taken")

    # The one-parameter read.
    status, _, text = get(visitor, "cgi/XDSPRead.php?" + query())
    check("V=\"12\"" in text and ET.fromstring(text.encode("utf-8")).tag == "DSP_DATA", "read gave %r" % text)
    check(recorded()[-1].endswith("tcpclient 001122334455 0 GAIN___A 3 R 3 2 0 1"), "read ran the wrong program")

    # Protected page 0: neither its page read nor its own parameter before the login.
    check(is_error(get(visitor, "cgi/XDSPReadPage.php?PAGE=0")[2]), "protected page read without login")
    check(is_error(get(visitor, "cgi/XDSPWrite.php?" + query(PARAM="9", V="1"))[2]), "protected parameter written without login")
    check(recorded() == [], "a refused request ran a program")

    # The login pages.
    status, headers, text = get(visitor, "cgi/XLogin.php?PAGE=Lobby.html")
    check(status == 200 and "<title>Control Page Login</title>" in text and "Please enter password for control page" in text
          and 'type="password"' in text and 'value="Login"' in text, "login form: %r" % text)
    status, headers, text = get(visitor, "cgi/XLogin.php?PAGE=Lobby.html", data=b"password=wrong")
    check("<title>Login Error</title>" in text and "Incorrect Password" in text and 'value="Back"' in text and 'value="Home"' in text,
          "login error page: %r" % text)
    status, headers, text = get(visitor, "cgi/XLogin.php?PAGE=Lobby.html",
                                data=urllib.parse.urlencode({"password": "a<b&c"}).encode())
    check(status == 302 and headers.get("Location") == "../Lobby.html", "login answered %r %r" % (status, headers.get("Location")))
    status, headers, text = get(visitor, "cgi/XLogin.php?PAGE=Lobby.html")
    check(status == 302 and headers.get("Location") == "../Lobby.html", "a second visit asked again")
    check(not is_error(get(visitor, "cgi/XDSPReadPage.php?PAGE=0")[2]), "page read refused after the login")
    check(get(visitor, "cgi/XDSPWrite.php?" + query(PARAM="9", V="1"))[2] == "Success", "write refused after the login")
    recorded()
    # Another browser is not logged in.
    check(is_error(get(browser(), "cgi/XDSPReadPage.php?PAGE=0")[2]), "the login reached another browser")

    # Open pages are redirected to; anything but a page of the site goes home.
    status, headers, _ = get(visitor, "cgi/XLogin.php?PAGE=Main_Room.html")
    check(status == 302 and headers.get("Location") == "../Main_Room.html", "open page: %r" % headers.get("Location"))
    for page in ("../conf/password.conf", "index.html", "Nope.html", "x\"><script>.html", "", "Lobby.html/"):
        status, headers, text = get(visitor, "cgi/XLogin.php?" + urllib.parse.urlencode({"PAGE": page}))
        check(status == 302 and headers.get("Location") == "../index.html", "PAGE=%r went to %r" % (page, headers.get("Location")))

    # The update stream: no free pipe name after bounded tries gives an ERROR event.
    made = []
    for n in range(101):
        path = os.path.join(pipes, "pipe%d" % n)
        os.mkfifo(path)
        made.append(path)
    started = time.time()
    status, _, text = get(visitor, "cgi/XDSPUpdate.php")
    check(text.startswith("data: <ERROR>") and time.time() - started < 8, "full pipes: %r" % text)
    for path in made:
        os.remove(path)

    # An event: what the device writes into the pipe reaches the browser.
    events = []

    def listen():
        try:
            with visitor.open(base + "cgi/XDSPUpdate.php", timeout=10) as stream:
                for raw in stream:
                    line = raw.decode("utf-8").rstrip("\n")
                    if line.startswith("data: "):
                        events.append(line[6:])
                        return
        except Exception as error:  # the check below reports the missing event
            events.append("failed: %s" % error)

    listener = threading.Thread(target=listen, daemon=True)
    listener.start()
    pipe = None
    for _ in range(100):
        names = [n for n in os.listdir(pipes) if n.startswith("pipe")]
        if names:
            pipe = os.path.join(pipes, names[0])
            break
        time.sleep(0.05)
    check(pipe is not None, "no update pipe was made")
    if pipe is not None:
        with open(pipe, "w") as writer:
            writer.write('<HEARTBEAT DEV="0x001122334455"></HEARTBEAT><DSP DEV="0x001122334455" NAME="GAIN___A" MT="3" MOD="3" CH="2"'
                         ' AUX="0" PARAM="1" V="-20"></DSP><DSP DEV="0x001122334455" NAME="GAIN___A" MT="3" MOD="3" CH="2" AUX="0"'
                         ' PARAM="9" V="5"></DSP>\n')
    listener.join(10)
    check(len(events) == 1 and 'HEARTBEAT DEV="0x001122334455"' in events[0] and 'V="-20"' in events[0], "event %r" % events)
finally:
    server.stop()

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("server checks passed")
