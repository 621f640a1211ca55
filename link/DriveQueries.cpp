// The drive session's small synchronous queries: one holding register of one
// station each. They differ only in the register, in whether they pause first
// and in how a failure is reported, so one exchange serves them all.

#include "link/DriveQueries.h"

#include "document/ModelFamily.h"
#include "link/CommTexts.h"
#include "link/Crc16.h"
#include "link/ModbusRequest.h"
#include "platform/windows/MessageBox.h"
#include "res/StringIds.h"

namespace {

// How a failed read is told. A link failure means no valid answer came at all; a refusal is an
// exception reply from the drive.
enum class Report {
    PasswordError,  // every failure: "Read parameter password error!"
    CommError,      // every failure: "Communication error!"
    LinkOrCommError, // the link's own text; a refusal reads "Communication error!"
    LinkOrRefusal,  // the link's own text; a refusal its exception text
    CommErrorOnLink, // "Communication error!" for a link failure, a refusal silent
    Silent,
};

struct Query {
    uint16_t reg;
    Report report;
    bool pause; // interactive: through SendCommand
};

// The password query alone pauses first; all the others go straight to the link.
constexpr Query kPassword{0x0D07, Report::PasswordError, true};
constexpr Query kRunning{0x2520, Report::LinkOrCommError, false};
constexpr Query kParam0002{0x0002, Report::CommError, false};
constexpr Query kParam0003{0x0003, Report::CommError, false};
constexpr Query kParam0005{0x0005, Report::CommError, false};
constexpr Query kParam0006{0x0006, Report::CommError, false};
constexpr Query kVersion{0x0D01, Report::LinkOrRefusal, false};
constexpr Query kParam0201{0x0201, Report::Silent, false};
constexpr Query kParam0200{0x0200, Report::CommErrorOnLink, false};
constexpr Query kCapacity{0x0D00, Report::LinkOrRefusal, false};
constexpr Query kSeries{0x252F, Report::LinkOrRefusal, false};

// ReadParam01 maps items 4 to 9 onto the registers from here, so item 6 is 0x0106.
constexpr uint16_t kGroup01First = 0x0104;

constexpr int kSeriesS = 0x110;
constexpr int kSeriesSP = 0x111;

// Reads the register; 1 and the value, or 0 after the query's report.
int ReadRegister(CSerialComm* comm, uint8_t station, const Query& query, int& value)
{
    uint16_t word = 0;
    const ModbusReply reply = CModbusRequest(comm, query.pause ? RequestPace::Interactive : RequestPace::Direct)
                                  .ReadHolding(station, query.reg, 1, &word);
    // value is written only on success, so on failure the caller's variable keeps what it held.
    if (reply.Ok()) {
        value = word;
        return 1;
    }

    // A reply that is not Ok but was answered is a refusal.
    const bool linkFailed = !reply.Answered();
    switch (query.report) {
    case Report::PasswordError:
        AfxMessageBox(IDS_READ_PASSWORD_ERROR, MB_OK);
        break;
    case Report::CommError:
        AfxMessageBox(IDS_COMM_ERROR, MB_OK);
        break;
    case Report::LinkOrCommError:
        // A link failure shows the text for its result (CRC error, timeout or communication
        // error); a refusal shows the general communication error.
        AfxMessageBox(linkFailed ? GetErrTypeTextId(reply.result) : IDS_COMM_ERROR, MB_OK);
        break;
    case Report::LinkOrRefusal:
        if (linkFailed)
            AfxMessageBox(GetErrTypeTextId(reply.result), MB_OK);
        else
            AfxMessageBox(GetCommExceptionText(reply.exception), MB_OK);
        break;
    case Report::CommErrorOnLink:
        if (linkFailed)
            AfxMessageBox(IDS_COMM_ERROR, MB_OK);
        break;
    case Report::Silent:
        break;
    }
    // Every failure returns 0, the silent ones included; only the report differs.
    return 0;
}

// out is assigned only after a successful read, so a failed read of 00-02 leaves the caller's
// value as it was.
int ReadInto(CSerialComm* comm, uint8_t station, const Query& query, int& out)
{
    int value = 0;
    if (!ReadRegister(comm, station, query, value))
        return 0;
    out = value;
    return 1;
}

} // namespace

