/*
 * Writes and reads the length-prefixed frames of the socket protocol. AppendFrame and MakeFrame
 * build a frame once CheckLength has accepted the payload size. FrameReader buffers incoming bytes
 * and reads each header with ReadFrameLength. It hands out payloads as views into its own buffer,
 * with consumed_ marking where the unread bytes begin.
 */
#include "remote/framing.h"

#include "remote/wire_format.h"

namespace kvc::remote {
namespace {

void CheckLength(std::size_t length) {
    if (length == 0) {
        throw EWireError("Bad frame: a frame without payload");
    }
    if (length > kMaxFrameSize) {
        throw EWireError("Bad frame: " + std::to_string(length) + " bytes, more than the " +
                         std::to_string(kMaxFrameSize) + " a frame may hold");
    }
}

} // namespace

void AppendFrame(std::string_view payload, std::string& out) {
    CheckLength(payload.size());
    const auto length = std::uint32_t(payload.size());
    // Writes the length most significant byte first: a 300-byte payload gets the header 00 00 01
    // 2C.
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(char((length >> shift) & 0xFF));
    }
    out.append(payload);
}

std::string MakeFrame(std::string_view payload) {
    std::string out;
    out.reserve(kFrameHeaderSize + payload.size());
    AppendFrame(payload, out);
    return out;
}

std::size_t ReadFrameLength(const char* header) {
    std::uint32_t length = 0;
    for (std::size_t i = 0; i < kFrameHeaderSize; ++i) {
        // Rebuilds the length from the bytes in the same order; the uint8_t cast keeps a byte
        // above 127 from being sign-extended into the higher bits.
        length = (length << 8) | std::uint8_t(header[i]);
    }
    CheckLength(length);
    return length;
}

void FrameReader::Feed(std::string_view bytes) {
    // Drop what was handed out before growing, so a long stream of small
    // frames does not keep every byte it ever received, nor one large frame
    // its room for as long as the connection lasts.
    if (consumed_ > 0 && consumed_ == buffer_.size()) {
        constexpr std::size_t kKeptRoom = 64 * 1024;
        if (buffer_.capacity() > kKeptRoom) {
            buffer_ = std::string();
        }
        buffer_.clear();
        consumed_ = 0;
    } else if (consumed_ > kMaxFrameSize) {
        buffer_.erase(0, consumed_);
        consumed_ = 0;
    }
    buffer_.append(bytes);
}

std::optional<std::string_view> FrameReader::Next() {
    // Once a bad header below has set failed_, every later call throws here without looking at the
    // buffer.
    if (failed_) {
        throw EWireError("Bad frame: the stream failed earlier");
    }
    if (Pending() < kFrameHeaderSize) {
        return std::nullopt;
    }
    std::size_t length = 0;
    try {
        length = ReadFrameLength(buffer_.data() + consumed_);
    } catch (const EWireError&) {
        failed_ = true;
        throw;
    }
    if (Pending() < kFrameHeaderSize + length) {
        return std::nullopt;
    }
    const std::string_view payload(buffer_.data() + consumed_ + kFrameHeaderSize, length);
    consumed_ += kFrameHeaderSize + length;
    return payload;
}

} // namespace kvc::remote
