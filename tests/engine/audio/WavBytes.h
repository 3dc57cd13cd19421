#pragma once
// Builds WAV files in memory for the tests: a RIFF header, a "fmt " chunk and a "data" chunk.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace Engine::Testing {

/// format 1 = integer PCM, 3 = IEEE float. `data` is the raw sample bytes.
inline std::string MakeWav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                           const std::vector<uint8_t>& data) {
  std::string out;
  auto u32 = [&](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
  out += "RIFF";
  u32(static_cast<uint32_t>(36 + data.size()));
  out += "WAVEfmt ";
  u32(16);
  u16(format);
  u16(channels);
  u32(rate);
  u32(rate * channels * bits / 8);
  u16(static_cast<uint16_t>(channels * bits / 8));
  u16(bits);
  out += "data";
  u32(static_cast<uint32_t>(data.size()));
  out.append(reinterpret_cast<const char*>(data.data()), data.size());
  return out;
}

template <typename T>
std::vector<uint8_t> Bytes(const std::vector<T>& samples) {
  std::vector<uint8_t> b(samples.size() * sizeof(T));
  std::memcpy(b.data(), samples.data(), b.size());
  return b;
}

}  // namespace Engine::Testing
