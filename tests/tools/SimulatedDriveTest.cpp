// The simulated drive checked from outside: libmodbus, an independent Modbus
// master, talks to it over its pseudo-terminal, so that the drive cannot share
// a framing or CRC mistake with our own link code. TCP and the adapter
// datagrams are checked with plain sockets.

#include "tools/SimulatedDrive.h"
#include "link/NetAdapterProtocol.h"
#include "tests/common/TestPaths.h"
#include "tools/SimDriveRegisters.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <modbus.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

using namespace SimDrive;
using Bytes = std::vector<std::uint8_t>;

namespace {

// A libmodbus master on the drive's pseudo-terminal.
struct ModbusClient {
    // Owned by this client: created by modbus_new_rtu in the constructor, then closed and freed in
    // the destructor. Tests also pass it straight to libmodbus calls.
    modbus_t* ctx = nullptr;

    // Builds an RTU master at 9600 baud, 8N1, on the given path, with every request addressed to
    // the given station until modbus_set_slave is called again.
    ModbusClient(const std::string& path, int station)
    {
        ctx = modbus_new_rtu(path.c_str(), 9600, 'N', 8, 1);
        // These checks use EXPECT rather than ASSERT because gtest's fatal ASSERT macros cannot be
        // used in a constructor. A failure is recorded and construction carries on.
        EXPECT_NE(ctx, nullptr);
        // The station number is written into each request, and libmodbus expects it back in each
        // reply; a reply from another address fails with EMBBADSLAVE.
        modbus_set_slave(ctx, station);
        EXPECT_EQ(modbus_connect(ctx), 0) << modbus_strerror(errno);
        // Generous: a loaded CI machine may be slow to schedule the drive.
        modbus_set_response_timeout(ctx, 5, 0);
    }
    // The context is closed before it is freed, since modbus_close still uses it.
    ~ModbusClient()
    {
        modbus_close(ctx);
        modbus_free(ctx);
    }

    // Sends the request (its CRC added by libmodbus) and returns the raw
    // reply, CRC included; empty on failure.
    Bytes Raw(const Bytes& request)
    {
        // Drops bytes still waiting on the line, such as a late or cut reply from an earlier
        // exchange, so the confirmation read belongs to this request.
        modbus_flush(ctx);
        // The request starts with the station address and the function code, as the test vectors
        // do; libmodbus appends only the CRC.
        if (modbus_send_raw_request(ctx, request.data(), static_cast<int>(request.size())) < 0)
            return {};
        // Sized for the largest RTU frame libmodbus can receive, so no reply can overrun it.
        std::uint8_t reply[MODBUS_RTU_MAX_ADU_LENGTH];
        // Returns the reply length, or -1 on timeout, bad CRC or a wrong address. Any failure
        // becomes an empty vector.
        const int n = modbus_receive_confirmation(ctx, reply);
        return n < 0 ? Bytes {} : Bytes(reply, reply + n);
    }
};

// Appends the Modbus RTU CRC low byte first. For {1, 3, 0, 0, 0, 1} the CRC is 0x0A84, so 0x84
// then 0x0A are appended, the bytes hard-coded in the TCP test.
Bytes WithCrc(Bytes frame)
{
    const std::uint16_t crc = CSimulatedDrive::Crc16(frame.data(), frame.size());
    frame.push_back(crc & 0xFF);
    frame.push_back(crc >> 8);
    return frame;
}

// Uses EXPECT, since a function returning a value cannot use ASSERT. A drive that failed to start
// is still returned, and the test goes on to fail at its first exchange.
std::unique_ptr<CSimulatedDrive> StartDrive(SimDriveConfig config)
{
    auto drive = std::make_unique<CSimulatedDrive>(std::move(config));
    std::string error;
    EXPECT_TRUE(drive->Start(&error)) << error;
    return drive;
}

// Stations 1 and 3 share one model and version. Station 2 is left out, so a reply carrying address
// 2 comes from a station the drive does not have.
SimDriveConfig TwoStations(std::uint32_t model = 1202, int version = 1100)
{
    SimDriveConfig config;
    config.stations = { { 1, model, version }, { 3, model, version } };
    return config;
}

// Returns a blocking socket connected to ip:port that the caller must close, or -1 when connect
// fails.
int ConnectTcp(const std::string& ip, int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, ip.c_str(), &addr.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads exactly length bytes or what came within the time-out.
Bytes ReadSome(int fd, std::size_t length, int timeoutMs = 5000)
{
    Bytes out;
    // The deadline is fixed once, so the whole read, however many chunks it takes, never waits
    // longer than timeoutMs in total.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (out.size() < length) {
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p { fd, POLLIN, 0 };
        // Stops early on an expired deadline, a poll timeout or a poll error. The caller then gets
        // the bytes read so far, possibly none.
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0)
            break;
        std::uint8_t buf[256];
        // Each read asks only for the bytes still missing, so bytes past length stay in the socket
        // for a later read.
        const ssize_t n = ::read(fd, buf, std::min(sizeof buf, length - out.size()));
        // A read of 0 means the peer closed the socket; together with errors, it ends the loop
        // with a short result.
        if (n <= 0)
            break;
        out.insert(out.end(), buf, buf + n);
    }
    return out;
}

