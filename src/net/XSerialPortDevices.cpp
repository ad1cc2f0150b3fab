/*
 * Turns COM-style port names into Linux device paths and port configurations into termios
 * settings. A listing scans the tty entries under the sys root, numbers them, and joins them with
 * the by-id links under the dev root; a lookup tries the registered names first and falls back to
 * that listing. Roots, registrations and hooks are process-wide behind one mutex. That mutex is
 * held just long enough to copy or change a value, and is released before directories are scanned
 * or a hook runs.
 */
#include "net/XSerialPortDevices.h"
#include "core/app/XLog.h"
#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

namespace
{
    // Guards the roots, the registered names and the hooks: set by tests and
    // start-up code, read by any thread that opens or lists ports.
    std::mutex& stateLock()
    {
        // Built on first use, so code that runs during static initialisation elsewhere can already
        // take the lock.
        static std::mutex m;
        return m;
    }

    // Touch these fields only with stateLock held, and take copies out rather than references,
    // because another thread may change them once the lock is released.
    struct State
    {
        juce::String sysRoot = "/sys";
        juce::String devRoot = "/dev";
        std::map<juce::String, juce::String> registered;   // upper-case COM name -> device path
        std::function<void (const termios&)> settingsHook;
        std::function<void (int)> writeHook;
        std::function<void (int)> receivedHook;
    };

    State& state()
    {
        static State s;
        return s;
    }

    // The number after a kernel name's prefix, -1 when the name is not prefix + digits.
    int numberAfter (const juce::String& name, const char* prefix)
    {
        if (! name.startsWith (prefix))
            return -1;
        const auto digits = name.substring ((int) std::strlen (prefix));
        // At most six digits keeps the value, and the offsets scanPorts adds, well inside an int.
        // "ttyS" alone is refused, and so is "ttySAC0", whose rest "AC0" is not a number.
        if (digits.isEmpty() || ! digits.containsOnly ("0123456789") || digits.length() > 6)
            return -1;
        return digits.getIntValue();
    }

    // kernelName is both the entry name under class/tty and the file name under the dev root;
    // number is the n of "COMn".
    struct Port
    {
        juce::String kernelName;
        int number = 0;
    };

    std::vector<Port> scanPorts (const juce::String& sysRoot)
    {
        std::vector<juce::String> names;
        for (const auto& entry : juce::RangedDirectoryIterator (juce::File (sysRoot + "/class/tty"), false, "*",
                                                                juce::File::findFilesAndDirectories))
        {
            const auto dir = entry.getFile();
            // Virtual terminals also appear in class/tty but have no "device" entry, which keeps
            // them out of the list.
            if (dir.getChildFile ("device").exists())
                names.push_back (dir.getFileName());
        }
        // Directory order is arbitrary, and the numbers given to the other names below depend on
        // position, so the order has to be fixed first. It is text order: ttyS10 comes before
        // ttyS2.
        std::sort (names.begin(), names.end());

        std::vector<Port> ports;
        int others = 0;
        for (const auto& name : names)
        {
            int n = numberAfter (name, "ttyS");
            // A non-negative n means the prefix matched. ttyS0 becomes COM1, ttyUSB0 COM33 and
            // ttyACM1 COM66.
            if (n >= 0)
                ports.push_back ({ name, n + 1 });
            else if ((n = numberAfter (name, "ttyUSB")) >= 0)
                ports.push_back ({ name, n + 33 });
            else if ((n = numberAfter (name, "ttyACM")) >= 0)
                ports.push_back ({ name, n + 65 });
            else
                ports.push_back ({ name, 97 + others++ });
        }
        return ports;
    }

    // Kernel name -> the name of the by-id link that points at it.
    std::map<juce::String, juce::String> friendlyNames (const juce::String& devRoot)
    {
        std::map<juce::String, juce::String> result;
        for (const auto& entry : juce::RangedDirectoryIterator (juce::File (devRoot + "/serial/by-id"), false, "*",
                                                                juce::File::findFilesAndDirectories))
        {
            const auto link = entry.getFile();
            if (! link.isSymbolicLink())
                continue;
            const auto target = link.getNativeLinkedTarget();
            // Links are usually relative: "../../ttyUSB0" gives "ttyUSB0", the same form as
            // Port::kernelName, which XlistPorts looks up. When two links point at one device, the
            // one visited last is kept.
            const auto kernelName = target.fromLastOccurrenceOf ("/", false, false);
            if (kernelName.isNotEmpty())
                result[kernelName] = link.getFileName();
        }
        return result;
    }

