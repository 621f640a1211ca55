#pragma once
// Frames as tests write them out: bytes with the Modbus CRC appended, low
// byte first. The CRC is the simulated drive's own, not the link's under test.

#include "tools/SimulatedDrive.h"

#include <cstdint>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

inline Bytes WithCrc(Bytes frame)
{
    const std::uint16_t crc = CSimulatedDrive::Crc16(frame.data(), frame.size());
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
    return frame;
}
