"""The device-shaped tree the server scripts run in, and php -S serving it.

<work>/www holds the site's pages, index.html and object lists with the
runtime's styles, javascript and cgi folders; <work>/conf the site's
configuration files (plus one parameter only the protected first page
shows); <work>/bin stub device programs that record their arguments in
<work>/argv.log (and fail while <work>/fail exists); <work>/tmp/pipe the
update pipes.
"""
import os
import shutil
import signal
import socket
import stat
import subprocess
import time

STUB = """#!/bin/sh
printf '%s\\n' "$0 $*" >> {log}
[ -e {fail} ] && exit 3
case "$1" in
  readpage) printf '%s\\n' 'noise' '<DSP DEV="0x001122334455" NAME="GAIN___A" MT="3" MOD="3" CH="2" AUX="0" PARAM="1" V="-55"></DSP>' \\
            '<DSP DEV="0x001122334455" NAME="GAIN___A" MT="3" MOD="3" CH="2" AUX="0" PARAM="9" V="7"></DSP>' '<DSP broken' ;;
  *) printf '%s\\n' '<DSP DEV="0x001122334455" NAME="GAIN___A" MT="3" MOD="3" CH="2" AUX="0" PARAM="1" V="12"></DSP>' ;;
esac
"""


class DeviceTree:
    def __init__(self, site, runtime, work):
        self.www = os.path.join(work, "www")
        self.conf = os.path.join(work, "conf")
        self.binary = os.path.join(work, "bin")
        self.pipes = os.path.join(work, "tmp", "pipe")
        self.argv_log = os.path.join(work, "argv.log")
        self.fail_flag = os.path.join(work, "fail")
        for folder in (self.www, self.conf, self.binary, self.pipes):
            os.makedirs(folder, exist_ok=True)
        for name in os.listdir(site):
            path = os.path.join(site, name)
            if name.endswith(".html"):
                shutil.copy(path, self.www)
            elif name.endswith(".conf"):
                shutil.copy(path, self.conf)
        shutil.copytree(os.path.join(site, "javascript"), os.path.join(self.www, "javascript"), dirs_exist_ok=True)
        for folder in ("styles", "javascript", "cgi"):
            shutil.copytree(os.path.join(runtime, folder), os.path.join(self.www, folder), dirs_exist_ok=True)

        # A parameter only the protected first page shows.
        server_conf = os.path.join(self.conf, "webserver.conf")
        with open(server_conf) as f:
            text = f.read()
        text = text.replace("</DSP_DATA>", '<DSP DEV="0x001122334455" NAME="GAIN___A" MT="3" MOD="3" CH="2" AUX="0" PARAM="9" PAGE="0" >'
                            "</DSP>\n</DSP_DATA>")
        with open(server_conf, "w") as f:
            f.write(text)

        for program in ("tcpclient", "php_interface"):
            path = os.path.join(self.binary, program)
            with open(path, "w") as f:
                f.write(STUB.format(log=self.argv_log, fail=self.fail_flag))
            os.chmod(path, stat.S_IRWXU)

    def recorded(self):
        """The program calls since the last call, each "<program> <arguments>"."""
        if not os.path.exists(self.argv_log):
            return []
        with open(self.argv_log) as f:
            lines = [line.rstrip("\n") for line in f]
        os.remove(self.argv_log)
        return lines


class PhpServer:
    """php -S on 127.0.0.1 and a free port, with workers for the event streams."""

    def __init__(self, root, log=None):
        """log: a file for the server's request lines (its stderr), or None."""
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            self.port = s.getsockname()[1]
        env = dict(os.environ, PHP_CLI_SERVER_WORKERS="4")
        # A process group of its own: the workers are ended with the server.
        errors = open(log, "w") if log else subprocess.DEVNULL
        self.process = subprocess.Popen(["php", "-S", "127.0.0.1:%d" % self.port, "-t", root], env=env,
                                        stdout=subprocess.DEVNULL, stderr=errors, start_new_session=True)
        if log:
            errors.close()
        self.base = "http://127.0.0.1:%d/" % self.port
        for _ in range(100):
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=0.2).close()
                break
            except OSError:
                time.sleep(0.05)

    def stop(self):
        """Ends the server and its workers (its process group)."""
        for sig in (signal.SIGTERM, signal.SIGKILL):
            try:
                os.killpg(self.process.pid, sig)
            except ProcessLookupError:
                break
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                continue
            # The workers may outlive the parent for a moment.
            time.sleep(0.2)
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
