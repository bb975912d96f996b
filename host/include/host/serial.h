// Stands in for a PC serial port (the 8250/16550 UART behind COM1 and COM2): a character
// device opened by path, its line settings, reads and writes with time-outs, and the modem
// control and status lines.
//
// Devices: COM port n maps to the device path in the environment variable HOST_SERIAL_COM<n>
// (for example HOST_SERIAL_COM2=/dev/ttyUSB0 or a pseudo-terminal's /dev/pts/N), else to
// /dev/ttyS<n-1>, the way HOST_CD_DRIVE names the CD drive.
//
// Settings: any baud rate of the list below (others are refused), 5 to 8 data bits, parity
// none, odd, even, mark or space, 1 or 2 stop bits. Ports are opened raw: no echo, no line
// editing, no translation of carriage returns or line feeds, no flow control.
//
// Time-outs are milliseconds of the host clock (clock.h); 0 means "only what is there now".
// Under a virtual clock a wait ends once the test has advanced past it (the device is polled
// in short real-time slices meanwhile). read() returns the bytes read (0 on a time-out) or -1
// once the far side has hung up; write() returns the bytes written within the time-out or -1.
//
// Pseudo-terminals stand in for a modem in tests: the program opens the device side like a
// serial port, the test plays the modem on the controller side. A pseudo-terminal cannot
// model everything a serial line has:
// - no modem lines: hasModemLines() is false, setDtr()/setRts() keep the state asked for and
//   report it back in modemLines() but reach no one; CTS, DSR, DCD and RI read as off. The
//   far side cannot see DTR fall, so "hang up by dropping DTR" is only the state kept.
// - it carries 8 data bits without parity only: other word formats are refused; the line
//   rate and stop bits are kept with the settings but do not slow the bytes down.
// - carrier loss is the controller closing: the device side then reports hungUp() and read()
//   gives -1. Bytes not yet read when the controller closes are lost, as on a real line.
// The controller keeps the device side open itself, so the program may close and reopen its
// side without the controller seeing a hang-up.
//
// Threads: one port is used by one thread at a time; different ports are independent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace host {

enum class Parity { None, Odd, Even, Mark, Space };

struct SerialSettings {
    uint32_t baud = 9600;  ///< 50 ... 230400, the classic rates only
    int dataBits = 8;
    Parity parity = Parity::None;
    int stopBits = 1;
};

struct ModemLines {
    bool dtr = false;  ///< data terminal ready (as asked for by the program)
    bool rts = false;  ///< request to send (as asked for by the program)
    bool cts = false;  ///< clear to send
    bool dsr = false;  ///< data set ready
    bool dcd = false;  ///< carrier detect
    bool ring = false; ///< ring indicator
};

class SerialPort {
public:
    virtual ~SerialPort() = default;
    /// False for settings the device cannot take; the previous ones then stay.
    virtual bool configure(const SerialSettings& settings) = 0;
    /// The settings the device holds now.
    virtual SerialSettings settings() = 0;
    virtual int32_t read(uint8_t* buffer, size_t size, uint32_t timeoutMs) = 0;
    virtual int32_t write(const uint8_t* data, size_t size, uint32_t timeoutMs) = 0;
    /// Bytes waiting to be read now.
    virtual size_t available() = 0;
    /// True once the far side has gone (a pseudo-terminal's controller closed).
    virtual bool hungUp() = 0;
    /// Whether the device has modem lines (a pseudo-terminal has none).
    virtual bool hasModemLines() const = 0;
    /// Sets DTR; false when the device has no such line (the state asked for is kept anyway).
    virtual bool setDtr(bool on) = 0;
    virtual bool setRts(bool on) = 0;
    virtual ModemLines modemLines() = 0;
    /// The device path it was opened with (empty for a pseudo-terminal's controller).
    virtual const std::string& path() const = 0;
};

/// Opens a serial device (or a pseudo-terminal's device side) raw for reading and writing;
/// null with a reason in `error` when it is missing or not a terminal device.
std::unique_ptr<SerialPort> openSerialPort(const std::string& devicePath, std::string* error = nullptr);

/// The device path of COM port n (1-based), see the top.
std::string serialDevicePath(int comPort);

/// A pseudo-terminal pair: `controller` is the far end (the modem a test plays) and
/// `devicePath` the side a program opens with openSerialPort.
struct PseudoTerminal {
    std::unique_ptr<SerialPort> controller;
    std::string devicePath;
};
/// False with a reason when the system gives no pseudo-terminal.
bool openPseudoTerminal(PseudoTerminal& out, std::string* error = nullptr);

}  // namespace host