    // Matches exact rates only, so 14400 gives B0. B0 can serve as "not found" because in termios
    // it means hang up and is no usable line rate.
    speed_t speedOf (int baudRate)
    {
        static const std::pair<int, speed_t> speeds[] = {
            { 50, B50 }, { 75, B75 }, { 110, B110 }, { 134, B134 }, { 150, B150 }, { 200, B200 }, { 300, B300 },
            { 600, B600 }, { 1200, B1200 }, { 1800, B1800 }, { 2400, B2400 }, { 4800, B4800 }, { 9600, B9600 },
            { 19200, B19200 }, { 38400, B38400 }, { 57600, B57600 }, { 115200, B115200 }, { 230400, B230400 },
            { 460800, B460800 }, { 500000, B500000 }, { 576000, B576000 }, { 921600, B921600 },
            { 1000000, B1000000 }, { 1152000, B1152000 }, { 1500000, B1500000 }, { 2000000, B2000000 },
        };
        for (const auto& [rate, speed] : speeds)
            if (rate == baudRate)
                return speed;
        return B0;
    }
}

juce::StringPairArray XSerialPortDevices::XlistPorts()
{
    juce::String sysRoot, devRoot;
    {
        // Both roots are copied under one lock, so a scan works with a matching pair even if
        // XsetRoots runs meanwhile.
        std::lock_guard<std::mutex> lock (stateLock());
        sysRoot = state().sysRoot;
        devRoot = state().devRoot;
    }

    // The flag makes key lookups ignore case.
    juce::StringPairArray result (true);
    const auto friendly = friendlyNames (devRoot);
    for (const auto& port : scanPorts (sysRoot))
    {
        const auto f = friendly.find (port.kernelName);
        const auto name = f != friendly.end() ? f->second : port.kernelName;
        // The COM number in the key keeps two ports with the same friendly name apart. Without a
        // link the kernel name stands in: "ttyUSB0 (COM33)" maps to "/dev/ttyUSB0" with the
        // default roots.
        result.set (name + " (COM" + juce::String (port.number) + ")", devRoot + "/" + port.kernelName);
    }
    return result;
}

juce::StringPairArray XenumerateSerialPorts()
{
    return XSerialPortDevices::XlistPorts();
}

juce::String XSerialPortDevices::XgetDevicePath (const juce::String& portName)
{
    if (portName.isEmpty())
        return {};
    {
        // This scope must end before XlistPorts is called: that takes the same non-recursive mutex
        // and would deadlock.
        std::lock_guard<std::mutex> lock (stateLock());
        const auto r = state().registered.find (portName.toUpperCase());
        if (r != state().registered.end())
            return r->second;
    }
    const auto ports = XlistPorts();
    // The brackets make the match exact: "COM3" is sought as "(COM3)", which "(COM33)" does not
    // end with.
    for (const auto& key : ports.getAllKeys())
        if (key.endsWithIgnoreCase ("(" + portName + ")"))
            return ports[key];
    return {};
}

void XSerialPortDevices::XregisterDevice (const juce::String& portName, const juce::String& devicePath)
{
    std::lock_guard<std::mutex> lock (stateLock());
    // Stored in upper case because XgetDevicePath looks names up that way. Registering a name
    // again replaces its path.
    state().registered[portName.toUpperCase()] = devicePath;
}

void XSerialPortDevices::XforgetDevices()
{
    std::lock_guard<std::mutex> lock (stateLock());
    state().registered.clear();
}

void XSerialPortDevices::XsetRoots (const juce::String& sysRoot, const juce::String& devRoot)
{
    std::lock_guard<std::mutex> lock (stateLock());
    state().sysRoot = sysRoot;
    state().devRoot = devRoot;
}

void XSerialPortDevices::XresetRoots()
{
    // XsetRoots takes the lock itself, so it must not be held here.
    XsetRoots ("/sys", "/dev");
}

