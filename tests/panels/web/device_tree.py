"""The device-shaped tree the server scripts run in, and php -S serving it.

<work>/www holds the site's pages, index.html and object lists with the
runtime's styles, javascript and cgi folders; <work>/conf the site's
configuration files (plus one parameter only the protected first page
shows); <work>/bin stub device programs that record their arguments in
<work>/argv.log (and fail while <work>/fail exists); <work>/tmp/pipe the
update pipes.
"""
import os
import select
import shutil
import signal
import socket
import stat
import subprocess
import threading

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
    """The site on 127.0.0.1 and a free port, each connection served by a php -S process that holds no other.

    A php -S process runs one script at a time and leaves unread, meanwhile, the connections it has already
    accepted; an update stream runs until its page is left, so behind it a page's next request (or the next page
    itself) could wait until the stream ended, which under load took a browser's page load past a minute. A
    device's web server serves its connections side by side: here a relay accepts each connection and hands it
    to a php -S process with nothing else to do (one is started when none is free), and takes that process back
    once it has logged the connection's end.
    """

    SPARES = 4

    def __init__(self, root, log=None):
        """log: a file for the servers' request lines (their stderr), or None."""
        self.root = root
        self.log = open(log, "a", buffering=1) if log else None
        self.log_lock = threading.Lock()
        self.lock = threading.Lock()
        self.free = []
        self.processes = []
        self.running = True
        self.listener = socket.socket()
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(128)
        self.port = self.listener.getsockname()[1]
        self.base = "http://127.0.0.1:%d/" % self.port
        for _ in range(self.SPARES):
            self.free.append(self._start())
        threading.Thread(target=self._accept, daemon=True).start()

    class _Backend:
        def __init__(self, process, port):
            self.process = process
            self.port = port
            self.client_port = None   # the relay's end of the connection it serves
            self.done = threading.Event()

    def _start(self):
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            port = s.getsockname()[1]
        # A process group of its own: ended with its children.
        process = subprocess.Popen(["php", "-S", "127.0.0.1:%d" % port, "-t", self.root], stdout=subprocess.DEVNULL,
                                   stderr=subprocess.PIPE, start_new_session=True, text=True, errors="replace")
        backend = self._Backend(process, port)
        with self.lock:
            self.processes.append(process)
        started = threading.Event()
        threading.Thread(target=self._read_log, args=(backend, started), daemon=True).start()
        started.wait(10)
        return backend

    def _read_log(self, backend, started):
        for line in backend.process.stderr:
            if " started" in line and "Development Server" in line:
                started.set()
            with self.log_lock:
                if self.log:
                    self.log.write(line)
            port = backend.client_port
            if port is not None and (":%d Closing" % port in line or ":%d Closed without" % port in line):
                backend.done.set()
        started.set()

    def _accept(self):
        while self.running:
            try:
                client, _ = self.listener.accept()
            except OSError:
                return
            threading.Thread(target=self._relay, args=(client,), daemon=True).start()

    def _relay(self, client):
        with self.lock:
            backend = self.free.pop() if self.free else None
        if backend is None:
            backend = self._start()
        backend.done.clear()
        try:
            upstream = socket.create_connection(("127.0.0.1", backend.port), timeout=10)
            upstream.settimeout(None)
        except OSError:
            client.close()
            return
        backend.client_port = upstream.getsockname()[1]
        sockets = {client: upstream, upstream: client}
        try:
            while self.running:
                readable, _, _ = select.select(list(sockets), [], [], 0.5)
                ended = False
                for side in readable:
                    data = side.recv(65536)
                    if not data:
                        ended = True
                        break
                    sockets[side].sendall(data)
                if ended:
                    break
        except OSError:
            pass
        # Either end closing closes both: a script still writing to a browser that left sees it at its next write.
        client.close()
        upstream.close()
        # Free again once php has finished with the connection (a stream's script ends at its next write).
        if self.running and backend.done.wait(30) and backend.process.poll() is None:
            backend.client_port = None
            with self.lock:
                self.free.append(backend)

    def stop(self):
        """Ends the relay and every php process with its group."""
        self.running = False
        try:
            self.listener.shutdown(socket.SHUT_RDWR)   # wakes the accepting thread
        except OSError:
            pass
        self.listener.close()
        with self.lock:
            processes = list(self.processes)
        for process in processes:
            for sig in (signal.SIGTERM, signal.SIGKILL):
                try:
                    os.killpg(process.pid, sig)
                except ProcessLookupError:
                    break
                try:
                    process.wait(5)
                    break
                except subprocess.TimeoutExpired:
                    continue
        with self.log_lock:
            if self.log:
                self.log.close()
                self.log = None
