/*
 * Reads and writes whole parameter groups of a drive with Modbus functions 03 and 0x10, item n of
 * group g being register g<<8|n. A read fetches the group's register blocks whose gates hold for
 * the model code and drive version, and turns each word into the read text of its document record.
 * A write converts the texts of every frame it may send before the first one goes out, then sends
 * them in order. Groups 0, 1, 2 and 10 add their own comparisons, some against values read from
 * the drive between frames. The shared GroupTransferContext carries the link, document, model
 * code, pressure mode and 00-02 between calls, and holds the failure text in m_strLastError.
 */
#include "link/ParamGroupIO.h"

#include "document/D390DocData.h"
#include "document/ModelTables.h"
#include "link/CommTexts.h"
#include "link/Crc16.h"
#include "link/DriveQueries.h"
#include "link/ModbusRequest.h"
#include "link/ParamGroupTables.h"
#include "link/RegisterText.h"
#include "link/Serial.h"
#include "platform/resources/ResourceModule.h"
#include "res/StringIds.h"

#include <bitset>
#include <cstdio>
#include <vector>

namespace {

// 23 words are 46 data bytes; with station, function, byte count and two CRC bytes that makes the
// 51. It also sizes the word arrays ReadGroupBlocks reads into.
constexpr int kMaxReadWords = 23;  // group 10: a reply of 51 bytes
// WriteParamRegister refuses a longer frame with a communication error before anything is sent.
constexpr int kMaxFrameWords = 45; // a request of 9 + 90 bytes fits the 100-byte buffer
// Items per group: m_words and m_written are indexed by item number, 0 to 99.
constexpr int kItems = 100;
constexpr uint16_t kSeriesRegister = 0x252F;
constexpr uint16_t kItem0002Register = 0x0002;
constexpr uint16_t kItem0021Register = 0x0015;
constexpr uint16_t kItem0200Register = 0x0200;

// The text of a failed request: the link's, or the drive's refusal.
std::string ReplyErrorText(const ModbusReply& reply)
{
    // A refusal (an exception reply) gets its exception text; anything else gets the text of the
    // link result.
    return reply.Refused() ? GetCommExceptionText(reply.exception) : GetErrTypeText(reply.result);
}

// Function 03. Group transfers go straight to the link, back to back, without
// the pause of interactive requests. On failure the bare link or refusal text
// is the last error.
bool ReadRegisters(const GroupTransferContext& context, uint8_t station, uint16_t reg, int count, uint16_t* words)
{
    // No request goes out, and the last error is the general communication text.
    if (count < 1 || count > kMaxReadWords) { // the reply would not fit its buffer
        context.m_strLastError = GetErrTypeText(kErrComm);
        return false;
    }
    const ModbusReply reply =
        CModbusRequest(context.m_pComm).ReadHolding(station, reg, static_cast<uint16_t>(count), words);
    if (reply.Ok())
        return true;
    context.m_strLastError = ReplyErrorText(reply);
    return false;
}

// Function 0x10 with words[0, count). On failure "Station Num <n>", the link or
// refusal text and one blank are the last error.
bool SendFrame(const GroupTransferContext& context, uint8_t station, uint8_t group, uint8_t start, int count,
               const uint16_t* words)
{
    // The start register is group<<8|start: group 10 with start 3 gives 0x0A03.
    const ModbusReply reply = CModbusRequest(context.m_pComm)
                                  .WriteMany(station, static_cast<uint16_t>(group << 8 | start),
                                             std::span<const uint16_t>(words, static_cast<size_t>(count)));
    if (reply.Ok())
        return true;
    context.m_strLastError = FormatResString(IDS_STATION_NUM, station) + ReplyErrorText(reply) + " ";
    return false;
}

std::string ItemName(int group, int item)
{
    char name[8];
    // Group 2, item 5 gives "02-05"; the % 100 keeps each part to two digits.
    std::snprintf(name, sizeof name, "%02d-%02d", group % 100, item % 100);
    return name;
}

// The letters that depend on the drive: 'p' on the unit mode of 14-20 (0 is
// pressure, two decimals; any other value percent), 'f' on model and version.
char ResolveForm(char form, const GateContext& context, int mode)
{
    // Any mode but 0 gives the percent form, including the -1 a writer starts with.
    if (form == 'p')
        return mode == 0 ? '2' : 'd';
    // Form '2' where the kGate1005Hundredths gate holds for this model and version, otherwise '1'.
    if (form == 'f')
        return GateHolds(kGate1005Hundredths, context) ? '2' : '1';
    return form;
}

// The capacity code shown for 13-00. A family read wrongly would show the
// capacity of another model, so a failed series read fails the reader.
bool ReadCapacityText(const GroupTransferContext& context, uint8_t station, uint16_t modelNumber,
                      std::string& text)
{
    uint16_t series = 0;
    // Read like the group's own blocks; a failure leaves the link or refusal text as the last
    // error.
    if (!ReadRegisters(context, station, kSeriesRegister, 1, &series))
        return false;
    std::string capacity;
    LookupModelByCode(static_cast<uint32_t>(ModelCodeFromSeries(series, modelNumber)), capacity);
    text = capacity;
    return true;
}

bool ReadGroupBlocks(const GroupTransferContext& transfer, int group, uint8_t station)
{
    CD390DocData* doc = &transfer.m_Doc;
    const GateContext context{static_cast<uint32_t>(transfer.m_nModelCode), doc->m_fDriveVersion};
    int mode = transfer.m_nPressureMode; // group 14 reads its own before any mode item
    for (const RegisterBlock& block : ReaderBlocks(group)) {
        // A block out of scope leaves its records untouched. A block in scope whose terms fail
        // copies each set value into the read text when its gate says CopySet, and otherwise
        // leaves the records alone too.
        if (!InScope(block.gate, context))
            continue;
        if (!TermsHold(block.gate, context)) {
            if (block.gate.otherwise == Skipped::CopySet) {
                for (int k = 0; k < block.count; ++k)
                    if (ParamRec* param = doc->FindParam(group, block.start + k))
                        param->m_strRead = param->m_strValue;
            }
            continue;
        }
        uint16_t words[kMaxReadWords] = {};
        if (!ReadRegisters(transfer, station, static_cast<uint16_t>(group << 8 | block.start), block.count, words))
            return false;
        std::string capacity;
        // Capacity texts are read before any record of the block is touched, so a failed series
        // read leaves the whole block as it was.
        for (int k = 0; k < block.count; ++k)
            if (BlockForm(block, k) == 'c' && !ReadCapacityText(transfer, station, words[k], capacity))
                return false;
        // Word 0 of such a block becomes the mode for the 'p' items after it, and is kept in the
        // transfer for later reads. A mode of 0 shows those items as pressure with two decimals.
        if (block.setsMode) {
            mode = words[0];
            transfer.m_nPressureMode = mode;
        }
        for (int k = 0; k < block.count; ++k) {
            const char form = ResolveForm(BlockForm(block, k), context, mode);
            // A word with no record in the document is read but kept nowhere.
            if (ParamRec* param = doc->FindParam(group, block.start + k))
                param->m_strRead = form == 'c' ? capacity : FormatRegisterText(form, words[k]);
        }
    }
    return true;
}

// One writer call: converts the texts of the frames it may send, all before
// the first frame, then sends them.
class GroupWriter {
public:
    GroupWriter(const GroupTransferContext& transfer, int group, CParamGroupIO::Values values, uint8_t station,
                std::bitset<kItems>& written)
        : m_transfer(transfer), m_values(values), m_station(station), m_group(static_cast<uint8_t>(group)),
          m_written(written),
          m_context{static_cast<uint32_t>(transfer.m_nModelCode), transfer.m_Doc.m_fDriveVersion}
    {
        // Wrote reports only this writer's frames, even when it fails before sending any.
        m_written.reset();
    }

