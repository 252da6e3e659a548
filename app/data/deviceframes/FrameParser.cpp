/*
 * Turns a byte stream into checked frames: start byte, command, a 16-bit length with the low byte
 * first, sub-command, payload, checksum and end byte. The checksum is the byte sum, modulo 256, of
 * everything from the start byte through the payload; push builds it in m_sum as bytes arrive.
 * bytesWanted lets a reader take whole runs without reading past a frame's end.
 */
#include "app/data/deviceframes/FrameParser.h"

#include <utility>

namespace DeviceFrames {

ParseEvent FrameParser::push(uint8_t byte)
{
    switch (m_state) {
    case State::Hunt:
        if (byte != kStartByte) {
            ++m_skipped;
            return {};
        }
        m_frame = Frame{};
        m_sum = byte;
        m_state = State::Command;
        return {};
    case State::Command:
        m_frame.command = byte;
        m_state = State::LengthLow;
        break;
    case State::LengthLow:
        m_length = byte;
        m_state = State::LengthHigh;
        break;
    case State::LengthHigh:
        m_length = static_cast<uint16_t>(m_length | (byte << 8));
        // A refused length drops the frame at once; its payload bytes then pass through Hunt and
        // are counted as skipped.
        if (m_length > m_maxPayload) {
            m_sum = static_cast<uint8_t>(m_sum + byte);
            return refuse(FrameFault::TooLong);
        }
        m_frame.payload.reserve(m_length);
        m_state = State::Sub;
        break;
    case State::Sub:
        m_frame.sub = byte;
        m_state = m_length > 0 ? State::Payload : State::Checksum;
        break;
    case State::Payload:
        m_frame.payload.push_back(byte);
        if (m_frame.payload.size() == m_length)
            m_state = State::Checksum;
        break;
    case State::Checksum:
        // The verdict waits for the end byte, so a bad checksum is reported one byte later and the
        // end byte is not hunted as a start byte.
        m_checksumGood = byte == m_sum;
        m_state = State::End;
        return {};
    case State::End:
        m_state = State::Hunt;
        if (!m_checksumGood)
            return refuse(FrameFault::BadChecksum);
        if (byte != kEndByte)
            return refuse(FrameFault::BadEnd);
        ParseEvent done;
        done.frame = std::move(m_frame);
        m_frame = Frame{};
        return done;
    }
    m_sum = static_cast<uint8_t>(m_sum + byte);
    return {};
}

void FrameParser::reset()
{
    m_state = State::Hunt;
    m_frame = Frame{};
    m_skipped = 0;
}

std::size_t FrameParser::bytesWanted() const
{
    switch (m_state) {
    // The rest of the payload plus the checksum and end bytes: with a length of 512 and 10 bytes
    // in, 504.
    case State::Payload: return m_length - m_frame.payload.size() + 2;
    case State::Checksum: return 2;
    default: return 1;
    }
}

ParseEvent FrameParser::refuse(FrameFault fault)
{
    m_state = State::Hunt;
    m_frame = Frame{};
    ParseEvent refused;
    refused.fault = fault;
    return refused;
}

}  // namespace DeviceFrames
