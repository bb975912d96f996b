// Serial ports and pseudo-terminals on termios (see serial.h).
#include "host/serial.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "host/clock.h"

namespace host {

namespace {

struct BaudEntry {
    uint32_t baud;
    speed_t speed;
};
// The one list of supported speeds, searched in both directions: configure() looks up the speed_t
// for a number, settings() the number for a speed_t. A rate added here becomes valid for both.
const BaudEntry kBauds[] = {{50, B50},         {75, B75},         {110, B110},       {134, B134},
                            {150, B150},       {200, B200},       {300, B300},       {600, B600},
                            {1200, B1200},     {1800, B1800},     {2400, B2400},     {4800, B4800},
                            {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600},
                            {115200, B115200}, {230400, B230400}};

// Reads errno at the moment of the call, so call it before anything that may overwrite errno, such
// as the close() in the error paths below.
std::string errorText(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

void rawTermios(termios& t) {
    ::cfmakeraw(&t);
    // CLOCAL makes the terminal ignore the carrier line, so a peer that raises no modem signals
    // can still be talked to; CREAD turns the receiver on.
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cflag &= ~tcflag_t(CRTSCTS);
    // With VMIN and VTIME both 0 a read returns at once with whatever is there, even nothing. All
    // waiting is therefore done by waitReady(), never inside read().
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
}

// Starts from the current attributes and changes only what rawTermios() touches, so the line speed
// stays as it was. On false, errno is that of the failed termios call.
bool makeRaw(int fd) {
    termios t{};
    if (::tcgetattr(fd, &t) != 0) return false;
    rawTermios(t);
    return ::tcsetattr(fd, TCSANOW, &t) == 0;
}

// Polls the descriptor until one of `events` (or a hang-up or error) is reported or the
// time-out has passed on the host clock; real waits are short slices so that a virtual
// clock governs the time-out. Returns the events seen, 0 on a time-out.
short waitReady(int fd, short events, uint32_t timeoutMs) {
    const uint32_t start = tickCount();
    for (;;) {
        pollfd p{fd, events, 0};
        // Unsigned subtraction keeps the elapsed time right when the tick count wraps: a start of
        // 0xFFFFFFF0 and a present count of 0x10 give 32.
        const uint32_t passed = tickCount() - start;
        // A time-out of 25 on a clock running in step gives slices of about 10, 10 and 5. Once the
        // time is up the slice is 0, so even a time-out of 0 polls the descriptor once.
        const int slice = passed >= timeoutMs ? 0 : int(std::min<uint32_t>(timeoutMs - passed, 10));
        const int r = ::poll(&p, 1, slice);
        if (r > 0) return p.revents;
        // An interrupted poll goes on to the time check and tries again; other failures are turned
        // into POLLERR so that callers handle them like a broken line.
        if (r < 0 && errno != EINTR) return POLLERR;
        if (tickCount() - start >= timeoutMs) return 0;
    }
}

// Owns its descriptors and closes them when destroyed. The descriptor must arrive raw and
// non-blocking, since read() and write() do their waiting in waitReady() and expect the system
// calls to return at once. m_hungUp only ever goes from false to true: once a hang-up is seen,
// reads and writes return -1 for the rest of the object's life.
class PosixSerialPort final : public SerialPort {
public:
    PosixSerialPort(int fd, std::string path, int keepOpen) : m_fd(fd), m_keep(keepOpen), m_path(std::move(path)) {
        int bits = 0;
        // Asking once whether the modem lines can be read decides m_lines for good; where the
        // request fails, setLine() and modemLines() leave the device alone.
        m_lines = ::ioctl(m_fd, TIOCMGET, &bits) == 0;
    }
    ~PosixSerialPort() override {
        ::close(m_fd);
        if (m_keep >= 0) ::close(m_keep);
    }
    // A copy would close the same descriptors a second time.
    PosixSerialPort(const PosixSerialPort&) = delete;
    PosixSerialPort& operator=(const PosixSerialPort&) = delete;

    bool configure(const SerialSettings& s) override {
        const BaudEntry* baud = nullptr;
        for (const auto& b : kBauds)
            if (b.baud == s.baud) baud = &b;
        // Unsupported values are turned down before the device is touched. This also keeps the
        // index into kSizes below within 0 to 3.
        if (!baud || s.dataBits < 5 || s.dataBits > 8 || (s.stopBits != 1 && s.stopBits != 2)) return false;
        termios t{};
        if (::tcgetattr(m_fd, &t) != 0) return false;
        rawTermios(t);
        // The character size is a field of several bits, and cfmakeraw has already set it to CS8.
        // Without clearing it, OR-ing in a smaller size would leave 8 bits; old parity and stop
        // bits would linger likewise.
        t.c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CSTOPB | CMSPAR);
        static const tcflag_t kSizes[4] = {CS5, CS6, CS7, CS8};
        // 7 data bits pick kSizes[2], which is CS7.
        t.c_cflag |= kSizes[s.dataBits - 5];
        if (s.stopBits == 2) t.c_cflag |= CSTOPB;
        switch (s.parity) {
            case Parity::None:
                break;
            case Parity::Odd:
                t.c_cflag |= PARENB | PARODD;
                break;
            case Parity::Even:
                t.c_cflag |= PARENB;
                break;
            // CMSPAR makes the parity bit constant instead of computed: with PARODD it is always 1
            // (mark), without it always 0 (space).
            case Parity::Mark:
                t.c_cflag |= PARENB | PARODD | CMSPAR;
                break;
            case Parity::Space:
                t.c_cflag |= PARENB | CMSPAR;
                break;
        }
        if (::cfsetispeed(&t, baud->speed) != 0 || ::cfsetospeed(&t, baud->speed) != 0) return false;
        // Must be read before tcsetattr, as it is what the device is put back to when the new
        // settings were taken only in part.
        const SerialSettings before = settings();
        if (::tcsetattr(m_fd, TCSANOW, &t) != 0) return false;
        // tcsetattr succeeds when any part was taken: a device that changed only some of them
        // (a pseudo-terminal keeps 8 bits without parity) gets its previous settings back.
        const SerialSettings now = settings();
        if (now.baud == s.baud && now.dataBits == s.dataBits && now.parity == s.parity && now.stopBits == s.stopBits)
            return true;
        configure(before);
        return false;
    }

    SerialSettings settings() override {
        SerialSettings s;
        termios t{};
        // On failure the caller gets a default-constructed SerialSettings, not an error.
        if (::tcgetattr(m_fd, &t) != 0) return s;
        // Stays 0 when the device runs at a speed that is not in kBauds, so 0 means "unknown"
        // here. configure() refuses such a value.
        s.baud = 0;
        const speed_t speed = ::cfgetospeed(&t);
        for (const auto& b : kBauds)
            if (b.speed == speed) s.baud = b.baud;
        switch (t.c_cflag & CSIZE) {
            case CS5:
                s.dataBits = 5;
                break;
            case CS6:
                s.dataBits = 6;
                break;
            case CS7:
                s.dataBits = 7;
                break;
            default:
                s.dataBits = 8;
                break;
        }
        s.stopBits = (t.c_cflag & CSTOPB) ? 2 : 1;
        // PARENB has to be tested first: PARODD and CMSPAR mean nothing while parity is off. The
        // mapping is the reverse of the switch in configure().
        if (!(t.c_cflag & PARENB))
            s.parity = Parity::None;
        else if (t.c_cflag & CMSPAR)
            s.parity = (t.c_cflag & PARODD) ? Parity::Mark : Parity::Space;
        else
            s.parity = (t.c_cflag & PARODD) ? Parity::Odd : Parity::Even;
        return s;
    }

    // Returns the number of bytes read, 0 when nothing came in time, and -1 once the line has hung
    // up. It does not wait to fill the buffer: the first bytes to arrive end the call.
    int32_t read(uint8_t* buffer, size_t size, uint32_t timeoutMs) override {
        if (size == 0 || m_hungUp) return m_hungUp ? -1 : 0;
        const short ev = waitReady(m_fd, POLLIN, timeoutMs);
        if (ev == 0) return 0;
        // A raw terminal without data reads as 0, so only the poll tells a hang-up apart;
        // bytes still waiting are taken first.
        const ssize_t n = ::read(m_fd, buffer, size);
        // Data wins over a hang-up reported by the same poll; m_hungUp stays false here, and a
        // later call that finds no bytes reports the -1.
        if (n > 0) return int32_t(n);
        if (n < 0 && errno != EAGAIN && errno != EINTR) m_hungUp = true;
        if (ev & (POLLHUP | POLLERR | POLLNVAL)) m_hungUp = true;
        return m_hungUp ? -1 : 0;
    }

    // Returns the count of bytes taken, which is less than size if time runs out or the line drops
    // midway.
    int32_t write(const uint8_t* data, size_t size, uint32_t timeoutMs) override {
        if (m_hungUp) return -1;
        size_t done = 0;
        const uint32_t start = tickCount();
        while (done < size) {
            const uint32_t passed = tickCount() - start;
            // The time-out covers the whole transfer, not each piece: with 100 allowed and 30
            // already spent, the next wait gets 70. After that the wait is 0, so writing continues
            // only while the device is ready at once.
            const short ev = waitReady(m_fd, POLLOUT, passed >= timeoutMs ? 0 : timeoutMs - passed);
            if (ev & (POLLHUP | POLLERR | POLLNVAL)) {
                m_hungUp = true;
                break;
            }
            if (ev == 0) break;
            const ssize_t n = ::write(m_fd, data + done, size - done);
            if (n > 0) {
                done += size_t(n);
            } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
                m_hungUp = true;
                break;
            }
        }
        // Bytes sent before the hang-up are still reported; the -1 then comes from the check at
        // the top of the next call.
        if (m_hungUp && done == 0) return -1;
        return int32_t(done);
    }