    // False when there is nobody to write to.
    bool Begin()
    {
        // Station 0 is the Modbus broadcast address, which no drive answers, so the write stops
        // before any text is converted.
        if (m_station == 0)
            return Fail(WriteCheckText(IDS_WRITE_NO_BROADCAST));
        return true;
    }

    const std::string& Text(int item) const
    {
        static const std::string empty;
        // An item past the texts given reads as an empty text, for example item 6 when four texts
        // are given.
        return item >= 0 && static_cast<size_t>(item) < m_values.size() ? m_values[item] : empty;
    }

    // Converts the items of block into their words; false, with a message
    // that names the item and its text, when one does not fit a register.
    bool Prepare(const RegisterBlock& block)
    {
        for (int k = 0; k < block.count; ++k) {
            const int item = block.start + k;
            const std::string& text = Text(item);
            const char letter = BlockForm(block, k);
            const char form = ResolveForm(letter, m_context, m_mode);
            // A 'p' item must carry a decimal point exactly when the mode asks for pressure. With
            // mode 0, "50" fails with the pressure message; with mode 1, "50.5" fails with the
            // percent message.
            if (letter == 'p' && TextHasDecimalPoint(text) != (form == '2')) {
                return Fail(WriteCheckText(form == '2' ? IDS_WRITE_PRESSURE_FORM : IDS_WRITE_PERCENT_FORM,
                                           ItemName(m_group, item), text));
            }
            // The word lands at m_words[item], so frames are later sent straight from the array by
            // item number.
            switch (ConvertTextToWord(form, text, m_words[item])) {
            case WordError::None:
                break;
            case WordError::NotANumber:
                return Fail(WriteCheckText(IDS_WRITE_VALUE_NOT_NUMBER, ItemName(m_group, item), text));
            case WordError::OutOfRange:
                return Fail(WriteCheckText(IDS_WRITE_VALUE_OUT_OF_RANGE, ItemName(m_group, item), text));
            }
        }
        // Later blocks of this call resolve 'p' with the new mode; unlike the reader, the writer
        // does not change the transfer's mode.
        if (block.setsMode)
            m_mode = m_words[block.start];
        return true;
    }

