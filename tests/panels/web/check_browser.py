#!/usr/bin/env python3
"""Loads the written site in headless Chromium (chromium-driver, selenium)
from php -S over the device-shaped tree, with a stub engine feeding the
update pipes, and checks the pages as a user sees them.

Usage: check_browser.py <site folder> <runtime folder> <work folder> <screenshot folder>

Checks: every page loads with no console error and builds all its objects;
values the engine pushes appear; a click and a drag send XDSPWrite.php with
the binding's fields; stopped heartbeats bring the "_Off" overlays back;
the login pages. One screenshot per object family goes to the screenshot
folder. Exits 1 with the failures listed.
"""
import os
import sys
import threading
import time

from selenium import webdriver
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from device_tree import DeviceTree, PhpServer  # noqa: E402

site, runtime, work, shots = sys.argv[1:5]
os.makedirs(shots, exist_ok=True)
failures = []


def check(ok, text):
    if not ok:
        failures.append(text)


def wait_for(condition, seconds=10):
    end = time.time() + seconds
    while time.time() < end:
        try:
            if condition():
                return True
        except Exception:  # the page may be between loads
            pass
        time.sleep(0.1)
    return False


tree = DeviceTree(site, runtime, work)
server_log = os.path.join(work, "php-server.log")
server = PhpServer(tree.www, server_log)


class Engine(threading.Thread):
    """Writes a heartbeat and the level value into every update pipe twice a second."""

    def __init__(self):
        super().__init__(daemon=True)
        self.beating = True
        self.level = -40
        self.running = True

    def run(self):
        while self.running:
            line = ""
            if self.beating:
                line += '<HEARTBEAT DEV="0x001122334455"></HEARTBEAT>'
            line += ('<DSP DEV="0x001122334455" NAME="GAIN___A" MT="3" MOD="3" CH="2" AUX="0" PARAM="1" V="%d"></DSP>\n'
                     % self.level)
            for name in os.listdir(tree.pipes):
                try:
                    descriptor = os.open(os.path.join(tree.pipes, name), os.O_WRONLY | os.O_NONBLOCK)
                    os.write(descriptor, line.encode())
                    os.close(descriptor)
                except OSError:
                    pass
            time.sleep(0.5)


engine = Engine()
engine.start()

options = webdriver.ChromeOptions()
for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage", "--window-size=1000,700"):
    options.add_argument(argument)
options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
options.binary_location = "/usr/bin/chromium"
# The driver's own log goes to the work folder; its end is printed with any failure.
driver_log = os.path.join(work, "chromedriver.log")
driver = webdriver.Chrome(service=Service(executable_path="/usr/bin/chromedriver", service_args=["--verbose"],
                                          log_path=driver_log), options=options)
# A page that does not load within a minute is a failure of its own, reported with the driver's log.
driver.set_page_load_timeout(60)


def console_errors():
    return [entry["message"] for entry in driver.get_log("browser")
            if entry["level"] == "SEVERE" and "favicon.ico" not in entry["message"]]


def writes():
    return [line for line in tree.recorded() if " W " in line]


