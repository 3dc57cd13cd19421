// Writes the game's generated sounds as 16-bit mono WAV files at 22050 Hz: short effects (win, loss,
// mini-game success and failure, damage, death, footsteps and landing) and looping chiptune tunes (the menu's,
// the Office's and one for each other floor map).
// Everything is synthesised here (square, triangle and noise voices with envelopes); the noise comes
// from a fixed-seed generator, so every run writes the same bytes.
//
//   lift_soundgen <output folder>
//
// Sections: WAV writing · voices and envelopes · the score of each sound · main.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// ---- WAV writing -------------------------------------------------------------------------------

void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

/// A canonical 44-byte-header PCM WAV: mono, 16-bit, kRate samples per second.
bool WriteWav(const std::filesystem::path& path, const std::vector<int16_t>& samples) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  PutU32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  PutU32(out, 16);                  // fmt chunk size
  PutU16(out, 1);                   // PCM
  PutU16(out, 1);                   // mono
  PutU32(out, kRate);               // sample rate
  PutU32(out, kRate * 2);           // byte rate
  PutU16(out, 2);                   // block align
  PutU16(out, 16);                  // bits per sample
  out += "data";
  PutU32(out, dataBytes);
  for (int16_t s : samples) PutU16(out, static_cast<uint16_t>(s));
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(file);
}

// ---- Voices and envelopes ----------------------------------------------------------------------

enum class Wave { Square, Pulse25, Triangle, Noise, Sine };

/// Deterministic white noise (xorshift32).
struct Noise {
  uint32_t state = 0x9E3779B9u;
  double Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 2147483647.5 - 1.0;
  }
};

/// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double NoteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

/// One note: a waveform at a (possibly sliding) pitch with an attack/decay/sustain/release envelope.
struct Note {
  double start = 0;      // seconds into the sound
  double length = 0.1;   // seconds held before the release
  double hz = 440;
  double endHz = 0;      // slide target over the held length; 0 = no slide
  Wave wave = Wave::Square;
  double volume = 0.3;
  double attack = 0.005, decay = 0.05, sustain = 0.7, release = 0.05;
  double vibrato = 0;    // depth in semitones (at 6 Hz)
};

class Track {
 public:
  explicit Track(double seconds) : m_Mix(static_cast<size_t>(seconds * kRate), 0.0) {}

  void Add(const Note& n) {
    const size_t first = static_cast<size_t>(n.start * kRate);
    const size_t count = static_cast<size_t>((n.length + n.release) * kRate);
    double phase = 0;
    Noise noise;
    noise.state ^= static_cast<uint32_t>(first * 2654435761u);
    double held = 0;  // noise sample-and-hold, stepped at the note's "pitch" for a chiptune hiss
    for (size_t i = 0; i < count && first + i < m_Mix.size(); ++i) {
      const double t = static_cast<double>(i) / kRate;
      double hz = n.hz;
      if (n.endHz > 0) hz = n.hz * std::pow(n.endHz / n.hz, std::min(t / n.length, 1.0));
      if (n.vibrato > 0) hz *= std::pow(2.0, n.vibrato * std::sin(2 * kPi * 6 * t) / 12.0);
      const double previous = phase;
      phase += hz / kRate;
      phase -= std::floor(phase);
      double v = 0;
      switch (n.wave) {
        case Wave::Square: v = phase < 0.5 ? 1 : -1; break;
        case Wave::Pulse25: v = phase < 0.25 ? 1 : -1; break;
        case Wave::Triangle: v = 4 * std::fabs(phase - 0.5) - 1; break;
        case Wave::Sine: v = std::sin(2 * kPi * phase); break;
        case Wave::Noise:
          if (phase < previous) held = noise.Next();
          v = held;
          break;
      }
      m_Mix[first + i] += v * n.volume * Envelope(n, t);
    }
  }