    bool Send(const RegisterBlock& block)
    {
        if (!SendFrame(m_transfer, m_station, m_group, block.start, block.count, &m_words[block.start]))
            return false;
        // Items are marked only after the drive has accepted the frame.
        for (int k = 0; k < block.count; ++k)
            m_written.set(static_cast<std::size_t>(block.start + k));
        return true;
    }

    bool Fail(const std::string& text)
    {
        m_transfer.m_strLastError = text;
        return false;
    }

    // The blocks of a table whose gates hold, checked, then sent in order.
    bool WriteTable(std::span<const RegisterBlock> blocks)
    {
        // Select, then convert all, then send. A bad text in any block stops the write before the
        // first frame, while a failed frame leaves the blocks before it written and marked.
        std::vector<const RegisterBlock*> selected;
        for (const RegisterBlock& block : blocks)
            if (GateHolds(block.gate, m_context))
                selected.push_back(&block);
        for (const RegisterBlock* block : selected)
            if (!Prepare(*block))
                return false;
        for (const RegisterBlock* block : selected)
            if (!Send(*block))
                return false;
        return true;
    }

    bool Is(Models models) const { return InModels(models, m_context); }
    bool Holds(const RegisterBlock& block) const { return GateHolds(block.gate, m_context); }
    uint16_t Word(int item) const { return m_words[item]; }
    const GroupTransferContext& Transfer() const { return m_transfer; }
    uint8_t Station() const { return m_station; }

private:
    const GroupTransferContext& m_transfer;
    CParamGroupIO::Values m_values;
    uint8_t m_station;
    uint8_t m_group;
    std::bitset<kItems>& m_written;
    GateContext m_context;
    // Stays -1 until a block that sets the mode is converted.
    int m_mode = -1;
    uint16_t m_words[kItems] = {};
};

} // namespace

std::string WriteCheckText(unsigned id, const std::string& item, const std::string& text)
{
    // The message id is formatted with the item name, such as "02-05", and the text that failed.
    return FormatResString(id, item.c_str(), text.c_str());
}

CParamGroupIO::CParamGroupIO(const GroupTransferContext& context) : m_context(context) {}

bool CParamGroupIO::ReadParamGroup(int group, uint8_t station)
{
    // Out of range returns false without setting a last error.
    if (group < 0 || group > 14)
        return false;
    return ReadGroupBlocks(m_context, group, station);
}