// A UDP socket on loopback, any port.
struct Udp {
    // The socket is opened in the member initializer, before the constructor body sets options on
    // it and binds it.
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    Udp()
    {
        // SO_BROADCAST is required before sendto may target a broadcast address such as
        // 127.255.255.255.
        const int one = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
        // The port is left at zero by the value-initialization, so bind lets the kernel pick a
        // free port.
        sockaddr_in addr {};
        addr.sin_family = AF_INET;
        inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    }
    ~Udp() { ::close(fd); }
    // Sends one datagram to ip:port. Results are not checked, and a failed send shows up as a
    // missing reply in Receive.
    void Send(const Bytes& data, const std::string& ip, int port)
    {
        sockaddr_in to {};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<std::uint16_t>(port));
        inet_pton(AF_INET, ip.c_str(), &to.sin_addr);
        ::sendto(fd, data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
    // One datagram and its sender's address, or nothing within the time-out.
    bool Receive(Bytes* data, std::string* from, int timeoutMs = 5000)
    {
        // Waits for a single datagram. Each call returns at most one, so callers loop to collect
        // replies from several modules.
        pollfd p { fd, POLLIN, 0 };
        if (::poll(&p, 1, timeoutMs) <= 0)
            return false;
        // A datagram longer than 1024 bytes is cut to the buffer by recvfrom.
        std::uint8_t buf[1024];
        sockaddr_in sender {};
        socklen_t length = sizeof sender;
        const ssize_t n = ::recvfrom(fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&sender), &length);
        if (n < 0)
            return false;
        data->assign(buf, buf + n);
        // The sender's dotted address is what tests compare against and use as a map key.
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &sender.sin_addr, text, sizeof text);
        *from = text;
        return true;
    }
};

} // namespace

TEST(SimulatedDrive, AnswersLibmodbusReadsAndWritesOnThePseudoTerminal)
{
    // The capacity register reads 1202, which is 0x4B2, the low part of the model code 0x11004B2,
    // and the series code comes from the same model code.
    auto drive = StartDrive(TwoStations(0x11004B2, 1093));
    // The client talks to station 3, so station 1 stays a control whose registers must not change.
    ModbusClient client(drive->GetPtyPath(), 3);

    // Identity: model number, version, series code of an S-family model.
    std::uint16_t words[8] = {};
    // Two words from kRegCapacity: the capacity, then the version in the register that follows it.
    ASSERT_EQ(modbus_read_registers(client.ctx, kRegCapacity, 2, words), 2) << modbus_strerror(errno);
    EXPECT_EQ(words[0], 1202);
    EXPECT_EQ(words[1], 1093);
    ASSERT_EQ(modbus_read_registers(client.ctx, kRegSeriesCode, 1, words), 1);
    EXPECT_EQ(words[0], kSeriesS);
    ASSERT_EQ(modbus_read_registers(client.ctx, kRegStatusWord, 4, words), 4);
    EXPECT_EQ(words[0], kStatusReady);

    // Function 06, then 0x10 over a block, read back over the wire and in-process.
    ASSERT_EQ(modbus_write_register(client.ctx, ParamRegister(10, 3), 0x1234), 1) << modbus_strerror(errno);
    // 65535 checks that a full 16-bit value survives the round trip unchanged.
    const std::uint16_t block[] = { 1, 2, 65535, 4 };
    ASSERT_EQ(modbus_write_registers(client.ctx, ParamRegister(14, 22), 4, block), 4) << modbus_strerror(errno);
    ASSERT_EQ(modbus_read_registers(client.ctx, ParamRegister(14, 22), 4, words), 4);
    EXPECT_EQ(std::vector<std::uint16_t>(words, words + 4), std::vector<std::uint16_t>(block, block + 4));
    // GetRegister reads the drive's own copy for one station, confirming that the function 06
    // write went to station 3.
    EXPECT_EQ(drive->GetRegister(3, ParamRegister(10, 3)), 0x1234);
    EXPECT_EQ(drive->GetRegister(1, ParamRegister(10, 3)), 0) << "station 1 must be untouched";

    // The largest block the program moves: 23 registers of group 10.
    std::uint16_t group10[23] = {};
    EXPECT_EQ(modbus_read_registers(client.ctx, ParamRegister(10, 0), 23, group10), 23);

    // Command and frequency words drive the status block; the output
    // frequency ramps (50 Hz in 10 s on a drive without parameters).
    drive->UseSteppedClock();
    // 5000 is 50.00 Hz at two decimals. The stepped clock was switched on before this, so the ramp
    // advances only when AdvanceClock is called.
    ASSERT_EQ(modbus_write_register(client.ctx, kRegFrequencyCommand, 5000), 1);
    ASSERT_EQ(modbus_write_register(client.ctx, kRegCommandWord, kCommandRun), 1);
    // The five-word block holds status, fault code, terminals, set frequency and output frequency,
    // in that order, as the indices below show.
    ASSERT_EQ(modbus_read_registers(client.ctx, kRegStatusWord, 5, words), 5);
    EXPECT_EQ(words[0] & kStatusRunning, kStatusRunning);
    EXPECT_EQ(words[3], 5000) << "set frequency";
    EXPECT_EQ(words[4], 0) << "output frequency before any time passed";
    drive->AdvanceClock(std::chrono::seconds(10));
    ASSERT_EQ(modbus_read_registers(client.ctx, kRegStatusWord, 5, words), 5);
    EXPECT_EQ(words[4], 5000) << "output frequency once ramped";

    // The external-fault bit trips the drive, the fault-reset bit clears it;
    // both read back 0 once acted on, and the trip dropped the run command.
    ASSERT_EQ(modbus_write_register(client.ctx, kRegCommandWord, kCommandRun | kCommandExternalFault), 1);
    // Reading the command word after the trip shows that both the run bit and the external-fault
    // bit were cleared.
    ASSERT_EQ(modbus_read_registers(client.ctx, kRegCommandWord, 1, words), 1);
    EXPECT_EQ(words[0], 0);
    ASSERT_EQ(modbus_read_registers(client.ctx, kRegStatusWord, 5, words), 5);
    EXPECT_EQ(words[0], kStatusReady | kStatusFault);
    EXPECT_EQ(words[1], kFaultExternal);
    EXPECT_EQ(words[2], kTerminalRelay);
    EXPECT_EQ(words[4], 0) << "a trip coasts";
    ASSERT_EQ(modbus_write_register(client.ctx, kRegCommandWord, kCommandFaultReset), 1);
    ASSERT_EQ(modbus_read_registers(client.ctx, kRegStatusWord, 3, words), 3);
    // Each word is cut to its low byte for a one-line comparison, so only the low bytes of the
    // three words are checked here.
    EXPECT_EQ(Bytes({ std::uint8_t(words[0]), std::uint8_t(words[1]), std::uint8_t(words[2]) }),
        Bytes({ kStatusReady, 0, 0 }));
    ASSERT_EQ(modbus_read_registers(client.ctx, kRegCommandWord, 1, words), 1);
    EXPECT_EQ(words[0], 0);

    // Byte for byte: the frame of a read and its reply.
    drive->SetRegister(3, ParamRegister(0, 0), 0x0102);
    // ParamRegister(0, 0) is address 0x0000. The request reads one word from station 3, and the
    // reply is address, function, byte count 2, then 0x0102 high byte first.
    EXPECT_EQ(client.Raw({ 3, 0x03, 0x00, 0x00, 0x00, 0x01 }), WithCrc({ 3, 0x03, 0x02, 0x01, 0x02 }));
}