progress = "starting"
try:
    # Every page loads without a console error and builds all its objects.
    pages = sorted(name for name in os.listdir(tree.www) if name.endswith(".html") and name != "index.html")
    families = {}
    for page in pages:
        progress = "loading " + page
        driver.get(server.base + page)
        built = wait_for(lambda: driver.execute_script(
            "return typeof XCore !== 'undefined' && XCore.objects.length === G_objectList.filter(function(e) { return !!e; }).length"))
        check(built, "%s: not every object was built" % page)
        time.sleep(1.5)
        check(console_errors() == [], "%s: console errors" % page)
        for name, family in driver.execute_script(
                "return XCore.objects.map(function(o) { return [o.entry.objName, o.entry.objType]; })"):
            families.setdefault(family, (page, name))
    # Unknown types are reported in the page, not in the console.
    check(not driver.find_elements(By.ID, "XMessageList"), "a page reported an object type it does not know")

    # One screenshot per object family.
    for family, (page, name) in sorted(families.items()):
        driver.get(server.base + page)
        wait_for(lambda: driver.execute_script("return typeof XCore !== 'undefined' && XCore.objects.length > 0"))
        element = driver.find_element(By.ID, name + "_Obj")
        if element.size["width"] > 0 and element.size["height"] > 0:
            element.screenshot(os.path.join(shots, "web-%s.png" % family))

    # The open page: values pushed by the engine appear, heartbeats lift the overlays.
    driver.get(server.base + "Main_Room.html")
    wait_for(lambda: driver.execute_script("return typeof XCore !== 'undefined' && XCore.objects.length > 0"))
    check(wait_for(lambda: driver.find_element(By.ID, "X_11_Value").get_attribute("value") == "-4.0 dB"),
          "the pushed level did not appear: %r" % driver.find_element(By.ID, "X_11_Value").get_attribute("value"))
    check(wait_for(lambda: driver.find_element(By.ID, "X_11_Off").value_of_css_property("display") == "none"),
          "the overlay stayed while the device beats")
    tree.recorded()

    # A click on the toggle button writes the mode's maximum.
    driver.find_element(By.ID, "X_13_Obj").click()
    check(wait_for(lambda: any(line.endswith("tcpclient 001122334455 0 GAIN___A 3 W 3 2 0 2 3") for line in tree.recorded())),
          "the click sent no write of the toggle")

    # A drag on the slider writes the level.
    engine.level = -40
    slider = driver.find_element(By.ID, "X_11_Obj")
    ActionChains(driver).move_to_element_with_offset(slider, 0, 40).click_and_hold().move_by_offset(0, -60).release().perform()
    check(wait_for(lambda: any(" W 3 2 0 1 " in line for line in tree.recorded())), "the drag sent no write of the level")

    # Stopped heartbeats: the overlay comes back after the countdown.
    engine.beating = False
    check(wait_for(lambda: driver.find_element(By.ID, "X_11_Off").value_of_css_property("display") == "block", 8),
          "the overlay did not come back without heartbeats")
    engine.beating = True
    check(console_errors() == [], "Main_Room.html: console errors after the changes")

    # The login pages.
    driver.get(server.base + "index.html")
    driver.find_element(By.CSS_SELECTOR, "input[value='Lobby']").click()
    check(wait_for(lambda: driver.title == "Control Page Login"), "no login page: %r" % driver.title)
    check("Please enter password for control page" in driver.page_source, "the login header is missing")
    driver.find_element(By.NAME, "password").send_keys("wrong")
    driver.find_element(By.CSS_SELECTOR, "input[value='Login']").click()
    check(wait_for(lambda: driver.title == "Login Error"), "no login error page: %r" % driver.title)
    check("Incorrect Password" in driver.page_source, "no Incorrect Password header")
    check(driver.find_elements(By.CSS_SELECTOR, "input[value='Back']") and driver.find_elements(By.CSS_SELECTOR, "input[value='Home']"),
          "no Back and Home buttons")
    driver.find_element(By.CSS_SELECTOR, "input[value='Back']").click()
    check(wait_for(lambda: driver.title == "Control Page Login"), "Back did not return to the login page")
    driver.find_element(By.NAME, "password").send_keys("a<b&c")
    driver.find_element(By.CSS_SELECTOR, "input[value='Login']").click()
    check(wait_for(lambda: driver.current_url.endswith("/Lobby.html")), "the password did not open the page: %r" % driver.current_url)
    check(wait_for(lambda: driver.execute_script("return typeof XCore !== 'undefined' && XCore.objects.length === 3")),
          "the protected page did not build")
    driver.find_element(By.CSS_SELECTOR, "input.XHomeButton").click()
    check(wait_for(lambda: driver.current_url.endswith("/index.html")), "Home did not go home")
    check(console_errors() == [], "console errors on the login pages")
    progress = "done"
except Exception as error:
    failures.append("%s: %s: %s" % (progress, type(error).__name__, str(error).splitlines()[0] if str(error) else ""))
finally:
    engine.running = False
    driver.quit()
    server.stop()

if failures:
    # The driver's entries begin with their time in brackets (the lines between
    # are the bodies of its messages); the server logs a line per request.
    for log, count in ((driver_log, 40), (server_log, 150)):
        if os.path.exists(log):
            with open(log, errors="replace") as f:
                lines = [line[:300].rstrip("\n") for line in f if log != driver_log or line.startswith("[")]
            print("--- the last %d entries of %s" % (count, log))
            print("\n".join(lines[-count:]))

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("browser checks passed: %d families" % len(families))