// Each numbered reader goes straight to ReadGroupBlocks, without the range check.
bool CParamGroupIO::ReadParamGroup00(uint8_t station) { return ReadGroupBlocks(m_context, 0, station); }
bool CParamGroupIO::ReadParamGroup01(uint8_t station) { return ReadGroupBlocks(m_context, 1, station); }
bool CParamGroupIO::ReadParamGroup02(uint8_t station) { return ReadGroupBlocks(m_context, 2, station); }
bool CParamGroupIO::ReadParamGroup03(uint8_t station) { return ReadGroupBlocks(m_context, 3, station); }
bool CParamGroupIO::ReadParamGroup04(uint8_t station) { return ReadGroupBlocks(m_context, 4, station); }
bool CParamGroupIO::ReadParamGroup05(uint8_t station) { return ReadGroupBlocks(m_context, 5, station); }
bool CParamGroupIO::ReadParamGroup06(uint8_t station) { return ReadGroupBlocks(m_context, 6, station); }
bool CParamGroupIO::ReadParamGroup07(uint8_t station) { return ReadGroupBlocks(m_context, 7, station); }
bool CParamGroupIO::ReadParamGroup08(uint8_t station) { return ReadGroupBlocks(m_context, 8, station); }
bool CParamGroupIO::ReadParamGroup09(uint8_t station) { return ReadGroupBlocks(m_context, 9, station); }
bool CParamGroupIO::ReadParamGroup10(uint8_t station) { return ReadGroupBlocks(m_context, 10, station); }
bool CParamGroupIO::ReadParamGroup11(uint8_t station) { return ReadGroupBlocks(m_context, 11, station); }
bool CParamGroupIO::ReadParamGroup12(uint8_t station) { return ReadGroupBlocks(m_context, 12, station); }
bool CParamGroupIO::ReadParamGroup13(uint8_t station) { return ReadGroupBlocks(m_context, 13, station); }
bool CParamGroupIO::ReadParamGroup14(uint8_t station) { return ReadGroupBlocks(m_context, 14, station); }

bool CParamGroupIO::WriteParamGroup(int group, Values values, uint8_t station)
{
    // Groups 0, 1, 2 and 10 have writers with their own checks; the rest of 3 to 14 use the
    // group's table; any other group returns false with no last error.
    switch (group) {
    case 0: return WriteParamGroup00(values, station);
    case 1: return WriteParamGroup01(values, station);
    case 2: return WriteParamGroup02(values, station);
    case 10: return WriteParamGroup10(values, station);
    default:
        if (group < 3 || group > 14)
            return false;
        GroupWriter writer(m_context, group, values, station, m_written);
        return writer.Begin() && writer.WriteTable(WriterBlocks(group));
    }
}

bool CParamGroupIO::WriteParamGroup00(Values values, uint8_t station)
{
    GroupWriter writer(m_context, 0, values, station, m_written);
    if (!writer.Begin())
        return false;
    // The texts are compared as written, before any conversion; the converted words are compared
    // again only when the drive's 00-02 is nonzero.
    if (writer.Text(5) == writer.Text(6))
        return writer.Fail(LoadResString(IDS_SAME_0005_0006));

    const bool isNew = writer.Is(Models::New);
    const bool write21 = isNew && writer.Holds(kW00Item21);
    // Every block this call may send is converted first, so a bad text fails before the first
    // exchange. The command block is only for New models, and item 21 only where its gate also
    // holds.
    if ((isNew && !writer.Prepare(kW00Command)) || !writer.Prepare(kW00Head) || !writer.Prepare(kW00Main) ||
        (write21 && !writer.Prepare(kW00Item21)))
        return false;

    const GroupTransferContext& transfer = writer.Transfer();
    // The writer's own read: its failure is the writer's, told once by the
    // caller like every other.
    uint16_t drive0002 = 0;
    // A failed read is reported as the general communication error rather than the link's own
    // text.
    if (!ReadRegisters(transfer, station, kItem0002Register, 1, &drive0002))
        return writer.Fail(LoadResString(IDS_COMM_ERROR));
    transfer.m_nParam0002 = drive0002;
    // A nonzero 00-02 on the drive sends the tail block; zero sends the command block (New models
    // only) and then the head instead. The main block follows either way.
    if (transfer.m_nParam0002 != 0) {
        if (writer.Word(5) == writer.Word(6))
            return writer.Fail(FormatResString(IDS_SAME_VALUE, "00-05", "00-06"));
        if (!writer.Send(kW00Tail))
            return false;
    } else {
        if (isNew) {
            if (!writer.Send(kW00Command))
                return false;
            transfer.m_nParam0002 = writer.Word(2);
        }
        if (!writer.Send(kW00Head))
            return false;
    }
    // The transfer keeps the writer's word for item 2, whichever branch ran.
    transfer.m_nParam0002 = writer.Word(2);
    if (!writer.Send(kW00Main))
        return false;
    if (!isNew)
        return true;

    uint16_t drive21 = 0;
    // Unlike the read of 00-02, a failure here keeps the link or refusal text.
    if (!ReadRegisters(transfer, station, kItem0021Register, 1, &drive21))
        return false;
    // Item 21 is sent only when it differs from the drive: drive 3 and text 3 send nothing and
    // still succeed.
    if (!write21 || writer.Word(21) == drive21)
        return true;
    return writer.Send(kW00Item21);
}