TEST(SimulatedDrive, RefusesWithTheDrivesExceptionCodes)
{
    auto drive = StartDrive(TwoStations(1202, 1100));
    // Gives 00-12 (0x000C) an upper bound of 6000, so the write of 0x1771 = 6001 below is refused
    // as out of range.
    drive->SetRegisterRange(1, ParamRegister(0, 12), 0, 6000);
    // From now on every request touching 01-04 (0x0104) gets exception code 0x77 until the code is
    // set back to 0.
    drive->ForceException(1, ParamRegister(1, 4), 0x77);
    ModbusClient client(drive->GetPtyPath(), 1);

    struct Case {
        Bytes request;
        std::uint8_t code;
        const char* why;
    };
    // The raw frames show the register layout: group in the high byte, item in the low byte. For
    // example, 0x0E00 is 14-00 and 0x0D01 is 13-01. Count 0x7E is 126.
    const Case cases[] = {
        { { 1, 0x03, 0x30, 0x00, 0x00, 0x01 }, kSimExceptionAddress, "group 0x30 does not exist" },
        { { 1, 0x03, 0x00, 0x14, 0x00, 0x05 }, kSimExceptionAddress, "block runs past 00-21" },
        { { 1, 0x03, 0x0E, 0x00, 0x00, 0x01 }, kSimExceptionAddress, "group 14 only on the S families" },
        { { 1, 0x03, 0x00, 0x00, 0x00, 0x00 }, kSimExceptionCount, "count 0" },
        { { 1, 0x03, 0x00, 0x00, 0x00, 0x7E }, kSimExceptionCount, "count above 125" },
        { { 1, 0x10, 0x00, 0x00, 0x00, 0x02, 0x02, 0x00, 0x01 }, kSimExceptionCount, "byte count not 2 x count" },
        { { 1, 0x06, 0x00, 0x0C, 0x17, 0x71 }, kSimExceptionRange, "6001 above the kept range" },
        { { 1, 0x06, 0x0D, 0x01, 0x00, 0x01 }, kSimExceptionWriteMode, "13-01 is read-only" },
        { { 1, 0x03, 0x01, 0x00, 0x00, 0x08 }, 0x77, "forced code on 01-04 inside the block" },
        { { 1, 0x06, 0x01, 0x04, 0x00, 0x01 }, 0x77, "forced code on a write" },
        { { 1, 0x04, 0x00, 0x00, 0x00, 0x01 }, kSimExceptionFunction, "function 04 is not served" },
    };
    for (const Case& c : cases) {
        const Bytes reply = client.Raw(c.request);
        // An exception reply is five bytes: station, the function with bit 0x80 set, the code, and
        // the CRC.
        EXPECT_EQ(reply, WithCrc({ 1, static_cast<std::uint8_t>(c.request[1] | 0x80), c.code })) << c.why;
    }
    // A refused block write changes nothing, not even its valid registers.
    const std::uint16_t values[] = { 100, 9999 };
    // 00-13 is limited to 0 to 6000, so 9999 is out of range. 100 would fit 00-12, yet the test
    // expects it not to be stored either.
    drive->SetRegisterRange(1, ParamRegister(0, 13), 0, 6000);
    // libmodbus turns the exception reply into -1.
    EXPECT_EQ(modbus_write_registers(client.ctx, ParamRegister(0, 12), 2, values), -1);
    EXPECT_EQ(drive->GetRegister(1, ParamRegister(0, 12)), 0);
    // Clearing the forced code serves the register again.
    drive->ForceException(1, ParamRegister(1, 4), 0);
    std::uint16_t word = 0;
    EXPECT_EQ(modbus_read_registers(client.ctx, ParamRegister(1, 4), 1, &word), 1);
}