bool XSerialPortDevices::XapplyConfig (termios& t, int baudRate, int dataBits, int parity, int stopBits, int flowControl)
{
    // Checked before anything is changed, so a false return leaves the caller's settings as they
    // were.
    const speed_t speed = speedOf (baudRate);
    if (speed == B0)
        return false;

    // Has to come before the steps below: it selects eight data bits without parity and clears
    // IXON, which would undo them.
    cfmakeraw (&t);
    // CLOCAL ignores the modem control lines, and CREAD turns the receiver on.
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cc[VMIN] = 0;     // a read returns at once with what has arrived
    t.c_cc[VTIME] = 0;
    cfsetispeed (&t, speed);
    cfsetospeed (&t, speed);

    // CSIZE is a field of several bits, so the old size must be cleared before a new one is or-ed
    // in.
    t.c_cflag &= ~(tcflag_t) CSIZE;
    // Only the low byte counts, and a size other than 5, 6 or 7 gives eight bits.
    switch (dataBits & 0xFF)
    {
        case 5: t.c_cflag |= CS5; break;
        case 6: t.c_cflag |= CS6; break;
        case 7: t.c_cflag |= CS7; break;
        default: t.c_cflag |= CS8; break;
    }

    t.c_cflag &= ~(tcflag_t) (PARENB | PARODD | CMSPAR);
    t.c_iflag &= ~(tcflag_t) INPCK;
    // 1 is odd, 2 even, 3 space and 4 mark parity; other values mean none. CMSPAR fixes the parity
    // bit, and PARODD then picks mark instead of space.
    switch (parity)
    {
        case 1: t.c_cflag |= PARENB | PARODD; break;
        case 2: t.c_cflag |= PARENB; break;
        case 3: t.c_cflag |= PARENB | CMSPAR; break;
        case 4: t.c_cflag |= PARENB | PARODD | CMSPAR; break;
        default: break;
    }
    if ((t.c_cflag & PARENB) != 0)
        t.c_iflag |= INPCK;

    t.c_cflag &= ~(tcflag_t) CSTOPB;
    if (stopBits == 1)
        XUtilityLog::XwriteLog (XUtilityLog::XLOG_WARNING,
                                "XSerialPort::XopenSerialPort: one and a half stop bits are not available, two are used");
    // 0 and unlisted values keep one stop bit.
    if (stopBits == 1 || stopBits == 2)
        t.c_cflag |= CSTOPB;

    // Output flow on DSR and the XON/XOFF limits have no POSIX counterpart.
    t.c_cflag &= ~(tcflag_t) CRTSCTS;
    // Both kinds of flow control are cleared first, since the caller's settings may carry flags
    // that cfmakeraw leaves alone, such as CRTSCTS and IXOFF.
    t.c_iflag &= ~(tcflag_t) (IXON | IXOFF | IXANY);
    if (flowControl == 1)
        t.c_cflag |= CRTSCTS;
    else if (flowControl == 2)
        t.c_iflag |= IXON | IXOFF;
    return true;
}

void XSerialPortDevices::XsetSettingsHook (std::function<void (const termios&)> hook)
{
    std::lock_guard<std::mutex> lock (stateLock());
    state().settingsHook = std::move (hook);
}

void XSerialPortDevices::XsetWriteHook (std::function<void (int)> hook)
{
    std::lock_guard<std::mutex> lock (stateLock());
    state().writeHook = std::move (hook);
}

void XSerialPortDevices::xcallSettingsHook (const termios& settings)
{
    // The hook is copied under the lock and called after its release, so it may itself call the
    // setters here without deadlock. A hook being replaced can therefore still run once more on
    // another thread.
    std::function<void (const termios&)> hook;
    {
        std::lock_guard<std::mutex> lock (stateLock());
        hook = state().settingsHook;
    }
    if (hook)
        hook (settings);
}

void XSerialPortDevices::xcallWriteHook (int count)
{
    std::function<void (int)> hook;
    {
        std::lock_guard<std::mutex> lock (stateLock());
        hook = state().writeHook;
    }
    if (hook)
        hook (count);
}

void XSerialPortDevices::XsetReceivedHook (std::function<void (int)> hook)
{
    std::lock_guard<std::mutex> lock (stateLock());
    state().receivedHook = std::move (hook);
}

void XSerialPortDevices::xcallReceivedHook (int count)
{
    std::function<void (int)> hook;
    {
        std::lock_guard<std::mutex> lock (stateLock());
        hook = state().receivedHook;
    }
    if (hook)
        hook (count);
}
