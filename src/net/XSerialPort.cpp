/*
 * Opens a serial device exclusively in non-blocking mode and lets streams wait for, read and write
 * it while another thread may close it. Waiting is done in poll, on the device and on a wake-up
 * pipe together. Each device call holds useLock shared; XcloseHandle writes to the pipe to end the
 * waits, then takes the lock whole and closes. From then on the handle is -1 and the calls report
 * a closed port.
 */
#include "net/XSerialPort.h"
#include "net/XSerialPortDevices.h"
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

juce::String XSerialPort::XportNameFromDescription (const juce::String& description)
{
    const int at = description.indexOf ("COM");
    if (at < 0)
        return {};
    // "FT232R USB UART (COM3)" gives "COM3)", cut to "COM3"; "(COM12)" gives "COM12", kept whole.
    // The search is case-sensitive.
    const auto name = description.substring (at, at + 5);
    return name.containsChar (')') ? name.substring (0, 4) : name;
}

XSerialPort::XSerialPort (const juce::String& description, const XSerialPortConfig& config)
    : portName (XportNameFromDescription (description))
{
    const auto path = XSerialPortDevices::XgetDevicePath (portName);
    if (path.isEmpty())
        return;

    // Read and write, never the controlling terminal, no wait for the modem lines.
    const int fd = ::open (path.toRawUTF8(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;

    // Exclusive: TIOCEXCL for other users, the lock for every other open (root passes TIOCEXCL).
    termios settings {};
    if (::flock (fd, LOCK_EX | LOCK_NB) != 0 || ::ioctl (fd, TIOCEXCL) != 0 || ::tcgetattr (fd, &settings) != 0
        || ! XSerialPortDevices::XapplyConfig (settings, config.baudRate, config.dataBits, config.parity,
                                               config.stopBits, config.flowControl))
    {
        ::close (fd);
        return;
    }
    XSerialPortDevices::xcallSettingsHook (settings);
    if (::tcsetattr (fd, TCSANOW, &settings) != 0 || ::pipe2 (wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
    {
        ::close (fd);
        return;
    }
    // Published last: each earlier return leaves -1, so XisOpen is true only for a fully
    // configured port with its wake-up pipe.
    handle = fd;
}

XSerialPort::~XSerialPort()
{
    // The handle goes first, because calls still in progress poll the wake-up pipe closed below.
    XcloseHandle();
    for (int& end : wakePipe)
        if (end >= 0)
            ::close (end);
}

void XSerialPort::XcloseHandle()
{
    if (handle.load() < 0)
        return;
    // Wake every wait first, so the calls under the shared lock end at once.
    if (wakePipe[1] >= 0)
    {
        // Nothing reads this byte back, so the pipe stays readable and wakes all waiting threads,
        // not just one.
        const char wake = 1;
        (void) ! ::write (wakePipe[1], &wake, 1);
    }
    std::unique_lock<std::shared_mutex> lock (useLock);
    // When two threads close at once, the exchange gives the descriptor to one of them and -1 to
    // the other, so it is closed once.
    const int fd = handle.exchange (-1);
    if (fd >= 0)
    {
        ::ioctl (fd, TIOCNXCL);
        ::close (fd);
    }
}

bool XSerialPort::XwaitUntilReady (bool forWriting, int milliseconds)
{
    // Held through the whole poll, which is why a close has to wake the wait before it asks for
    // the lock.
    std::shared_lock<std::shared_mutex> lock (useLock);
    const int fd = handle.load();
    if (fd < 0)
        return false;
    pollfd fds[2] = { { fd, (short) (forWriting ? POLLOUT : POLLIN), 0 }, { wakePipe[0], POLLIN, 0 } };
    // A time-out, a signal and a wake-up all give false, the last even when the device has bytes
    // ready.
    if (::poll (fds, 2, milliseconds) <= 0 || (fds[1].revents & POLLIN) != 0)
        return false;
    if ((fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0)
    {
        // A device that went away reports at once, every time: wait out the
        // time on the wake-up pipe alone instead, so the caller does not spin.
        ::poll (&fds[1], 1, milliseconds);
        return false;
    }
    return (fds[0].revents & (forWriting ? POLLOUT : POLLIN)) != 0;
}

int XSerialPort::XreadAvailable (void* destination, int maximum)
{
    std::shared_lock<std::shared_mutex> lock (useLock);
    const int fd = handle.load();
    if (fd < 0)
        return -1;
    const auto n = ::read (fd, destination, (size_t) maximum);
    if (n >= 0)
        return (int) n;
    // The conditional applies to the whole "or" chain: nothing to read yet or an interrupted call
    // gives 0, other errors -1.
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? 0 : -1;
}

int XSerialPort::XwriteSome (const void* source, int count)
{
    std::shared_lock<std::shared_mutex> lock (useLock);
    const int fd = handle.load();
    if (fd < 0)
        return -1;
    XSerialPortDevices::xcallWriteHook (count);
    // May take fewer bytes than asked: 60 of 100 returns 60, and the caller has to send the
    // remaining 40 itself.
    const auto n = ::write (fd, source, (size_t) count);
    if (n >= 0)
        return (int) n;
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? 0 : -1;
}

XSerialPort* XopenSerialPort (const juce::String& description, const XSerialPortConfig& config)
{
    // A failed open still returns an object, which the caller must release with XcloseSerialPort.
    return new XSerialPort (description, config);
}

void XcloseSerialPort (XSerialPort* port)
{
    // Null is allowed; the destructor closes the handle.
    delete port;
}

void XcloseSerialPortHandle (XSerialPort* port)
{
    if (port != nullptr)
        port->XcloseHandle();
}