TEST(SimulatedDrive, FailureSwitchesAsLibmodbusSeesThem)
{
    auto drive = StartDrive(TwoStations());
    ModbusClient client(drive->GetPtyPath(), 1);
    std::uint16_t word = 0;

    // A corrupted CRC reaches libmodbus as EMBBADCRC. Each switch is turned back off before the
    // next one, so only one failure is active at a time.
    drive->SetCorruptCrc(1, true);
    EXPECT_EQ(modbus_read_registers(client.ctx, 0, 1, &word), -1);
    EXPECT_EQ(errno, EMBBADCRC);
    drive->SetCorruptCrc(1, false);

    // Station 1 answers with address 2, which libmodbus rejects as EMBBADSLAVE. Setting 0 ends
    // this.
    drive->SetAnswerAs(1, 2);
    EXPECT_EQ(modbus_read_registers(client.ctx, 0, 1, &word), -1);
    EXPECT_EQ(errno, EMBBADSLAVE);
    drive->SetAnswerAs(1, 0);

    // The timeout drops to 0.3 s so that reads from silenced stations fail quickly.
    modbus_set_response_timeout(client.ctx, 0, 300000);
    drive->SetSilent(1, true);
    EXPECT_EQ(modbus_read_registers(client.ctx, 0, 1, &word), -1);
    EXPECT_EQ(errno, ETIMEDOUT);
    modbus_set_slave(client.ctx, 3);
    EXPECT_EQ(modbus_read_registers(client.ctx, 0, 1, &word), 1) << "only station 1 was silenced";
    // kSimAllStations silences station 3 as well, which answered just before.
    drive->SetSilent(kSimAllStations, true);
    EXPECT_EQ(modbus_read_registers(client.ctx, 0, 1, &word), -1);
    drive->SetSilent(kSimAllStations, false);
    EXPECT_EQ(modbus_read_registers(client.ctx, 0, 1, &word), 1);

    // Silent from the first request that touches a watched register on.
    modbus_set_slave(client.ctx, 1);
    // Reading 04-00 to 04-07 does not touch 05-00 and is answered. The block starting at 05-00
    // triggers the silence, which then covers every register of station 1.
    drive->SilenceWhenTouched(1, ParamRegister(5, 0));
    std::uint16_t block[8] = {};
    EXPECT_EQ(modbus_read_registers(client.ctx, ParamRegister(4, 0), 8, block), 8) << "group 04 is answered";
    EXPECT_EQ(modbus_read_registers(client.ctx, ParamRegister(5, 0), 8, block), -1);
    EXPECT_EQ(modbus_read_registers(client.ctx, ParamRegister(0, 0), 1, &word), -1) << "silent from then on";
    drive->SetSilent(1, false);
    EXPECT_EQ(modbus_read_registers(client.ctx, ParamRegister(5, 0), 8, block), 8) << "the watch ended with the silence";
    modbus_set_slave(client.ctx, 3);

    // Late: the reply comes after the master gave up, and is still a whole frame.
    drive->SetReplyDelay(3, 600);
    // The 600 ms delay outlasts the 300 ms timeout, so the read fails while the reply is still
    // pending.
    EXPECT_EQ(modbus_read_registers(client.ctx, 0, 1, &word), -1);
    EXPECT_EQ(errno, ETIMEDOUT);
    modbus_set_response_timeout(client.ctx, 5, 0);
    Bytes late;
    std::uint8_t reply[MODBUS_RTU_MAX_ADU_LENGTH];
    // With the timeout back at 5 s, this picks up the late reply as the next frame on the line.
    // Register 0 of station 3 holds 0.
    const int n = modbus_receive_confirmation(client.ctx, reply);
    // std::max turns the -1 of a failed receive into an empty range.
    late.assign(reply, reply + std::max(n, 0));
    EXPECT_EQ(late, WithCrc({ 3, 0x03, 0x02, 0x00, 0x00 }));
    drive->SetReplyDelay(3, 0);

    // A running drive with a fault stops; the fault-reset bit clears the fault.
    drive->SetRunning(3, true);
    // Fault 19 is set on a running drive. The status read below shows the drive no longer running.
    drive->SetFault(3, 19);
    std::uint16_t status[2] = {};
    ASSERT_EQ(modbus_read_registers(client.ctx, kRegStatusWord, 2, status), 2);
    EXPECT_EQ(status[0], kStatusReady | kStatusFault);
    EXPECT_EQ(status[1], 19);
    // Fault reset and run in one write: the fault is cleared and the run bit restarts the drive.
    ASSERT_EQ(modbus_write_register(client.ctx, kRegCommandWord, kCommandRun | kCommandFaultReset), 1);
    ASSERT_EQ(modbus_read_registers(client.ctx, kRegStatusWord, 2, status), 2);
    EXPECT_EQ(status[0], kStatusReady | kStatusRunning);
    EXPECT_EQ(status[1], 0);
    ASSERT_EQ(modbus_read_registers(client.ctx, kRegLatestFault, 1, &word), 1);
    EXPECT_EQ(word, 19) << "13-02 keeps the latest fault";
}