  /// Normalised to a peak of `peak`, soft-clipped, with a few milliseconds of fade at both ends (not
  /// for loops, whose notes already end at zero on the loop boundary).
  std::vector<int16_t> Render(double peak, bool fadeEnds) const {
    double max = 1e-9;
    for (double v : m_Mix) max = std::max(max, std::fabs(v));
    std::vector<int16_t> out(m_Mix.size());
    const size_t fade = fadeEnds ? static_cast<size_t>(0.004 * kRate) : 0;
    for (size_t i = 0; i < m_Mix.size(); ++i) {
      double v = std::tanh(1.2 * m_Mix[i] / max) / std::tanh(1.2) * peak;
      if (i < fade) v *= static_cast<double>(i) / fade;
      if (m_Mix.size() - i <= fade) v *= static_cast<double>(m_Mix.size() - i - 1) / fade;
      out[i] = static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
    }
    return out;
  }

 private:
  static double Envelope(const Note& n, double t) {
    double level;
    if (t < n.attack) level = t / n.attack;
    else if (t < n.attack + n.decay) level = 1 - (1 - n.sustain) * (t - n.attack) / n.decay;
    else level = n.sustain;
    if (t > n.length) level *= std::max(0.0, 1 - (t - n.length) / n.release);
    return level;
  }

  std::vector<double> m_Mix;
};

// ---- The score of each sound ---------------------------------------------------------------------

std::vector<int16_t> Win() {
  Track track(1.3);
  const int notes[] = {72, 76, 79, 84};  // C5 E5 G5 C6
  for (int i = 0; i < 4; ++i) {
    double start = i * 0.11;
    double length = i == 3 ? 0.55 : 0.1;
    track.Add({start, length, NoteHz(notes[i]), 0, Wave::Square, 0.3, 0.004, 0.06, 0.6, 0.15, i == 3 ? 0.15 : 0});
    track.Add({start, length, NoteHz(notes[i] - 12), 0, Wave::Triangle, 0.35, 0.004, 0.05, 0.8, 0.15});
  }
  track.Add({0.33, 0.55, NoteHz(88), 0, Wave::Pulse25, 0.12, 0.01, 0.1, 0.5, 0.2, 0.15});  // E6 sparkle
  return track.Render(0.8, true);
}

std::vector<int16_t> Lose() {
  Track track(1.5);
  const int notes[] = {67, 63, 60};  // G4 Eb4 C4
  for (int i = 0; i < 3; ++i) {
    double start = i * 0.28;
    double length = i == 2 ? 0.55 : 0.24;
    track.Add({start, length, NoteHz(notes[i]), i == 2 ? NoteHz(notes[i] - 1) : 0, Wave::Square, 0.25, 0.005, 0.08,
               0.6, 0.18, i == 2 ? 0.3 : 0});
    track.Add({start, length, NoteHz(notes[i] - 12), 0, Wave::Triangle, 0.35, 0.005, 0.05, 0.8, 0.18});
  }
  return track.Render(0.75, true);
}

std::vector<int16_t> MiniGameSuccess() {
  Track track(0.4);
  track.Add({0.0, 0.07, NoteHz(79), 0, Wave::Pulse25, 0.3, 0.002, 0.03, 0.6, 0.03});   // G5
  track.Add({0.08, 0.18, NoteHz(86), 0, Wave::Pulse25, 0.3, 0.002, 0.05, 0.6, 0.08});  // D6
  track.Add({0.08, 0.18, NoteHz(74), 0, Wave::Triangle, 0.25, 0.002, 0.05, 0.7, 0.08});
  return track.Render(0.7, true);
}

std::vector<int16_t> MiniGameFail() {
  Track track(0.55);
  track.Add({0.0, 0.4, NoteHz(50), NoteHz(43), Wave::Square, 0.3, 0.004, 0.1, 0.7, 0.1, 0.4});  // D3 sliding down
  track.Add({0.0, 0.4, NoteHz(51), NoteHz(44), Wave::Square, 0.2, 0.004, 0.1, 0.7, 0.1});        // a rough second
  return track.Render(0.7, true);
}

std::vector<int16_t> Damage() {
  Track track(0.28);
  track.Add({0.0, 0.02, 3000, 800, Wave::Noise, 0.5, 0.001, 0.15, 0.0, 0.05});      // crack of noise
  track.Add({0.0, 0.12, NoteHz(45), NoteHz(33), Wave::Sine, 0.6, 0.002, 0.1, 0.3, 0.1});  // thump
  return track.Render(0.8, true);
}

