// The replay file: a fixed little-endian header, then a zlib-compressed body in which every pose
// channel is quantised (1 mm, 1/4096 of a quaternion unit) and stored as the second difference of its
// values, so a smooth motion costs a byte or less a step before compression.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "replay/Replay.h"

/// 2: the course's moving parts, the frame clock and what switched on and off at each event.
/// 3: the scale of parts that swell or shrink, and a thrown-off part's poses ending when it leaves.
inline constexpr std::uint16_t kReplayFormatVersion = 3;
/// Files as old as this are still read (without the course's moving parts).
inline constexpr std::uint16_t kReplayOldestVersion = 1;
inline constexpr std::size_t kReplayHeaderBytes = 48;
/// A run is at most half an hour of steps; longer bodies are refused before anything is allocated.
inline constexpr std::uint32_t kReplayMaxFrames = 90000;
inline constexpr std::uint32_t kReplayMaxRawBytes = 32u << 20;
inline constexpr std::size_t kReplayMaxTracks = 255;
inline constexpr std::size_t kReplayMaxWorldTracks = 4096;

struct ReplayReadResult {
  std::optional<Replay> replay;
  /// Why the bytes were refused; empty when they were read.
  std::string error;
};

/// An older version leaves out what it cannot hold (version 1: the course's moving parts and switching).
std::string encodeReplay(const Replay& replay, std::uint16_t version = kReplayFormatVersion);
/// Compresses an encoded body and puts the header and checksum before it (the fuzz target reaches the
/// body's reader through this).
std::string frameReplayBody(const ReplayHeader& header, std::string_view rawBody, std::uint16_t version = kReplayFormatVersion);
/// Reads the header alone (enough for listing and for choosing the best run).
std::optional<ReplayHeader> decodeReplayHeader(std::string_view bytes, std::string* error = nullptr);
ReplayReadResult decodeReplay(std::string_view bytes);

/// A speed readout as the file keeps it (tenths of a km/h). The recorder keeps this too, so a run watched
/// straight after it was driven shows the same readout as the same run read back from its file.
float replaySpeedAsKept(float kmh);

/// The hash a course file's bytes are named by (64-bit FNV-1a).
std::uint64_t replayContentHash(std::string_view bytes);