TEST(SimulatedDrive, BroadcastWritesEveryStationWithoutAnswering)
{
    auto drive = StartDrive(TwoStations());
    // O_NOCTTY keeps the pseudo-terminal from becoming this process's controlling terminal.
    const int fd = ::open(drive->GetPtyPath().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    termios tio {};
    tcgetattr(fd, &tio);
    // Raw mode turns off echo and byte translation, so frames pass through unchanged.
    cfmakeraw(&tio);
    tcsetattr(fd, TCSANOW, &tio);

    // Station 0 is the Modbus broadcast address. The frame writes 0x2A = 42 to 10-03 (0x0A03) on
    // every station.
    const Bytes request = WithCrc({ 0, 0x06, 0x0A, 0x03, 0x00, 0x2A });
    ASSERT_EQ(::write(fd, request.data(), request.size()), static_cast<ssize_t>(request.size()));
    // A broadcast gets no reply to wait for, so the test waits until the drive has logged the
    // frame.
    ASSERT_TRUE(drive->WaitForFrameCount(1, 10000));
    EXPECT_EQ(drive->GetRegister(1, ParamRegister(10, 3)), 42);
    EXPECT_EQ(drive->GetRegister(3, ParamRegister(10, 3)), 42);
    // A request with a broken CRC is logged but neither applied nor answered.
    Bytes broken = WithCrc({ 1, 0x06, 0x0A, 0x03, 0x00, 0x07 });
    // Flipping the lowest bit of the last CRC byte makes the checksum fail.
    broken.back() ^= 1;
    ASSERT_EQ(::write(fd, broken.data(), broken.size()), static_cast<ssize_t>(broken.size()));
    ASSERT_TRUE(drive->WaitForFrameCount(2, 10000));
    EXPECT_EQ(drive->GetRegister(1, ParamRegister(10, 3)), 42);
    // Waits 300 ms for any byte on the line and expects none.
    EXPECT_TRUE(ReadSome(fd, 1, 300).empty()) << "neither frame gets a reply";

    const auto log = drive->GetFrameLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].request, request);
    EXPECT_TRUE(log[0].crcOk);
    EXPECT_TRUE(log[0].reply.empty());
    EXPECT_FALSE(log[1].crcOk);
    // Log entries are kept in arrival order, so their times never decrease.
    EXPECT_LE(log[0].time, log[1].time);
    ::close(fd);
}

TEST(SimulatedDrive, PasswordLocksParametersUntilReleased)
{
    auto drive = StartDrive(TwoStations());
    ModbusClient client(drive->GetPtyPath(), 1);
    std::uint16_t state = 0;
    // The password register reads 1 after a first write of a value, 2 once the same value has been
    // written again (locked), and 0 after release.
    auto readState = [&] {
        EXPECT_EQ(modbus_read_registers(client.ctx, kRegPassword, 1, &state), 1);
        return state;
    };
    // Set: the same value twice.
    ASSERT_EQ(modbus_write_register(client.ctx, kRegPassword, 4321), 1);
    EXPECT_EQ(readState(), 1);
    ASSERT_EQ(modbus_write_register(client.ctx, kRegPassword, 4321), 1);
    EXPECT_EQ(readState(), 2);
    EXPECT_TRUE(drive->IsPasswordActive(1));
    // Locked: parameters refused, the command word still served.
    EXPECT_EQ(client.Raw({ 1, 0x06, 0x00, 0x03, 0x00, 0x01 }), WithCrc({ 1, 0x86, kSimExceptionWriteMode }));
    EXPECT_EQ(modbus_write_register(client.ctx, kRegCommandWord, 0), 1);
    // A wrong value is echoed and changes nothing; the right one releases.
    EXPECT_EQ(modbus_write_register(client.ctx, kRegPassword, 1111), 1);
    EXPECT_EQ(readState(), 2);
    EXPECT_EQ(modbus_write_register(client.ctx, kRegPassword, 4321), 1);
    EXPECT_EQ(readState(), 0);
    EXPECT_EQ(modbus_write_register(client.ctx, ParamRegister(0, 3), 1), 1);
    // Set in-process, as a test arranges a locked drive.
    drive->SetPassword(1, 7);
    EXPECT_EQ(readState(), 2);
}

TEST(SimulatedDrive, PowerUpValuesComeFromTheDefinitionFile)
{
    SimDriveConfig config;
    config.stations = { { 1, 1202, 1100 } };
    // The definition file supplies power-up values; registers it does not name keep their built-in
    // values.
    config.definitionFile = TestSourceFolder() + "tools/data/SIMFIXTURE.DAT";
    auto drive = StartDrive(config);
    EXPECT_EQ(drive->GetDefinitionFile(1), config.definitionFile);
    ModbusClient client(drive->GetPtyPath(), 1);

    struct Case {
        std::uint16_t reg;
        std::uint16_t word;
        const char* why;
    };
    // Signed values are stored in two's complement at the file's scale. For example, -1.0 at one
    // decimal is -10, which is 65536 - 10 = 0xFFF6. Octal 777 is 511 = 0x1FF.
    const Case cases[] = {
        { ParamRegister(0, 0), 1, "integer" },
        { ParamRegister(0, 12), 5000, "two decimals: 50.00" },
        { ParamRegister(0, 14), 100, "one decimal: 10.0" },
        { ParamRegister(2, 30), 5, "0.5, a register only the file names" },
        { ParamRegister(2, 31), 0xFFF6, "negative -1.0 in two's complement" },
        { ParamRegister(3, 9), 0x13, "five binary digits 10011" },
        { ParamRegister(8, 0), 0x0A, "five binary digits 01010" },
        { ParamRegister(12, 0), 0x1FF, "five octal digits 00777" },
        { kRegCapacity, 1202, "the model number, not the file's text" },
        { kRegVersion, 1100, "the configured version wins over the file" },
        { ParamRegister(0, 13), 0, "built-in register the file lacks" },
    };
    for (const Case& c : cases) {
        // The word starts at a value no case expects, so a read that leaves it unchanged cannot
        // pass by chance.
        std::uint16_t word = 0xDEAD;
        ASSERT_EQ(modbus_read_registers(client.ctx, c.reg, 1, &word), 1) << c.why;
        EXPECT_EQ(word, c.word) << c.why;
    }
}