std::vector<int16_t> Push() {
  Track track(0.35);
  track.Add({0.0, 0.16, 1200, 4000, Wave::Noise, 0.3, 0.02, 0.08, 0.4, 0.06});               // a shove of air
  track.Add({0.05, 0.1, NoteHz(40), NoteHz(31), Wave::Sine, 0.55, 0.002, 0.08, 0.3, 0.08});  // the hands landing
  return track.Render(0.8, true);
}

std::vector<int16_t> Death() {
  Track track(1.0);
  track.Add({0.0, 0.7, NoteHz(72), NoteHz(36), Wave::Square, 0.3, 0.003, 0.2, 0.7, 0.2, 0.5});  // falling whistle
  track.Add({0.0, 0.3, 2500, 300, Wave::Noise, 0.25, 0.002, 0.25, 0.2, 0.2});
  track.Add({0.6, 0.15, NoteHz(33), NoteHz(28), Wave::Sine, 0.6, 0.002, 0.1, 0.5, 0.15});      // thud
  return track.Render(0.8, true);
}

/// A footstep on a hard office floor: a soft heel thump and a short scuff of noise. The variants differ
/// in pitch and scuff so a walk does not sound like one sample repeated.
std::vector<int16_t> Step(int variant) {
  Track track(0.16);
  const double pitch[] = {1.0, 0.88, 1.12};
  const double p = pitch[variant % 3];
  track.Add({0.0, 0.025, 95 * p, 55 * p, Wave::Sine, 0.55, 0.002, 0.05, 0.2, 0.04});          // heel
  track.Add({0.004, 0.018, 2600 * p, 900 * p, Wave::Noise, 0.22, 0.001, 0.04, 0.1, 0.03});     // scuff
  track.Add({0.045 + 0.01 * variant, 0.012, 1800 * p, 700, Wave::Noise, 0.1, 0.001, 0.03, 0.0, 0.02});  // toe
  return track.Render(0.5, true);
}
std::vector<int16_t> Step1() { return Step(0); }
std::vector<int16_t> Step2() { return Step(1); }
std::vector<int16_t> Step3() { return Step(2); }

/// Landing after a fall: both feet at once, heavier than a step.
std::vector<int16_t> Land() {
  Track track(0.3);
  track.Add({0.0, 0.05, 80, 40, Wave::Sine, 0.7, 0.002, 0.08, 0.3, 0.08});
  track.Add({0.012, 0.05, 70, 38, Wave::Sine, 0.5, 0.002, 0.08, 0.3, 0.08});
  track.Add({0.0, 0.04, 2200, 500, Wave::Noise, 0.3, 0.001, 0.06, 0.1, 0.05});
  return track.Render(0.7, true);
}

/// A loop of `bars` bars of 4/4 at `bpm`: melody, bass and a hi-hat, every note ending inside the loop.
struct Tune {
  double bpm;
  std::vector<int> melody;  // one note per eighth; 0 = rest
  std::vector<int> bass;    // one note per quarter
  Wave lead = Wave::Pulse25;
  double leadVolume = 0.22;
  bool kick = false;        // a low thump on every beat
};

std::vector<int16_t> Loop(const Tune& tune, int bars) {
  const double eighth = 60.0 / tune.bpm / 2;
  const double seconds = bars * 8 * eighth;
  Track track(seconds);
  for (size_t i = 0; i < tune.melody.size(); ++i) {
    if (tune.melody[i] == 0) continue;
    track.Add({i * eighth, eighth * 0.7, NoteHz(tune.melody[i]), 0, tune.lead, tune.leadVolume, 0.003, 0.05, 0.6,
               eighth * 0.25, 0.1});
  }
  for (size_t i = 0; i < tune.bass.size(); ++i)
    track.Add({i * 2 * eighth, eighth * 1.5, NoteHz(tune.bass[i]), 0, Wave::Triangle, 0.4, 0.003, 0.05, 0.8,
               eighth * 0.4});
  for (int i = 0; i < bars * 8; ++i)
    track.Add({i * eighth, 0.01, 8000, 0, Wave::Noise, (i % 2 == 0) ? 0.08 : 0.04, 0.001, 0.02, 0.0, 0.02});
  if (tune.kick)
    for (int i = 0; i < bars * 4; ++i)
      track.Add({i * 2 * eighth, 0.06, NoteHz(40), NoteHz(28), Wave::Sine, 0.5, 0.002, 0.05, 0.4, 0.05});
  return track.Render(0.7, false);
}

