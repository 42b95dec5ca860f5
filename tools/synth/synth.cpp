// Sound synthesiser for the game: writes every music loop and sound effect as a WAV file.
//
// Build and run (from the repository root):
//   g++ -std=c++20 -O2 -Wall -Wextra -Wpedantic -o /tmp/synth tools/synth/synth.cpp
//   /tmp/synth assets/sounds
//
// Standard library only. Output is deterministic: noise comes from a seeded xorshift generator, and nothing
// depends on the clock or on library-specific random distributions. All files are 44100 Hz, 16-bit PCM, mono.
//
// Music loops are rendered into a circular buffer: a note tail that runs past the end wraps to the start, and
// bus effects (echo) run over the loop until they settle, so the last sample flows into the first with no click.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kDt = 1.0 / kRate;

// Equal temperament: note 69 is 440 Hz and 12 steps double the frequency, so 81 gives 880 Hz.
// Fractions of a step work too.
double Hz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Turns decibels into an amplitude factor: -20 gives 0.1 and -3 gives about 0.708.
double Db(double db) { return std::pow(10.0, db / 20.0); }

// xorshift32: tiny, fast and the same on every platform.
struct Rng {
  std::uint32_t state;
  // An all-zero state would stay zero through every shift and xor, so seed 0 is replaced by a
  // nonzero constant.
  explicit Rng(std::uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
  double Next() {  // uniform in [-1, 1)
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 2147483648.0 - 1.0;
  }
};

// One-pole low-pass; Hp() is its complement.
struct OnePole {
  // `a` is the share of the distance to the input covered per sample, and `y` is the last output,
  // carried from call to call. Lp() and Hp() both move `y`, so one filter should serve one signal
  // and be called once per sample.
  double a = 1.0;
  double y = 0.0;
  explicit OnePole(double cutoff) { Set(cutoff); }
  void Set(double cutoff) {
    // The upper bound keeps the cutoff below half the sample rate, and the lower one keeps the
    // filter moving. A cutoff of 500 Hz gives a coefficient of about 0.069.
    cutoff = std::clamp(cutoff, 1.0, kRate * 0.45);
    a = 1.0 - std::exp(-2.0 * kPi * cutoff / kRate);
  }
  double Lp(double x) { return y += a * (x - y); }
  double Hp(double x) { return x - Lp(x); }
};

// Band-limited step correction for saw and square.
double PolyBlep(double t, double dt) {
  // `t` is the phase in [0, 1) and `dt` the phase step per sample. The result is nonzero only
  // within one step of the wrap: -1 right at phase 0, rising towards +1 just before phase 1.
  // Subtracted from a saw, this makes both sides of the jump meet near zero instead of leaping
  // from 1 to -1.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// Phase accumulator counted in cycles and kept in [0, 1). Since the phase is summed step by step,
// the frequency may change on every sample without a jump in the wave. Each waveform call advances
// the phase, so an oscillator should be asked for one waveform once per sample.
struct Osc {
  double phase = 0.0;
  Osc() = default;
  explicit Osc(double start) : phase(start) {}
  double Advance(double f) {
    double p = phase;
    phase += f * kDt;
    phase -= std::floor(phase);
    // The phase before the step is returned, so the first sample lies exactly at the start phase.
    return p;
  }
  double Sine(double f) { return std::sin(2.0 * kPi * Advance(f)); }
  double Saw(double f) {
    double dt = f * kDt;
    double p = Advance(f);
    return 2.0 * p - 1.0 - PolyBlep(p, dt);
  }
  double Square(double f, double width = 0.5) {
    double dt = f * kDt;
    double p = Advance(f);
    double v = p < width ? 1.0 : -1.0;
    // Moves the falling edge to phase 0 so that the same correction fits it: with width 0.3, p =
    // 0.3 gives q = 1.0, which wraps to 0. The rising edge is corrected through `p`, with the
    // opposite sign.
    double q = p + (1.0 - width);
    q -= std::floor(q);
    return v + PolyBlep(p, dt) - PolyBlep(q, dt);
  }
  double Triangle(double f) {  // harmonics fall as 1/n^2, so the naive form is clean enough
    double p = Advance(f);
    return 1.0 - 4.0 * std::abs(p - 0.5);
  }
};

// Attack/decay/sustain while held, then a release that eases to zero.
struct Adsr {
  // `a`, `d` and `r` are times in seconds, `s` is a level from 0 to 1. `r` must be above zero
  // because the release divides by it.
  double a, d, s, r;
  double Held(double t) const {
    if (t < a) return t / a;
    t -= a;
    if (t < d) return 1.0 - (1.0 - s) * (t / d);
    return s;
  }
  double At(double t, double held) const {
    if (t < 0.0) return 0.0;
    if (t < held) return Held(t);
    // The release starts from the level reached when the note is let go, so a short note does not
    // jump to the sustain level. With attack 0.02, decay 0.15, sustain 0.8 and held 0.09, it
    // starts at about 0.907; halfway through the release k is 0.5 and the level a quarter of that.
    double x = (t - held) / r;
    if (x >= 1.0) return 0.0;
    double k = 1.0 - x;
    return Held(held) * k * k;
  }
  double Length(double held) const { return held + r; }
};

// Sums voices in floating point, so the total may pass full scale while mixing; Master() brings it
// back before the file is written. The loop flag decides what happens beyond the ends: Add() wraps
// or drops the sample, and Echo() does or does not feed the end into the start.
class Buffer {
 public:
  Buffer(double seconds, bool loop)
      : samples_(static_cast<std::size_t>(std::llround(seconds * kRate)), 0.0), loop_(loop) {}

  void Add(std::int64_t i, double v) {
    auto n = static_cast<std::int64_t>(samples_.size());
    if (loop_) {
      // The remainder of a negative index is negative in C++, hence the second step: with n = 100,
      // -3 becomes 97. A loop needs at least one sample, since its size is the divisor.
      i %= n;
      if (i < 0) i += n;
    } else if (i < 0 || i >= n) {
      return;
    }
    samples_[static_cast<std::size_t>(i)] += v;
  }

  // Calls f(t) for each sample of [start, start + length) and adds the result.
  template <class F>
  void Render(double start, double length, F&& f) {
    // The start is rounded to the nearest sample and the length rounded up. `f` gets time counted
    // from the note's own start and is called once per sample in order, which the oscillators and
    // filters inside the instruments depend on. It also runs for samples that Add() then drops.
    auto first = static_cast<std::int64_t>(std::llround(start * kRate));
    auto count = static_cast<std::int64_t>(std::ceil(length * kRate));
    for (std::int64_t k = 0; k < count; ++k) Add(first + k, f(static_cast<double>(k) * kDt));
  }

  void Mix(const Buffer& other, double gain) {
    for (std::size_t i = 0; i < samples_.size() && i < other.samples_.size(); ++i)
      samples_[i] += gain * other.samples_[i];
  }

  // Feedback echo. On a loop it is run over the buffer until the wrapped tail has settled.
  void Echo(double delaySec, double feedback, double tone) {
    auto n = static_cast<std::int64_t>(samples_.size());
    // A delay that rounds to nothing, or is as long as the buffer or longer, leaves the sound
    // unchanged.
    auto d = static_cast<std::int64_t>(std::llround(delaySec * kRate));
    if (d <= 0 || d >= n) return;
    // The original is kept apart from the repeats, so extra passes refine the echo without adding
    // the original again.
    std::vector<double> dry = samples_;
    std::vector<double> wet(samples_.size(), 0.0);
    OnePole damp(tone);
    // The first pass on a loop reads silence where the wrapped repeats should be. Later passes
    // find there what the previous pass left at the end of `wet`, and the filter state carries
    // over as well. This settles only while the feedback stays below 1.
    int passes = loop_ ? 3 : 1;
    for (int pass = 0; pass < passes; ++pass) {
      for (std::int64_t i = 0; i < n; ++i) {
        std::int64_t j = i - d;
        double back = 0.0;
        if (j >= 0)
          back = wet[static_cast<std::size_t>(j)] + dry[static_cast<std::size_t>(j)];
        else if (loop_)
          back = wet[static_cast<std::size_t>(j + n)] + dry[static_cast<std::size_t>(j + n)];
        // Every trip through the delay multiplies by the feedback and filters again, so repeats
        // get quieter and duller: at 0.32 the second one is at most about 0.10 of the original.
        wet[static_cast<std::size_t>(i)] = feedback * damp.Lp(back);
      }
    }
    for (std::size_t i = 0; i < samples_.size(); ++i) samples_[i] = dry[i] + wet[i];
  }

  std::vector<double>& Samples() { return samples_; }
  std::size_t Size() const { return samples_.size(); }

 private:
  std::vector<double> samples_;
  bool loop_;
};

// ------------------------------------------------------------------------------------------------ instruments

// Warm pad: three detuned saws, low-passed, slow envelope.
void Pad(Buffer& b, double start, double held, double midi, double gain, double cutoff = 1400.0) {
  Adsr env{0.35, 0.4, 0.8, 0.7};
  double f = Hz(midi);
  // Different start phases keep the three saws from jumping together on the first sample.
  std::array<Osc, 3> osc{Osc(0.0), Osc(0.33), Osc(0.71)};
  OnePole lp1(cutoff), lp2(cutoff);
  // The wobble starts at a phase taken from the note, so the notes of a chord drift apart: note 60
  // starts at 0.78, note 64 at 0.832.
  Osc lfo(midi * 0.013);
  // The lambda owns copies of the oscillators and filters, and `mutable` lets them move on from
  // sample to sample. Every note therefore starts from fresh state.
  b.Render(start, env.Length(held), [=](double t) mutable {
    double wobble = 1.0 + 0.0015 * lfo.Sine(0.3);
    // Mistuning by 0.4% makes the saws beat slowly: at 440 Hz the second runs at 441.76 Hz, about
    // 1.8 beats a second against the first. Dividing by 3 below keeps the level near that of one
    // saw.
    double v = osc[0].Saw(f * wobble) + osc[1].Saw(f * 1.004) + osc[2].Saw(f * 0.996);
    return gain * env.At(t, held) * lp2.Lp(lp1.Lp(v / 3.0));
  });
}

// Soft mallet: sine plus a little triangle, quick attack, exponential decay.
void Mallet(Buffer& b, double start, double held, double midi, double gain) {
  double f = Hz(midi);
  Osc a, c, vib;
  double len = held + 0.9;
  b.Render(start, len, [=](double t) mutable {
    double shape = std::min(1.0, t / 0.004) * std::exp(-t / 0.45);
    // The exponential alone never reaches zero. This ramp gets there exactly at held + 0.9, where
    // rendering stops, so the note does not end in a click.
    if (t > held) shape *= std::max(0.0, 1.0 - (t - held) / 0.9);
    // Vibrato of 0.3% at 5 Hz, brought in over the first 0.3 s to leave the strike itself steady.
    double fv = f * (1.0 + 0.003 * vib.Sine(5.0) * std::min(1.0, t / 0.3));
    double v = a.Sine(fv) + 0.25 * c.Triangle(fv * 2.0) * std::exp(-t / 0.08);
    return gain * shape * v;
  });
}

void SoftBass(Buffer& b, double start, double held, double midi, double gain) {
  Adsr env{0.01, 0.2, 0.7, 0.15};
  double f = Hz(midi);
  Osc o, o2;
  OnePole lp(500.0);
  b.Render(start, env.Length(held), [=](double t) mutable {
    double v = o.Sine(f) + 0.35 * lp.Lp(o2.Triangle(f));
    return gain * env.At(t, held) * v;
  });
}

void Shaker(Buffer& b, double start, double gain, std::uint32_t seed) {
  Rng rng(seed);
  // Two high-passes in a row cut the low part of the noise more steeply than one.
  OnePole hp(5000.0), hp2(5000.0);
  b.Render(start, 0.09, [=](double t) mutable {
    double e = std::min(1.0, t / 0.006) * std::exp(-t / 0.025);
    return gain * e * hp2.Hp(hp.Hp(rng.Next()));
  });
}

void Kick(Buffer& b, double start, double gain, double punch = 1.0) {
  Osc o;
  // The seed is fixed, so kicks with the same punch and gain sound alike, unlike the shaker, snare
  // and hat, which take a seed from the caller.
  Rng rng(7);
  OnePole lp(3000.0);
  b.Render(start, 0.4, [=](double t) mutable {
    // The pitch drops from 166 Hz towards 46 Hz at punch 1, or from 106 Hz at punch 0.5. Punch
    // also scales the noise click.
    double f = 46.0 + 120.0 * punch * std::exp(-t / 0.028);
    double body = o.Sine(f) * std::exp(-t / 0.16) * std::min(1.0, t / 0.0015);
    double click = lp.Lp(rng.Next()) * std::exp(-t / 0.003) * 0.5 * punch;
    double tail = std::max(0.0, 1.0 - t / 0.4);
    return gain * (body + click) * tail;
  });
}

void Snare(Buffer& b, double start, double gain, std::uint32_t seed) {
  Rng rng(seed);
  Osc tone;
  OnePole hp(1200.0), lp(7000.0);
  b.Render(start, 0.25, [=](double t) mutable {
    double noise = lp.Lp(hp.Hp(rng.Next())) * std::exp(-t / 0.07);
    // The drum tone slides from 190 Hz to 160 Hz in 50 ms and then stays there.
    double body = tone.Sine(190.0 - 30.0 * std::min(1.0, t / 0.05)) * std::exp(-t / 0.04);
    double tail = std::max(0.0, 1.0 - t / 0.25);
    return gain * (0.9 * noise + 0.6 * body) * tail * std::min(1.0, t / 0.001);
  });
}

void Hat(Buffer& b, double start, double gain, double decay, std::uint32_t seed) {
  Rng rng(seed);
  OnePole hp(7000.0), hp2(7000.0);
  // Length follows decay: 0.025 gives a closed hat of 0.15 s, 0.25 an open one of 1.5 s. The
  // linear factor in the envelope reaches zero at that point.
  double len = decay * 6.0;
  b.Render(start, len, [=](double t) mutable {
    double e = std::exp(-t / decay) * std::max(0.0, 1.0 - t / len) * std::min(1.0, t / 0.0008);
    return gain * e * hp2.Hp(hp.Hp(rng.Next()));
  });
}

// Plucky saw bass whose filter closes after each attack.
void SynthBass(Buffer& b, double start, double held, double midi, double gain) {
  Adsr env{0.004, 0.12, 0.6, 0.05};
  double f = Hz(midi);
  Osc o, sub;
  OnePole lp1(2000.0), lp2(2000.0);
  b.Render(start, env.Length(held), [=](double t) mutable {
    // The cutoff falls from 2550 Hz towards 350 Hz. Set() changes only the coefficient and keeps
    // the filter's last output, so retuning on every sample causes no jump.
    double cut = 350.0 + 2200.0 * std::exp(-t / 0.06);
    lp1.Set(cut);
    lp2.Set(cut);
    // The square runs at half the frequency, an octave below the saw.
    double v = 0.7 * o.Saw(f) + 0.6 * sub.Square(f * 0.5);
    return gain * env.At(t, held) * lp2.Lp(lp1.Lp(v));
  });
}

void Arp(Buffer& b, double start, double midi, double gain) {
  double f = Hz(midi);
  Osc o;
  OnePole lp(3200.0);
  b.Render(start, 0.22, [=](double t) mutable {
    double e = std::min(1.0, t / 0.002) * std::exp(-t / 0.06) * std::max(0.0, 1.0 - t / 0.22);
    return gain * e * lp.Lp(o.Square(f, 0.3));
  });
}

void Lead(Buffer& b, double start, double held, double midi, double gain) {
  Adsr env{0.012, 0.15, 0.75, 0.12};
  double f = Hz(midi);
  Osc o1, o2(0.5), vib;
  OnePole lp1(2600.0), lp2(3600.0);
  b.Render(start, env.Length(held), [=](double t) mutable {
    // Vibrato waits 0.12 s and then grows over 0.2 s, so short notes stay plain: at t = 0.22 the
    // depth is 0.003, half of its full value.
    double depth = 0.006 * std::min(1.0, std::max(0.0, t - 0.12) / 0.2);
    double fv = f * (1.0 + depth * vib.Sine(5.5));
    double v = 0.6 * o1.Saw(fv) + 0.4 * o2.Square(fv * 1.003);
    return gain * env.At(t, held) * lp2.Lp(lp1.Lp(v));
  });
}

// Struck bell: inharmonic partials with their own decays.
void Bell(Buffer& b, double start, double midi, double gain, double length = 1.0) {
  // The last two ratios are not whole multiples of the pitch, which gives the metallic sound. The
  // higher a partial, the lower its level and the faster it dies.
  static constexpr std::array<double, 4> ratio{1.0, 2.0, 2.76, 5.4};
  static constexpr std::array<double, 4> amp{1.0, 0.45, 0.3, 0.12};
  static constexpr std::array<double, 4> decay{0.5, 0.3, 0.2, 0.09};
  double f = Hz(midi);
  std::array<Osc, 4> osc{};
  b.Render(start, length, [=](double t) mutable {
    double v = 0.0;
    for (std::size_t i = 0; i < osc.size(); ++i) v += amp[i] * std::exp(-t / decay[i]) * osc[i].Sine(f * ratio[i]);
    // Needed for short bells: at 0.7 s the slowest partial is still at about a quarter of its
    // level and would be cut off audibly.
    double fade = std::max(0.0, 1.0 - t / length);
    return gain * v * std::min(1.0, t / 0.002) * fade;
  });
}

// Brass-like stab: detuned saws through a filter that opens and settles.
void Brass(Buffer& b, double start, double held, double midi, double gain) {
  Adsr env{0.02, 0.15, 0.8, 0.25};
  double f = Hz(midi);
  std::array<Osc, 3> osc{Osc(0.0), Osc(0.4), Osc(0.8)};
  OnePole lp1(1000.0), lp2(1000.0);
  b.Render(start, env.Length(held), [=](double t) mutable {
    // The two 900s add up, so the cutoff starts at 1800 Hz, climbs to about 3750 Hz near 0.1 s and
    // sinks back towards 1800 Hz.
    double cut = 900.0 + 2600.0 * (1.0 - std::exp(-t / 0.04)) * std::exp(-t / 0.5) + 900.0;
    lp1.Set(cut);
    lp2.Set(cut * 1.3);
    double v = osc[0].Saw(f) + osc[1].Saw(f * 1.005) + osc[2].Saw(f * 0.995);
    return gain * env.At(t, held) * lp2.Lp(lp1.Lp(v / 3.0));
  });
}

// ------------------------------------------------------------------------------------------------ mastering

// Normalise, soften the peaks, and land the peak at `peakDb` below full scale.
void Master(std::vector<double>& s, double peakDb, double drive) {
  double peak = 0.0;
  for (double v : s) peak = std::max(peak, std::abs(v));
  // Silence has no peak to scale by, so it is left as it is.
  if (peak <= 0.0) return;
  double norm = std::tanh(drive);
  double outPeak = 0.0;
  for (double& v : s) {
    // Dividing by tanh(drive) puts the loudest sample back at 1 while quieter ones gain on it: at
    // drive 1.9, half the peak comes out at about 0.77. A higher drive therefore sounds denser and
    // louder. The drive must be above zero.
    v = std::tanh(drive * v / peak) / norm;
    outPeak = std::max(outPeak, std::abs(v));
  }
  double g = Db(peakDb) / outPeak;
  for (double& v : s) v *= g;
}

// Loops only: subtracting the mean takes out DC without breaking periodicity (a filter would need a run-in).
void RemoveDc(std::vector<double>& s, double peakDb) {
  if (s.empty()) return;
  double mean = 0.0;
  for (double v : s) mean += v;
  mean /= static_cast<double>(s.size());
  double peak = 0.0;
  for (double& v : s) {
    v -= mean;
    peak = std::max(peak, std::abs(v));
  }
  if (peak <= 0.0) return;
  // Taking out the mean moves the peak, so the level is set a second time.
  double g = Db(peakDb) / peak;
  for (double& v : s) v *= g;
}

// Short fades so one-shot effects start and end on silence.
void Fade(std::vector<double>& s, double inSec, double outSec) {
  auto n = s.size();
  // Capping at the buffer's size keeps a long fade from indexing outside a short sound. Both ramps
  // begin at weight 0, so the very first and very last samples become exactly zero. At 0.0005 s
  // the fade in is 22 samples long.
  auto fin = std::min(n, static_cast<std::size_t>(inSec * kRate));
  auto fout = std::min(n, static_cast<std::size_t>(outSec * kRate));
  for (std::size_t i = 0; i < fin; ++i) s[i] *= static_cast<double>(i) / static_cast<double>(fin);
  for (std::size_t i = 0; i < fout; ++i) s[n - 1 - i] *= static_cast<double>(i) / static_cast<double>(fout);
}

void PutU32(std::string& out, std::uint32_t v) {
  // Lowest byte first: 44100 is 0xAC44 and goes out as 44 AC 00 00.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

// 16-bit mono PCM, little-endian, written byte by byte so the host's endianness does not matter.
bool WriteWav(const std::filesystem::path& path, const std::vector<double>& s) {
  std::string data;
  data.reserve(44 + s.size() * 2);
  auto bytes = static_cast<std::uint32_t>(s.size() * 2);
  data += "RIFF";
  // This size leaves out the first 8 bytes of the file, the RIFF mark and the size field itself:
  // the 44-byte header less 8 is 36.
  PutU32(data, 36 + bytes);
  data += "WAVEfmt ";
  PutU32(data, 16);
  PutU16(data, 1);  // PCM
  PutU16(data, 1);  // mono
  PutU32(data, kRate);
  // Bytes per second: one channel of two-byte samples. The next two fields are the bytes per
  // sample frame and the bits per sample, so all three must change together with the format.
  PutU32(data, kRate * 2);
  PutU16(data, 2);
  PutU16(data, 16);
  data += "data";
  PutU32(data, bytes);
  for (double v : s) {
    // Clamping comes before the conversion so that a value beyond full scale flattens instead of
    // wrapping to the opposite sign. The range is symmetric, -32767 to 32767.
    long q = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
    PutU16(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(q)));
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
  return static_cast<bool>(out);
}

// ------------------------------------------------------------------------------------------------ music

// Calm loop: 90 bpm, four bars of I - vi - IV - V in C with pads, a mallet tune and a soft shaker.
std::vector<double> IdleLoop() {
  const double beat = 60.0 / 90.0;
  // Sixteen beats at 90 bpm come to exactly 470400 samples, so the loop point falls on the beat
  // without rounding.
  const double len = 16 * beat;
  // Separate buffers let the tune have its echo without touching the other parts.
  Buffer pads(len, true), bass(len, true), tune(len, true), perc(len, true);

  const std::array<std::array<int, 4>, 4> chords{
      {{60, 64, 67, 71}, {57, 60, 64, 67}, {53, 57, 60, 64}, {55, 59, 62, 69}}};
  const std::array<int, 4> roots{48, 45, 41, 43};
  for (int bar = 0; bar < 4; ++bar) {
    double t0 = bar * 4 * beat;
    // With its 0.7 s release each chord sounds 0.6 s into the next bar; the last one wraps round
    // under the first.
    for (int n : chords[static_cast<std::size_t>(bar)]) Pad(pads, t0, 4 * beat - 0.1, n, 0.15);
    int r = roots[static_cast<std::size_t>(bar)];
    SoftBass(bass, t0, 1.4 * beat, r, 0.5);
    SoftBass(bass, t0 + 1.5 * beat, 0.4 * beat, r, 0.35);
    // Moves to the chord's fifth, taking the one below the root when the upper one would pass note
    // 50: 48 goes to 43, while 43 goes up to 50.
    SoftBass(bass, t0 + 2.0 * beat, 1.8 * beat, r + 7 > 50 ? r - 5 : r + 7, 0.42);
  }

  struct Note {
    double at, held;
    int midi;
  };
  const std::vector<Note> melody{
      {0, 1, 76},     {1, 0.5, 79},    {1.5, 0.5, 81}, {2, 1, 79},    {3, 0.5, 76},    {3.5, 0.5, 74}, {4, 1.5, 72},
      {5.5, 0.5, 74}, {6, 1, 76},      {7, 1, 69},     {8, 1, 81},    {9, 0.5, 79},    {9.5, 0.5, 76}, {10, 1, 84},
      {11, 0.5, 81},  {11.5, 0.5, 79}, {12, 1, 76},    {13, 0.5, 74}, {13.5, 0.5, 76}, {14, 1.5, 74},  {15.5, 0.5, 67}};
  for (const Note& n : melody) Mallet(tune, n.at * beat, n.held * beat, n.midi, 0.42);
  tune.Echo(0.75 * beat, 0.32, 2500.0);

  for (int e = 0; e < 32; ++e) {
    // Steps are half beats, and the odd ones, between the beats, are shaken twice as loud. A new
    // seed per hit keeps the noise from repeating.
    double g = (e % 2 == 1) ? 0.09 : 0.045;
    Shaker(perc, e * 0.5 * beat, g, static_cast<std::uint32_t>(101 + e));
  }
  for (int bar = 0; bar < 4; ++bar) Kick(perc, bar * 4 * beat, 0.28, 0.5);

  Buffer mix(len, true);
  mix.Mix(pads, 1.0);
  mix.Mix(bass, 1.0);
  mix.Mix(tune, 1.0);
  mix.Mix(perc, 1.0);
  auto& s = mix.Samples();
  Master(s, -3.0, 1.1);  // calm loop sits a little below the battle loop
  // Runs after Master() because bending an uneven wave with tanh can itself shift the mean. The
  // same peak is passed to both, so the final level stays as chosen.
  RemoveDc(s, -3.0);
  return s;
}

// Energetic loop: 140 bpm, eight bars of Am - F - C - G with drums, synth bass, arpeggio and a lead hook.
std::vector<double> BattleLoop() {
  const double beat = 60.0 / 140.0;
  // Thirty-two beats at 140 bpm make exactly 604800 samples, again a whole number.
  const double len = 32 * beat;
  Buffer drums(len, true), bass(len, true), arp(len, true), pads(len, true), lead(len, true);

  struct Chord {
    int root;
    std::array<int, 3> tones;
  };
  // Tones are semitones above the root: {0, 3, 7} is a minor chord, {0, 4, 7} a major one. Each
  // chord lasts two bars, which is why the bar number is halved below.
  const std::array<Chord, 4> chords{{{45, {0, 3, 7}}, {41, {0, 4, 7}}, {48, {0, 4, 7}}, {43, {0, 4, 7}}}};

  for (int bar = 0; bar < 8; ++bar) {
    const Chord& c = chords[static_cast<std::size_t>(bar / 2)];
    double t0 = bar * 4 * beat;
    // drums
    for (int b4 = 0; b4 < 4; ++b4) Kick(drums, t0 + b4 * beat, 0.9);
    Snare(drums, t0 + beat, 0.55, static_cast<std::uint32_t>(300 + bar * 2));
    Snare(drums, t0 + 3 * beat, 0.55, static_cast<std::uint32_t>(301 + bar * 2));
    for (int s16 = 0; s16 < 16; ++s16) {
      // The hat between two beats is loudest (0.3), the one on the beat gets 0.16 and the
      // remaining sixteenths 0.12.
      double g = (s16 % 4 == 2) ? 0.3 : (s16 % 2 == 1 ? 0.12 : 0.16);
      Hat(drums, t0 + s16 * 0.25 * beat, g, 0.025, static_cast<std::uint32_t>(500 + bar * 16 + s16));
    }
    if (bar == 0) Hat(drums, t0, 0.35, 0.25, 77);  // open hat marks the top of the loop
    if (bar == 7) {                                // little fill into the loop point
      // Three snares on the last three sixteenths of the bar, rising through 0.3, 0.4 and 0.5 into
      // the restart.
      for (int k = 0; k < 3; ++k)
        Snare(drums, t0 + 3.25 * beat + k * 0.25 * beat, 0.3 + 0.1 * k, static_cast<std::uint32_t>(400 + k));
    }
    // bass: eighths with octave jumps
    const std::array<int, 8> pattern{0, 0, 12, 0, 0, 12, 0, 7};
    for (int e = 0; e < 8; ++e)
      SynthBass(bass, t0 + e * 0.5 * beat, 0.4 * beat, c.root + pattern[static_cast<std::size_t>(e)], 0.55);
    // arpeggio: sixteenths up and down the chord, an octave and a half above the bass
    const std::array<int, 8> order{0, 1, 2, 3, 4, 3, 2, 1};
    for (int s16 = 0; s16 < 16; ++s16) {
      int step = order[static_cast<std::size_t>(s16 % 8)];
      // Steps 3 and 4 reuse the first two tones an octave up. For root 45 with a minor chord, step
      // 4 gives 45 + 24 + 3 + 12 = 84.
      int note = c.root + 24 + c.tones[static_cast<std::size_t>(step % 3)] + 12 * (step / 3);
      Arp(arp, t0 + s16 * 0.25 * beat, note, s16 % 4 == 0 ? 0.2 : 0.14);
    }
    if (bar % 2 == 0)
      for (int tone : c.tones) Pad(pads, t0, 8 * beat - 0.1, c.root + 12 + tone, 0.12, 1800.0);
  }
  arp.Echo(0.75 * beat, 0.3, 3000.0);

  struct Note {
    double at, held;
    int midi;
  };
  // Times are in beats from the start of the loop. The hook enters at beat 16, so the first four
  // bars play without a lead.
  const std::vector<Note> hook{{16, 1, 76}, {17, 0.5, 74}, {17.5, 0.5, 72}, {18, 1, 74},
                               {19, 1, 76}, {20, 2, 72},   {22, 1.5, 69},   {23.5, 0.5, 72},
                               {24, 1, 79}, {25, 0.5, 76}, {25.5, 0.5, 79}, {26, 1, 81},
                               {27, 1, 79}, {28, 2.5, 74}, {30.5, 0.5, 71}, {31, 0.75, 74}};
  for (const Note& n : hook) Lead(lead, n.at * beat, n.held * beat - 0.02, n.midi, 0.3);
  lead.Echo(0.5 * beat, 0.25, 2500.0);

  // duck the pads and arpeggio under each kick so the beat pumps
  auto duck = [&](Buffer& b) {
    auto& s = b.Samples();
    for (std::size_t i = 0; i < s.size(); ++i) {
      // Time since the last beat, where a kick falls. The gain drops to 0.45 there and is back to
      // about 0.8 after 0.09 s. The loop is a whole number of beats, so the dip also lines up
      // across the loop point.
      double t = std::fmod(static_cast<double>(i) * kDt, beat);
      s[i] *= 1.0 - 0.55 * std::exp(-t / 0.09);
    }
  };
  // Ducking comes after the arpeggio's echo, so its repeats dip with the kick too.
  duck(pads);
  duck(arp);

  Buffer mix(len, true);
  mix.Mix(drums, 1.0);
  mix.Mix(bass, 1.0);
  mix.Mix(arp, 0.9);
  mix.Mix(pads, 1.0);
  mix.Mix(lead, 1.0);
  auto& s = mix.Samples();
  Master(s, -1.0, 1.9);
  RemoveDc(s, -1.0);
  return s;
}

// ------------------------------------------------------------------------------------------------ effects

std::vector<double> Click() {
  Buffer b(0.07, false);
  Rng rng(11);
  Osc hi, lo;
  OnePole hp(2000.0);
  // Captured by reference, unlike in the instruments: these oscillators and filters serve this one
  // Render() call, so no private copies are needed.
  b.Render(0.0, 0.07, [&](double t) {
    double tick = hp.Hp(rng.Next()) * std::exp(-t / 0.0025);
    double blip = hi.Sine(1750.0) * std::exp(-t / 0.012);
    double body = lo.Sine(620.0) * std::exp(-t / 0.02);
    return 0.45 * tick + 0.6 * blip + 0.35 * body;
  });
  auto& s = b.Samples();
  // Fading first lets Master() measure the peak of what will really be heard. Its curve maps zero
  // to zero, so the silent ends survive.
  Fade(s, 0.0005, 0.01);
  Master(s, -1.0, 1.0);
  // `s` refers to samples inside the local buffer; returning by value copies them out before the
  // buffer is destroyed.
  return s;
}

std::vector<double> Tap() {
  Buffer b(0.14, false);
  Rng rng(13);
  Osc pop, ping;
  OnePole lp(4000.0);
  b.Render(0.0, 0.14, [&](double t) {
    // The pitch falls quickly from 750 Hz towards 230 Hz, which makes the pop.
    double f = 230.0 + 520.0 * std::exp(-t / 0.022);
    double body = pop.Sine(f) * std::exp(-t / 0.045);
    double shine = ping.Triangle(1320.0) * std::exp(-t / 0.025);
    double snap = lp.Lp(rng.Next()) * std::exp(-t / 0.002);
    return 0.9 * body + 0.25 * shine + 0.35 * snap;
  });
  auto& s = b.Samples();
  Fade(s, 0.0005, 0.015);
  Master(s, -1.0, 1.2);
  return s;
}

std::vector<double> Buy() {
  Buffer b(0.55, false);
  Osc sq1, sq2, shimmer;
  OnePole lp1(6000.0), lp2(6000.0);
  b.Render(0.0, 0.55, [&](double t) {
    double v = 0.0;
    // The first note stops at 0.075 s, 5 ms after the second begins, so the two overlap with no
    // gap between them.
    if (t < 0.075) v += 0.7 * std::min(1.0, t / 0.002) * lp1.Lp(sq1.Square(Hz(83)));  // B5
    if (t >= 0.07) {
      // The second note counts time from its own start so that its attack begins at zero.
      double u = t - 0.07;
      double e = std::min(1.0, u / 0.003) * std::exp(-u / 0.16);
      v += 0.7 * e * lp2.Lp(sq2.Square(Hz(88)));  // E6
      // Note 100 is 12 steps above 88, a soft sine one octave over the second note.
      v += 0.25 * e * shimmer.Sine(Hz(100));
    }
    return v;
  });
  auto& s = b.Samples();
  Fade(s, 0.0005, 0.03);
  Master(s, -1.0, 1.0);
  return s;
}

std::vector<double> Item() {
  Buffer b(1.1, false);
  const std::array<int, 4> notes{84, 88, 91, 96};  // C6 E6 G6 C7
  // The last bell starts at 0.21 s and would last until 1.21 s. Add() drops what lies past the 1.1
  // s buffer, and the fade out below softens that cut.
  for (std::size_t i = 0; i < notes.size(); ++i) Bell(b, 0.07 * static_cast<double>(i), notes[i], 0.5, 1.0);
  auto& s = b.Samples();
  Fade(s, 0.0005, 0.05);
  Master(s, -1.0, 1.0);
  return s;
}

std::vector<double> Unlock() {
  Buffer b(1.35, false);
  Brass(b, 0.0, 0.09, 67, 0.5);  // G4
  Brass(b, 0.1, 0.09, 72, 0.5);  // C5
  Brass(b, 0.2, 0.09, 76, 0.5);  // E5
  // The full chord lands as the fourth step of the run, with a kick under it. It ends at 0.3 + 0.7
  // + 0.25 = 1.25 s, inside the buffer.
  for (int n : {72, 76, 79, 84}) Brass(b, 0.3, 0.7, n, 0.42);
  Kick(b, 0.3, 0.6, 0.6);
  const std::array<int, 4> sparkle{96, 100, 103, 108};
  for (std::size_t i = 0; i < sparkle.size(); ++i) Bell(b, 0.32 + 0.06 * static_cast<double>(i), sparkle[i], 0.12, 0.7);
  auto& s = b.Samples();
  Fade(s, 0.0005, 0.05);
  Master(s, -1.0, 1.2);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out = argc > 1 ? argv[1] : "assets/sounds";
  std::error_code ec;
  // A folder that already exists is no error here, so the tool can be run again over its own
  // output.
  std::filesystem::create_directories(out, ec);
  if (ec) {
    std::fprintf(stderr, "synth: cannot create %s: %s\n", out.string().c_str(), ec.message().c_str());
    return 1;
  }
  struct Job {
    const char* name;
    std::function<std::vector<double>()> make;
  };
  const std::vector<Job> jobs{{"bgm_idle.wav", IdleLoop}, {"bgm_battle.wav", BattleLoop}, {"sfx_click.wav", Click},
                              {"sfx_tap.wav", Tap},       {"sfx_buy.wav", Buy},           {"sfx_item.wav", Item},
                              {"sfx_unlock.wav", Unlock}};
  int failures = 0;
  for (const Job& job : jobs) {
    std::vector<double> s = job.make();
    auto path = out / job.name;
    if (!WriteWav(path, s)) {
      std::fprintf(stderr, "synth: cannot write %s\n", path.string().c_str());
      ++failures;
      // One file that cannot be written does not stop the others; the exit code is 1 if any
      // failed.
      continue;
    }
    std::printf("%-16s %6.2f s  %8zu samples\n", job.name, static_cast<double>(s.size()) / kRate, s.size());
  }
  return failures == 0 ? 0 : 1;
}