TEST(SimulatedDrive, KeepsTheRangesOfTheDefinitionFileWhenAsked)
{
    SimDriveConfig config;
    config.definitionFile = TestSourceFolder() + "tools/data/SIMFIXTURE.DAT";
    // keepRanges makes the drive refuse writes outside the file's ranges. At two decimals, 599.00
    // is 59900. At one decimal, -10.0 is -100 = 0xFF9C and -10.1 is 0xFF9B.
    config.keepRanges = true;
    auto drive = StartDrive(config);
    ModbusClient client(drive->GetPtyPath(), 1);
    struct Case {
        std::uint16_t reg;
        std::uint16_t word;
        bool taken;
        const char* why;
    };
    const Case cases[] = {
        { ParamRegister(0, 12), 59900, true, "599.00 is the maximum" },
        { ParamRegister(0, 12), 59901, false, "above 0.00~599.00" },
        { ParamRegister(0, 0), 3, false, "above 0~2" },
        { ParamRegister(2, 31), 0xFF9C, true, "-10.0 is the signed minimum" },
        { ParamRegister(2, 31), 0xFF9B, false, "-10.1 below -10.0~10.0" },
        { ParamRegister(2, 31), 101, false, "10.1 above -10.0~10.0" },
        { ParamRegister(0, 14), 60000, true, "a remark range of another scale is not kept" },
    };
    for (const Case& c : cases) {
        // The register and the value go into the function 06 frame high byte first, as Modbus
        // orders them.
        const Bytes reply
            = client.Raw({ 1, 0x06, static_cast<std::uint8_t>(c.reg >> 8), static_cast<std::uint8_t>(c.reg & 0xFF),
                static_cast<std::uint8_t>(c.word >> 8), static_cast<std::uint8_t>(c.word & 0xFF) });
        // The length check comes first, so indexing reply[1] and reply[2] stays inside the reply.
        ASSERT_GE(reply.size(), 3u) << c.why;
        EXPECT_EQ(reply[1], c.taken ? 0x06 : 0x86) << c.why;
        if (!c.taken) {
            EXPECT_EQ(reply[2], kSimExceptionRange) << c.why;
        }
    }

    // Cut replies never reach libmodbus as a whole frame.
    std::uint16_t word = 0;
    // The reply to station 1 is cut to 4 bytes, so libmodbus waits for the rest and fails when the
    // 0.3 s timeout ends.
    drive->SetReplyLength(1, 4);
    modbus_set_response_timeout(client.ctx, 0, 300000);
    EXPECT_EQ(modbus_read_registers(client.ctx, 0, 1, &word), -1);
    drive->SetReplyLength(1, 0);
    modbus_set_response_timeout(client.ctx, 5, 0);
    // Drops the cut bytes left on the line, so the next read starts on a clean frame. 00-00 holds
    // 1 from the file.
    modbus_flush(client.ctx);
    EXPECT_EQ(modbus_read_registers(client.ctx, 0, 1, &word), 1);
    EXPECT_EQ(word, 1);
}

TEST(SimulatedDrive, EveryRegisterOfTheInstalledDefinitionFilesIsReadable)
{
    // The data files of the program folder, where the build has put them.
    const std::pair<const char*, std::uint32_t> models[]
        = { { "PARAM.DAT", 1202 }, { "PARAMS.DAT", 0x11004B2 }, { "PARAMSP.DAT", 0x11104B2 } };
    int checked = 0;
    for (const auto& [name, model] : models) {
        // A file missing from the program folder is skipped; the test is skipped only when none of
        // the three exists.
        const std::string path = TestProgramFolder() + name;
        if (!std::filesystem::exists(path))
            continue;
        SimDriveConfig config;
        config.stations = { { 1, model, 1100 } };
        config.dataDir = TestProgramFolder();
        auto drive = StartDrive(config);
        // Given only the data folder, the drive picks the file by the station's model.
        ASSERT_EQ(drive->GetDefinitionFile(1), path);
        ModbusClient client(drive->GetPtyPath(), 1);
        std::map<std::uint16_t, std::uint16_t> words;
        // The map from the file is used only for its keys, and every register the file names is
        // then read one at a time.
        ASSERT_TRUE(LoadDefinitionFile(path, &words));
        for (const auto& [reg, word] : words) {
            std::uint16_t read = 0;
            ASSERT_EQ(modbus_read_registers(client.ctx, reg, 1, &read), 1) << name << " register 0x" << std::hex << reg;
        }
        ++checked;
    }
    if (checked == 0)
        GTEST_SKIP() << "no definition file in " << TestProgramFolder();
}

TEST(SimulatedDrive, PacesRepliesAtTheLineSpeed)
{
    SimDriveConfig config;
    // Each character is 11 bits: start, 8 data, even parity, stop. 8 + 3.5 + 7 characters is 203.5
    // bits, which takes 169.6 ms at 1200 baud. Checking against 165 ms leaves a margin.
    config.line = { 1200, 8, 'E', 1 };
    auto drive = StartDrive(config);
    ModbusClient client(drive->GetPtyPath(), 1);
    std::uint16_t word = 0;
    // 8 request bytes, the 3.5-character gap and 7 reply bytes of 11 bits at
    // 1200 baud take at least 169 ms; a lower bound only, never an upper one.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(modbus_read_registers(client.ctx, kRegVersion, 1, &word), 1);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(165));
    EXPECT_EQ(word, 1100);
}