    size_t available() override {
        int n = 0;
        if (::ioctl(m_fd, FIONREAD, &n) != 0 || n < 0) return 0;
        return size_t(n);
    }

    bool hungUp() override {
        if (!m_hungUp) {
            pollfd p{m_fd, POLLIN, 0};
            // poll reports a hang-up or error even though only POLLIN is asked for, and the
            // time-out of 0 keeps this from waiting.
            if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) m_hungUp = true;
        }
        return m_hungUp;
    }

    bool hasModemLines() const override { return m_lines; }

    bool setDtr(bool on) override { return setLine(TIOCM_DTR, on, m_dtr); }
    bool setRts(bool on) override { return setLine(TIOCM_RTS, on, m_rts); }

    ModemLines modemLines() override {
        ModemLines l;
        // DTR and RTS are the values last asked for through setDtr() and setRts(), false until
        // then, not read back from the device. The input lines keep their defaults when the device
        // cannot report them.
        l.dtr = m_dtr;
        l.rts = m_rts;
        int bits = 0;
        if (m_lines && ::ioctl(m_fd, TIOCMGET, &bits) == 0) {
            l.cts = bits & TIOCM_CTS;
            l.dsr = bits & TIOCM_DSR;
            l.dcd = bits & TIOCM_CD;
            l.ring = bits & TIOCM_RI;
        }
        return l;
    }