std::vector<int16_t> MenuMusic() {
  // 120 bpm, 2 bars (4 s): a bright C major hook over C–Am–F–G.
  Tune tune{120,
            {72, 76, 79, 76, 74, 77, 81, 77, 72, 76, 79, 84, 83, 79, 74, 0},
            {48, 48, 45, 45, 41, 41, 43, 43}};
  return Loop(tune, 2);
}

std::vector<int16_t> MapMusic() {
  // 128 bpm, 2 bars (3.75 s): a tense A minor figure over Am–Am–F–E.
  Tune tune{128,
            {69, 0, 72, 69, 76, 74, 72, 71, 69, 0, 72, 76, 77, 76, 75, 71},
            {45, 45, 45, 45, 41, 41, 40, 40}};
  return Loop(tune, 2);
}

std::vector<int16_t> WarehouseMusic() {
  // 104 bpm, 2 bars (4.6 s): a heavy D minor riff in square waves over Dm–Dm–Bb–C, with a kick.
  Tune tune{104,
            {62, 62, 0, 65, 62, 0, 69, 67, 62, 62, 0, 65, 70, 69, 65, 64},
            {38, 38, 38, 38, 34, 34, 36, 36},
            Wave::Square, 0.16, true};
  return Loop(tune, 2);
}

std::vector<int16_t> LaboratoryMusic() {
  // 140 bpm, 2 bars (3.4 s): cool E minor arpeggios in sine tones over Em–C–Am–B.
  Tune tune{140,
            {64, 67, 71, 76, 60, 64, 67, 72, 57, 60, 64, 69, 59, 63, 66, 71},
            {40, 40, 36, 36, 45, 45, 47, 47},
            Wave::Sine, 0.3};
  return Loop(tune, 2);
}

std::vector<int16_t> RooftopMusic() {
  // 132 bpm, 2 bars (3.6 s): a bright, syncopated G major hook over G–Em–C–D, with a kick.
  Tune tune{132,
            {67, 0, 71, 74, 0, 74, 72, 71, 69, 0, 72, 76, 0, 74, 71, 0},
            {43, 43, 40, 40, 36, 36, 38, 38},
            Wave::Pulse25, 0.22, true};
  return Loop(tune, 2);
}

// ---- main ------------------------------------------------------------------------------------------

struct Output {
  const char* file;
  std::function<std::vector<int16_t>()> make;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const Output outputs[] = {
      {"Win.wav", Win},           {"Lose.wav", Lose},     {"MiniGameSuccess.wav", MiniGameSuccess},
      {"MiniGameFail.wav", MiniGameFail}, {"Damage.wav", Damage}, {"Death.wav", Death}, {"Push.wav", Push},
      {"MenuMusic.wav", MenuMusic}, {"MapMusic.wav", MapMusic}, {"WarehouseMusic.wav", WarehouseMusic},
      {"LaboratoryMusic.wav", LaboratoryMusic}, {"RooftopMusic.wav", RooftopMusic},
      {"Step1.wav", Step1}, {"Step2.wav", Step2}, {"Step3.wav", Step3}, {"Land.wav", Land},
  };
  int failures = 0;
  for (const Output& o : outputs) {
    std::vector<int16_t> samples = o.make();
    if (!WriteWav(folder / o.file, samples)) {
      std::fprintf(stderr, "soundgen: cannot write %s\n", (folder / o.file).string().c_str());
      ++failures;
      continue;
    }
    std::printf("%-22s %6.2f s %7zu bytes\n", o.file, static_cast<double>(samples.size()) / kRate,
                44 + samples.size() * 2);
  }
  return failures == 0 ? 0 : 1;
}