TEST(SimulatedDrive, StrictLineIgnoresARequestBeforeTheSilentInterval)
{
    SimDriveConfig config;
    config.line = { 1200, 8, 'E', 1, true };
    auto drive = StartDrive(config);
    ModbusClient client(drive->GetPtyPath(), 1);
    // Writing to libmodbus's own descriptor bypasses it, so a second request can be sent while the
    // first reply is still being paced out.
    const int fd = modbus_get_socket(client.ctx);
    // A second request while the reply to the first is still on the line (7
    // bytes of 11 bits at 1200 baud take 64 ms): the drive ignores it.
    const Bytes request = WithCrc({ 0x01, 0x03, 0x0D, 0x01, 0x00, 0x01 });
    ASSERT_EQ(::write(fd, request.data(), request.size()), 8);
    ASSERT_TRUE(drive->WaitForFrameCount(1, 5000));
    // 20 ms is well inside the 64 ms the reply takes on the line, so the second request arrives
    // early.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(::write(fd, request.data(), request.size()), 8);
    ASSERT_TRUE(drive->WaitForFrameCount(2, 5000));
    auto frames = drive->GetFrameLog();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_FALSE(frames[0].reply.empty());
    ASSERT_TRUE(frames[1].sinceReply.has_value());
    EXPECT_TRUE(frames[1].early);
    EXPECT_TRUE(frames[1].reply.empty()) << "not answered";
    // Well after the reply the drive answers again.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Drops the unread reply to the first request before libmodbus sends its own.
    modbus_flush(client.ctx);
    std::uint16_t word = 0;
    ASSERT_EQ(modbus_read_registers(client.ctx, kRegVersion, 1, &word), 1);
    EXPECT_EQ(word, 1100);
    frames = drive->GetFrameLog();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_FALSE(frames[2].early);
    // The third request came at least 100 ms after the first reply started, so the time since that
    // reply is expected to be at least 30 ms.
    EXPECT_GE(*frames[2].sinceReply, std::chrono::milliseconds(30));
}

TEST(SimulatedDrive, ServesRtuFramesOverTcp)
{
    SimDriveConfig config = TwoStations();
    config.servePty = false;
    // Port 0 lets the drive bind a free port, which GetTcpPort then reports.
    config.tcpPort = 0;
    auto drive = StartDrive(config);
    ASSERT_GT(drive->GetTcpPort(), 0);
    const int fd = ConnectTcp("127.0.0.1", drive->GetTcpPort());
    ASSERT_GE(fd, 0);
    // Plain RTU frames, CRC included, travel over TCP with no extra header, the same bytes as on
    // the serial line.
    const Bytes read = { 0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x84, 0x0A };
    ASSERT_EQ(::write(fd, read.data(), read.size()), 8);
    EXPECT_EQ(ReadSome(fd, 7), (Bytes { 0x01, 0x03, 0x02, 0x00, 0x00, 0xB8, 0x44 }));
    // Writes 5 and 6 to 11-00 and 11-01 of station 3. The reply echoes address, start and count in
    // 8 bytes.
    const Bytes write = WithCrc({ 3, 0x10, 0x0B, 0x00, 0x00, 0x02, 0x04, 0x00, 0x05, 0x00, 0x06 });
    ASSERT_EQ(::write(fd, write.data(), write.size()), static_cast<ssize_t>(write.size()));
    EXPECT_EQ(ReadSome(fd, 8), WithCrc({ 3, 0x10, 0x0B, 0x00, 0x00, 0x02 }));
    EXPECT_EQ(drive->GetRegister(3, ParamRegister(11, 1)), 6);
    ::close(fd);
    const auto log = drive->GetFrameLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].transport, SimTransport::Tcp);
}