// Series 0x110 and 0x111 add their family's offset to the capacity code; any other series keeps
// the bare capacity, so series 0x100 with capacity 7 gives 7.
int ModelCodeFromSeries(int series, int capacity)
{
    if (series == kSeriesS)
        return capacity + kModelFamilyS;
    if (series == kSeriesSP)
        return capacity + kModelFamilySP;
    return capacity;
}

// The register holds thousandths: 1250 gives 1.25, computed in double and narrowed to float.
float VersionFromRegister(int value)
{
    return static_cast<float>(value * 0.001);
}

namespace DriveQuery {

int ReadPasswordState(CSerialComm* comm, uint8_t station, bool& passwordActive)
{
    int value = 0;
    if (!ReadRegister(comm, station, kPassword, value))
        return 0;
    // Only the value 2 counts as active; 0, 1 or any other value reads as inactive.
    passwordActive = value == 2;
    return 1;
}

int IsDriveRunning(CSerialComm* comm, uint8_t station, bool& running)
{
    int value = 0;
    if (!ReadRegister(comm, station, kRunning, value))
        return 0;
    // Bit 0 alone decides: 0x0003 is running, 0x0002 is not.
    running = (value & 1) != 0;
    return 1;
}

int ReadParam0002(CSerialComm* comm, uint8_t station, int& value)
{
    return ReadInto(comm, station, kParam0002, value);
}

int ReadParam0003(CSerialComm* comm, uint8_t station, int& value)
{
    return ReadInto(comm, station, kParam0003, value);
}

int ReadParam0005(CSerialComm* comm, uint8_t station, int& value)
{
    return ReadInto(comm, station, kParam0005, value);
}

int ReadParam0006(CSerialComm* comm, uint8_t station, int& value)
{
    return ReadInto(comm, station, kParam0006, value);
}

int ReadParam0D01(CSerialComm* comm, uint8_t station, float& version)
{
    int value = 0;
    if (!ReadRegister(comm, station, kVersion, value))
        return 0;
    version = VersionFromRegister(value);
    return 1;
}

int ReadParam0201(CSerialComm* comm, uint8_t station, int& value)
{
    return ReadInto(comm, station, kParam0201, value);
}

int ReadParam0200(CSerialComm* comm, uint8_t station, int& value)
{
    return ReadInto(comm, station, kParam0200, value);
}

int ReadParam01(CSerialComm* comm, uint8_t station, int item, int& value)
{
    // Items outside 4 to 9 fail at once, with no exchange and no message.
    if (item < 4 || item > 9)
        return 0;
    // The query is built here and is silent, so the caller words the failure.
    Query query{static_cast<uint16_t>(kGroup01First + item - 4), Report::Silent, false};
    return ReadInto(comm, station, query, value);
}

int ReadCapacityCode(CSerialComm* comm, uint8_t station, int& capacity)
{
    return ReadInto(comm, station, kCapacity, capacity);
}

int ReadSeriesCode(CSerialComm* comm, uint8_t station, int& series)
{
    return ReadInto(comm, station, kSeries, series);
}

// The series is read before the capacity, and the capacity read is skipped when the series read
// fails. Each failure shows its own link or refusal text, and modelCode is left as it was.
int ReadModelCode(CSerialComm* comm, uint8_t station, int& modelCode)
{
    int series = 0;
    int capacity = 0;
    if (!ReadSeriesCode(comm, station, series) || !ReadCapacityCode(comm, station, capacity))
        return 0;
    modelCode = ModelCodeFromSeries(series, capacity);
    return 1;
}

} // namespace DriveQuery
