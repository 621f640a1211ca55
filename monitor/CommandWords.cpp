/*
 * Each function takes the command word just read and returns it with only the pressed button's
 * bits changed; the keypad forms return nothing when the write would change no bit.
 */
#include "monitor/CommandWords.h"

std::uint16_t ApplyControlCommand(ControlCommand command, std::uint16_t word)
{
    switch (command) {
    case ControlCommand::Run: return word | kBitRun;
    case ControlCommand::Stop: return word & static_cast<std::uint16_t>(~kBitsTurning);
    // 0xFFFD is the complement of kBitReverse, so this clears only the reverse bit.
    case ControlCommand::Forward: return word & 0xFFFD;
    case ControlCommand::Reverse: return word | kBitReverse;
    case ControlCommand::Abnormal: return word | kBitExternalFault;
    case ControlCommand::FaultReset: return word | kBitFaultReset;
    }
    return word;
}

std::optional<std::uint16_t> KeypadRunWord(std::uint16_t word)
{
    if (word & kBitRun)
        return std::nullopt;
    return static_cast<std::uint16_t>(word | kBitRun);
}

std::optional<std::uint16_t> KeypadStopWord(std::uint16_t word)
{
    // A word of 0x0010 (jogging, run clear) still counts as turning and gives 0x0000.
    if (!(word & kBitsTurning))
        return std::nullopt;
    return static_cast<std::uint16_t>(word & ~kBitsTurning);
}

std::uint16_t JogWord(std::uint16_t freshWord, std::uint16_t jogBit, bool start)
{
    return start ? static_cast<std::uint16_t>(freshWord | jogBit) : static_cast<std::uint16_t>(freshWord & ~jogBit);
}