TEST(SimulatedDrive, AnswersAdapterDatagramsOnLoopback)
{
    // Two modules share the loopback broadcast address, each with its own address.
    SimDriveConfig first;
    first.servePty = false;
    first.tcpPort = 0;
    // Both modules use one UDP port, the first's, so a broadcast to that port reaches both. Each
    // answers from its own module address.
    first.udpPort = 0;
    first.moduleIp = "127.0.0.2";
    first.mac = { 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F };
    auto one = StartDrive(first);
    SimDriveConfig second = first;
    second.tcpPort = -1;
    second.udpPort = one->GetUdpPort();
    second.moduleIp = "127.0.0.3";
    second.mac = { 0x00, 0x20, 0x4A, 0x00, 0x00, 0x02 };
    auto two = StartDrive(second);
    const int port = one->GetUdpPort();

    Udp program;
    program.Send({ 0, 0, 0, NetAdapter::kSearchRequest }, "127.255.255.255", port);
    std::map<std::string, Bytes> replies;
    Bytes data;
    std::string from;
    // Collects replies keyed by sender until both have answered or 5 s pass with no datagram.
    while (replies.size() < 2 && program.Receive(&data, &from))
        replies[from] = data;
    ASSERT_EQ(replies.size(), 2u);
    const Bytes& reply = replies["127.0.0.2"];
    ASSERT_EQ(reply.size(), NetAdapter::kSearchReplyLength);
    EXPECT_EQ(reply[NetAdapter::kKindOffset], NetAdapter::kSearchReply);
    // Bytes 24 to 29 of a search reply carry the MAC, and bytes 8 and 9 carry the module's TCP
    // port, high byte first.
    EXPECT_EQ(Bytes(reply.begin() + 24, reply.begin() + 30), (Bytes { 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F }));
    EXPECT_EQ((reply[8] << 8 | reply[9]), one->GetTcpPort());
    EXPECT_EQ(replies["127.0.0.3"][29], 0x02);

    // A short reply when asked for, for the program's length check.
    two->SetDiscoverySilent(true);
    one->SetSearchReplyLength(20);
    program.Send({ 0, 0, 0, NetAdapter::kSearchRequest }, "127.255.255.255", port);
    ASSERT_TRUE(program.Receive(&data, &from));
    EXPECT_EQ(data.size(), 20u);

    // New address by MAC: only that module answers, from its new address,
    // and its TCP data port moves with it.
    const Bytes setIp = { 0, 0, 0, NetAdapter::kSetAddressRequest, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F, 127, 0, 0, 9 };
    program.Send(setIp, "127.255.255.255", port);
    ASSERT_TRUE(program.Receive(&data, &from));
    EXPECT_EQ(from, "127.0.0.9");
    ASSERT_EQ(data.size(), NetAdapter::kSetAddressReplyLength);
    EXPECT_EQ(data[NetAdapter::kKindOffset], NetAdapter::kSetAddressReply);
    EXPECT_EQ(data[NetAdapter::kSetAddressStatusOffset], NetAdapter::kSetAddressAccepted);
    EXPECT_EQ(Bytes(data.begin() + 10, data.begin() + 14), (Bytes { 127, 0, 0, 9 }));
    // The other module's MAC does not match, so it sends nothing within 300 ms.
    EXPECT_FALSE(program.Receive(&data, &from, 300)) << "the other module must stay quiet";
    EXPECT_EQ(one->GetModuleIp(), "127.0.0.9");
    const int fd = ConnectTcp("127.0.0.9", one->GetTcpPort());
    EXPECT_GE(fd, 0);
    if (fd >= 0)
        ::close(fd);

    // Identify, sent to the module's own address.
    program.Send({ 0, 0, 0, NetAdapter::kIdentifyRequest }, "127.0.0.9", port);
    ASSERT_TRUE(program.Receive(&data, &from));
    ASSERT_EQ(data.size(), NetAdapter::kIdentifyReplyLength);
    EXPECT_EQ(data[NetAdapter::kKindOffset], NetAdapter::kIdentifyReply);
    EXPECT_EQ(data[9], 0x5F);

    // A refused change.
    one->SetRefuseAddressChange(true);
    // The same change is sent again; the module still answers, but with the refused status.
    program.Send(setIp, "127.255.255.255", port);
    ASSERT_TRUE(program.Receive(&data, &from));
    EXPECT_EQ(data[NetAdapter::kSetAddressStatusOffset], NetAdapter::kSetAddressRefused);
}

TEST(SimulatedDrive, ProgramPrintsItsDeviceAndServesTheChosenStations)
{
    const std::string program = TestProgramFolder() + "d390-simdrive";
    const std::string folder = MakeTempFolder();
    const std::string link = folder + "drive";
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child sends stdout into the pipe so the parent can read the device line, and discards
    // stderr.
    if (pid == 0) {
        ::dup2(pipeFds[1], 1);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 2);
        ::close(pipeFds[0]);
        ::execl(program.c_str(), program.c_str(), "--model", "0x1110191", "--version", "1130", "--stations", "2,5-6",
            "--station", "9:1202:1000", "--pty-link", link.c_str(), "--param-file", "/nonexistent/PARAM.DAT",
            static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    FILE* out = ::fdopen(pipeFds[0], "r");
    char line[256] = {};
    // The first output line is expected to be the pseudo-terminal's path; rfind with position 0
    // below tests it as a prefix.
    const bool gotLine = std::fgets(line, sizeof line, out) != nullptr;
    std::string path = line;
    while (!path.empty() && path.back() == '\n')
        path.pop_back();
    if (gotLine && path.rfind("/dev/pts/", 0) == 0) {
        EXPECT_EQ(std::filesystem::read_symlink(link).string(), path);
        // Station 6 comes from the range 5-6. Its capacity reads 0x191, the low part of model
        // 0x1110191.
        ModbusClient client(link, 6);
        std::uint16_t words[2] = {};
        EXPECT_EQ(modbus_read_registers(client.ctx, kRegCapacity, 2, words), 2) << modbus_strerror(errno);
        EXPECT_EQ(words[0], 0x191);
        EXPECT_EQ(words[1], 1130);
        EXPECT_EQ(modbus_read_registers(client.ctx, kRegSeriesCode, 1, words), 1);
        EXPECT_EQ(words[0], kSeriesSP);
        // Station 9 was given its own model and version, which override the program-wide --model
        // and --version.
        modbus_set_slave(client.ctx, 9);
        EXPECT_EQ(modbus_read_registers(client.ctx, kRegCapacity, 2, words), 2);
        EXPECT_EQ(words[0], 1202) << "a station with a model of its own";
        EXPECT_EQ(words[1], 1000);
        modbus_set_slave(client.ctx, 3);
        modbus_set_response_timeout(client.ctx, 0, 300000);
        EXPECT_EQ(modbus_read_registers(client.ctx, kRegCapacity, 1, words), -1) << "station 3 is not served";
    } else {
        ADD_FAILURE() << "first line: " << path;
    }
    ::kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a stop signal ends it cleanly";
    EXPECT_FALSE(std::filesystem::is_symlink(link)) << "the link goes with the program";
    std::filesystem::remove_all(folder);
    std::fclose(out);

    // --help documents the options and succeeds.
    FILE* help = ::popen((program + " --help").c_str(), "r");
    ASSERT_NE(help, nullptr);
    std::string text;
    while (std::fgets(line, sizeof line, help))
        text += line;
    EXPECT_EQ(::pclose(help), 0);
    for (const char* option : { "--model", "--version", "--stations", "--tcp", "--baud", "--data-dir", "--silent" })
        EXPECT_NE(text.find(option), std::string::npos) << option;
}
