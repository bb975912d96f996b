// The modem layer (see modem.h). Waits run on the host clock; every wait for the modem is
// bounded, so that a silent line ends a call with -1 instead of hanging the program.
#include "platform/input.h"
#include "platform/modem.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "host/clock.h"

// Drives a modem through the registers of a serial port and the text commands of the AT set.
// Modem_Interrupt puts received bytes into a ring, from which Modem_Get and the reply readers take
// them. Modem_Command sends a line, and Modem_Result then turns the answer into an index of
// Modem_Result_Texts. Modem_Init, Modem_Dial and Modem_Answer are built from these steps, and
// Modem_Open must come first, as it sets the line up and empties the ring.
const Modem_Uart* Modem_Port = nullptr;
// The position is the result code, so the order must stay: Modem_Dial and Modem_Answer test for 1,
// 5 and 10 as connections, and Modem_Answer for 2 as a ring.
const char* const Modem_Result_Texts[14] = {"OK",           "CONNECT",      "RING",         "NO CARRIER", "ERROR",
                                            "CONNECT 1200", "NO DIALTONE",  "BUSY",         "NO ANSWER",  "CONNECT 0600",
                                            "CONNECT 2400", "CARRIER 2400", "CONNECT 9600", "CONNECT 4800"};

namespace {

constexpr int32_t kRing = 1024;
constexpr uint32_t kTimeout = 5000;
uint8_t ring[kRing];
// Both indexes name the slot last used, not the next one; -1 means none yet, and equal indexes
// mean an empty ring.
std::atomic<int32_t> write_index{-1};
int32_t read_index = -1;
std::atomic<int32_t> count{0};
int32_t base = 0;
// A copy of what was last written to register 4, so that one bit can be changed while the others
// keep their state.
uint8_t modem_control = 0;

// Without a port, reads give 0 and writes do nothing.
uint8_t reg(int32_t offset) { return Modem_Port ? Modem_Port->read(offset) : 0; }
void set(int32_t offset, uint8_t v) {
    if (Modem_Port) Modem_Port->write(offset, v);
}

// A byte within the time-out, or -1; with the key break a pending key ends the wait.
int32_t next_byte(int key_break) {
    uint32_t start = host::tickCount();
    while (Modem_Count() == 0) {
        if (key_break && Key_Pending()) return -1;
        if (host::tickCount() - start >= kTimeout) return -1;
        host::sleepMs(1);
    }
    return Modem_Get();
}

}  // namespace

// Setting bit 0x80 of register 3 turns registers 0 and 1 into the speed divisor, so the divisor is
// written before the real line control value. Only its low byte is used, which limits it to 255.
int Modem_Open(int32_t b, int32_t divisor, int32_t line_control) {
    base = b;
    write_index = -1;
    read_index = -1;
    count = 0;
    set(3, 0x80);
    set(0, uint8_t(divisor));
    set(1, 0);
    set(3, uint8_t(line_control));
    // Bit 3 is the output that lets the port's interrupt through on a PC; without it
    // Modem_Interrupt would not be called.
    modem_control = uint8_t(reg(4) | 8);
    set(4, modem_control);
    set(1, 1);
    return 1;
}

int Modem_Close() {
    modem_control = uint8_t(modem_control & ~8);
    set(4, modem_control);
    set(1, 0);
    return 1;
}

// The byte is stored before the index and the count move, so a reader that sees the count rise
// finds it in place.
void Modem_Interrupt() {
    uint8_t b = reg(0);
    int32_t w = (write_index.load() + 1) % kRing;
    ring[w] = b;
    write_index.store(w);
    count.fetch_add(1);
}

int32_t Modem_Count() { return count.load(); }

// An empty ring gives 0, the same as a received zero byte, so callers that must tell them apart
// look at Modem_Count or Modem_Peek first.
uint8_t Modem_Get() {
    if (write_index.load() == read_index) return 0;
    read_index = (read_index + 1) % kRing;
    if (count.load() > 0) count.fetch_sub(1);
    return ring[read_index];
}

int32_t Modem_Peek() { return count.load() > 0 ? ring[(read_index + 1) % kRing] : -1; }

uint8_t Modem_Get_Wait() {
    int32_t b = next_byte(0);
    return b < 0 ? 0 : uint8_t(b);
}

void Modem_Put(uint8_t c) {
    // Without this check the ready bit would always read as 0, and every character would wait out
    // the full five seconds.
    if (!Modem_Port) return;
    uint32_t start = host::tickCount();
    while (!(reg(5) & 0x20))
        if (host::tickCount() - start >= kTimeout) return;
    set(0, c);
}

void Modem_Send(const char* text, int flag) {
    for (const char* p = text; p && *p; ++p) Modem_Put(uint8_t(*p));
    if (flag) Modem_Put(13);
}

void Modem_Command(const char* text) {
    Modem_Send(text, 1);
    Modem_Wait(18);
}

void Modem_Wait(uint32_t ms) { host::sleepMs(ms); }