bool CParamGroupIO::WriteParamGroup01(Values values, uint8_t station)
{
    GroupWriter writer(m_context, 1, values, station, m_written);
    if (!writer.Begin())
        return false;
    const bool isNew = writer.Is(Models::New);
    // The first block is chosen by family: New, then Restricted, then any other. The last block
    // has one form for New models and one for the rest.
    const RegisterBlock& first = isNew ? kW01First[0] : writer.Is(Models::Restricted) ? kW01First[1] : kW01First[2];
    const RegisterBlock& last = isNew ? kW01Last[0] : kW01Last[1];

    struct Point {
        VfStep step;
        char forms[2];
        RegisterBlock block;
    };
    std::vector<Point> points;
    if (!writer.Prepare(first))
        return false;
    // The V/F points are written only when the converted item 0 equals kVfMode.
    const bool withPoints = writer.Word(0) == kVfMode;
    if (withPoints) {
        if (!writer.Prepare(kW01VfStart))
            return false;
        // Each point's block points into its own forms array, so the vector must not reallocate
        // while points are added.
        points.reserve(VfSteps().size());
        for (const VfStep& step : VfSteps()) {
            // The form is the step's letter followed by a terminating zero, for a one-item block.
            Point& point = points.emplace_back(Point{step, {step.form, 0}, {}});
            point.block = RegisterBlock{step.item, 1, {}, point.forms};
            if (!writer.Prepare(point.block))
                return false;
        }
    }
    if (!writer.Prepare(last))
        return false;

    if (!writer.Send(first))
        return false;
    if (withPoints) {
        if (!writer.Send(kW01VfStart))
            return false;
        // Each point is checked against what the drive holds now, the points
        // written before it included.
        for (const Point& point : points) {
            CSerialComm* comm = writer.Transfer().m_pComm;
            int upper = 0;
            int lower = 0;
            // Bounds come from the drive's items 01-04 to 01-09. A bound item outside that range
            // also fails as a communication error.
            if (point.step.upperItem >= 0 && !DriveQuery::ReadParam01(comm, station, point.step.upperItem, upper))
                return writer.Fail(LoadResString(IDS_COMM_ERROR));
            if (point.step.lowerItem >= 0 && !DriveQuery::ReadParam01(comm, station, point.step.lowerItem, lower))
                return writer.Fail(LoadResString(IDS_COMM_ERROR));
            const int value = writer.Word(point.step.item);
            // With an upper item reading 500, a word of 520 fails with the step's message and
            // nothing more is sent; earlier points stay written.
            if ((point.step.upperItem >= 0 && value > upper) || (point.step.lowerItem >= 0 && value < lower))
                return writer.Fail(LoadResString(point.step.messageId));
            if (!writer.Send(point.block))
                return false;
        }
    }
    return writer.Send(last);
}

bool CParamGroupIO::WriteParamGroup02(Values values, uint8_t station)
{
    GroupWriter writer(m_context, 2, values, station, m_written);
    if (!writer.Begin())
        return false;
    const bool restricted = writer.Is(Models::Restricted);
    const bool isNew = writer.Is(Models::New);
    // Restricted models never write 02-04 or the new blocks; the new blocks also need 02-04 and a
    // New model.
    const bool write04 = !restricted && writer.Holds(kW02Item04);
    const bool writeNew = write04 && isNew;
    // It supplies Word(1) for the comparison with the drive's 02-00 below.
    static const RegisterBlock kItem01 = {0x01, 1, {}, "1"}; // checked even where it is not written

    if (!writer.Prepare(kW02Base) || !writer.Prepare(kItem01) ||
        !writer.Prepare(restricted ? kW02Restricted : kW02Rated) || (write04 && !writer.Prepare(kW02Item04)))
        return false;
    if (writeNew)
        for (const RegisterBlock& block : kW02NewBlocks)
            if (writer.Holds(block) && !writer.Prepare(block))
                return false;

    CSerialComm* comm = writer.Transfer().m_pComm;
    int drive0201 = 0;
    // ReadParam0201 is silent, so this communication error is the only message.
    if (!DriveQuery::ReadParam0201(comm, station, drive0201))
        return writer.Fail(LoadResString(IDS_COMM_ERROR));
    // The new 02-00 must be strictly below the drive's 02-01: with 02-01 at 100, a value of 100
    // fails.
    if (!(writer.Word(0) < drive0201))
        return writer.Fail(LoadResString(IDS_CURRENT_ORDER));
    if (!writer.Send(kW02Base))
        return false;
    uint16_t drive0200 = 0;
    // The drive's 02-00 is read only after the base block has been sent.
    if (!ReadRegisters(writer.Transfer(), station, kItem0200Register, 1, &drive0200))
        return writer.Fail(LoadResString(IDS_COMM_ERROR));
    // Item 01 must be at least the drive's 02-00: with 02-00 at 30, 30 passes and 29 is refused.
    if (!(writer.Word(1) >= drive0200))
        return writer.Fail(LoadResString(IDS_CURRENT_ORDER));
    if (restricted)
        return writer.Send(kW02Restricted);
    if (!writer.Send(kW02Rated))
        return false;
    if (!write04)
        return true;
    if (!writer.Send(kW02Item04))
        return false;
    if (!writeNew)
        return true;
    // Only the new blocks whose gates hold are sent, in table order.
    for (const RegisterBlock& block : kW02NewBlocks)
        if (writer.Holds(block) && !writer.Send(block))
            return false;
    return true;
}