    const std::string& path() const override { return m_path; }

private:
    bool setLine(int bit, bool on, bool& state) {
        // Recorded before the device is tried, so modemLines() shows the request even on a port
        // without modem lines, where this returns false.
        state = on;
        if (!m_lines) return false;
        // TIOCMBIS and TIOCMBIC change only the bit passed, leaving the other lines as they are.
        return ::ioctl(m_fd, on ? TIOCMBIS : TIOCMBIC, &bit) == 0;
    }

    int m_fd;
    int m_keep;  // a pseudo-terminal's controller keeps its device side open
    std::string m_path;
    bool m_lines = false;
    bool m_hungUp = false;
    bool m_dtr = false;
    bool m_rts = false;
};

}  // namespace

std::unique_ptr<SerialPort> openSerialPort(const std::string& devicePath, std::string* error) {
    // O_NONBLOCK keeps open() from waiting for a carrier and later reads from blocking; O_NOCTTY
    // keeps the port from becoming the process's controlling terminal; O_CLOEXEC keeps it out of
    // programs started by exec.
    const int fd = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = errorText(devicePath);
        return nullptr;
    }
    if (!::isatty(fd) || !makeRaw(fd)) {
        if (error) *error = devicePath + ": not a serial device";
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<PosixSerialPort>(fd, devicePath, -1);
}

// An environment variable overrides the default path; an empty one counts as unset. Port 3 gives
// the value of HOST_SERIAL_COM3 or else /dev/ttyS2, as the device numbers start at 0. Numbers
// below 1 are treated as 1.
std::string serialDevicePath(int comPort) {
    if (comPort < 1) comPort = 1;
    const std::string name = "HOST_SERIAL_COM" + std::to_string(comPort);
    if (const char* v = std::getenv(name.c_str()); v && *v) return v;
    return "/dev/ttyS" + std::to_string(comPort - 1);
}

// Fills `out` only once both sides are open and raw; each failure closes what was opened so far
// and leaves `out` unchanged.
bool openPseudoTerminal(PseudoTerminal& out, std::string* error) {
    const int controller = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (controller < 0) {
        if (error) *error = errorText("posix_openpt");
        return false;
    }
    char name[128];
    // The device side can be opened only after grantpt and unlockpt, so they come before its name
    // is used.
    if (::grantpt(controller) != 0 || ::unlockpt(controller) != 0 || ::ptsname_r(controller, name, sizeof name) != 0) {
        if (error) *error = errorText("pseudo-terminal");
        ::close(controller);
        return false;
    }
    // The controller side stays raw too: what the test writes reaches the program unchanged.
    if (::fcntl(controller, F_SETFL, ::fcntl(controller, F_GETFL) | O_NONBLOCK) != 0 || !makeRaw(controller)) {
        if (error) *error = errorText("pseudo-terminal");
        ::close(controller);
        return false;
    }
    // Held open with the controller: the device side is raw from the start (nothing the
    // controller writes comes back as an echo) and survives the program closing its side.
    const int device = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (device < 0 || !makeRaw(device)) {
        if (error) *error = errorText(name);
        if (device >= 0) ::close(device);
        ::close(controller);
        return false;
    }
    // The port takes over both descriptors and closes them together. Its own path is empty; the
    // path for the other program to open goes into devicePath.
    out.controller = std::make_unique<PosixSerialPort>(controller, std::string(), device);
    out.devicePath = name;
    return true;
}

}  // namespace host