// The second pass catches bytes that arrived during the first. Reading an empty ring changes
// nothing, so n may exceed the bytes waiting.
void Modem_Flush(int32_t n) {
    for (int32_t i = 0; i < n; ++i) Modem_Get();
    Modem_Wait(1);
    for (int32_t i = 0; i < n; ++i) Modem_Get();
}

// Mode 0 raises the line and any other value drops it.
void Modem_DTR(int32_t mode) {
    modem_control = uint8_t(mode == 0 ? modem_control | 1 : modem_control & ~1);
    set(4, modem_control);
    Modem_Wait(18);
}

int Modem_Hangup() {
    Modem_DTR(1);
    return 0;
}

// Skips up to the first line feed, which also passes over an echoed command, then collects the
// next line. From CR LF OK CR LF it keeps OK and returns 0. The time-out applies to each byte, not
// to the whole reply. On -1 the answer is left untouched, so callers must not print it.
int32_t Modem_Result(char* answer, int key_break) {
    int32_t b;
    do {
        b = next_byte(key_break);
        if (b < 0) return -1;
    } while (b != 10);
    char line[65];
    int n = 0;
    for (;;) {
        b = next_byte(key_break);
        if (b < 0) return -1;
        if (b == 10) break;
        // A longer line keeps its first 64 characters.
        if (n < 64) line[n++] = char(b);
    }
    if (n > 0) --n;  // the carriage return
    line[n] = 0;
    if (answer) std::strcpy(answer, line);
    for (int i = 0; i < 14; ++i)
        if (std::strcmp(line, Modem_Result_Texts[i]) == 0) return i;
    // An unknown text counts as ERROR; the answer still holds the real words.
    return 4;
}

int32_t Modem_Ring_Check() {
    if (Modem_Count() == 0) return -1;
    Modem_Wait(4);
    auto polled = [](int32_t* b) {
        // Gives up on a byte after 32 waits of 1 ms, so that a check for a ring stays short.
        for (int empty = 0; Modem_Count() == 0; ++empty) {
            if (empty >= 32) return false;
            Modem_Wait(1);
        }
        *b = Modem_Get();
        return true;
    };
    int32_t b = 0;
    do {
        if (!polled(&b)) {
            Modem_Flush(256);
            return -1;
        }
    } while (b != 10);
    char line[65];
    int n = 0;
    for (;;) {
        if (!polled(&b) || n >= 64) {
            Modem_Flush(256);
            return -1;
        }
        if (b == 10) break;
        line[n++] = char(b);
    }
    if (n > 0) --n;
    line[n] = 0;
    if (std::strcmp(line, "RING") != 0) {
        // Clears the rest, so the next check does not start in the middle of an old message.
        Modem_Flush(256);
        return -1;
    }
    return 1;
}

int32_t Modem_Init(const char* setup) {
    char answer[65];
    Modem_Command("ATZ");
    int32_t r = Modem_Result(answer, 1);
    std::printf("ATZ: %s\n", r < 0 ? "" : answer);
    if (r != 0) return -1;
    // Tells the modem to hang up when DTR drops, which Modem_Hangup relies on.
    Modem_Command("AT&D2");
    r = Modem_Result(answer, 0);
    std::printf("AT&D2: %s\n", r < 0 ? "" : answer);
    // Passes the result itself on, so callers should test for 1 rather than for -1.
    if (r != 0) return r;
    Modem_Command("AT&M0");
    r = Modem_Result(answer, 1);
    std::printf("AT&M0: %s\n", r < 0 ? "" : answer);
    if (r != 0) return -1;
    // The extra command is optional and its answer is only printed; a refusal does not fail the
    // set-up.
    if (setup && std::strlen(setup) >= 2) {
        Modem_Command(setup);
        r = Modem_Result(answer, 0);
        std::printf("%s: %s\n", setup, r < 0 ? "" : answer);
    }
    return 1;
}

int32_t Modem_Dial(int32_t mode, const char* number) {
    Modem_Flush(256);
    Modem_DTR(0);
    Modem_Wait(18);
    char text[80];
    std::snprintf(text, sizeof text, mode == 1 ? "ATDT%s" : "ATDP%s", number ? number : "");
    std::printf("%s\n", text);
    Modem_Command(text);
    // The command has been sent by now, so its buffer is used again for the reply.
    int32_t r = Modem_Result(text, 1);
    std::printf("%s\n", r < 0 ? "" : text);
    if (r == 1 || r == 5 || r == 10) return r;
    Modem_Hangup();
    return -1;
}

int32_t Modem_Answer() {
    Modem_Flush(256);
    Modem_Hangup();
    Modem_DTR(0);
    if (Modem_Result(nullptr, 1) != 2) return -1;
    Modem_Command("ATA");
    int32_t r = Modem_Result(nullptr, 1);
    if (r == 1 || r == 5 || r == 10) return r;
    Modem_Hangup();
    // A failed call can return a code such as 3, so success is 1, 5 or 10 and not merely a
    // positive number.
    return r;
}