// These reach WriteParamGroup's table writer.
bool CParamGroupIO::WriteParamGroup03(Values values, uint8_t station) { return WriteParamGroup(3, values, station); }
bool CParamGroupIO::WriteParamGroup04(Values values, uint8_t station) { return WriteParamGroup(4, values, station); }
bool CParamGroupIO::WriteParamGroup05(Values values, uint8_t station) { return WriteParamGroup(5, values, station); }
bool CParamGroupIO::WriteParamGroup06(Values values, uint8_t station) { return WriteParamGroup(6, values, station); }
bool CParamGroupIO::WriteParamGroup07(Values values, uint8_t station) { return WriteParamGroup(7, values, station); }
bool CParamGroupIO::WriteParamGroup08(Values values, uint8_t station) { return WriteParamGroup(8, values, station); }
bool CParamGroupIO::WriteParamGroup09(Values values, uint8_t station) { return WriteParamGroup(9, values, station); }
bool CParamGroupIO::WriteParamGroup11(Values values, uint8_t station) { return WriteParamGroup(11, values, station); }
bool CParamGroupIO::WriteParamGroup12(Values values, uint8_t station) { return WriteParamGroup(12, values, station); }
bool CParamGroupIO::WriteParamGroup13(Values values, uint8_t station) { return WriteParamGroup(13, values, station); }
bool CParamGroupIO::WriteParamGroup14(Values values, uint8_t station) { return WriteParamGroup(14, values, station); }

bool CParamGroupIO::WriteParamGroup10(Values values, uint8_t station)
{
    GroupWriter writer(m_context, 10, values, station, m_written);
    if (!writer.Begin())
        return false;
    // The texts are compared as written, so "10" and "10.0" pass here.
    if (writer.Text(0) == writer.Text(1))
        return writer.Fail(LoadResString(IDS_SAME_1000_1001));
    return writer.WriteTable(WriterBlocks(10));
}

bool CParamGroupIO::WriteParamGroup13Ex(Values values, uint8_t station)
{
    GroupWriter writer(m_context, 13, values, station, m_written);
    // The same select, convert and send path as the other table groups, over the WriterBlocks13Ex
    // table.
    return writer.Begin() && writer.WriteTable(WriterBlocks13Ex());
}

bool CParamGroupIO::WriteParamRegister(const uint16_t* words, uint8_t station, uint8_t group, uint8_t start, int count)
{
    // The writer is used only for the broadcast check and its Fail; no texts are converted.
    GroupWriter writer(m_context, group, {}, station, m_written);
    if (!writer.Begin())
        return false;
    if (!words || count < 1 || count > kMaxFrameWords)
        return writer.Fail(LoadResString(IDS_COMM_ERROR));
    // words is indexed by item number like m_words, so the frame starts at words[start].
    if (!SendFrame(m_context, station, group, start, count, words + start))
        return false;
    // Marks stop at item 99: start 98 with count 5 marks only 98 and 99.
    for (int k = 0; k < count && start + k < kItems; ++k)
        m_written.set(static_cast<std::size_t>(start + k));
    return true;
}

bool CParamGroupIO::Wrote(int item) const
{
    // An item outside 0 to 99 reads as not written.
    return item >= 0 && item < kItems && m_written.test(static_cast<std::size_t>(item));
}
