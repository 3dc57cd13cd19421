// Draws the chat stickers: each picture is a few vector shapes (discs, ellipses, rings and arcs, thick
// strokes, polygons) filled over a transparent square and anti-aliased by sampling every pixel 4 x 4
// times, written as PNG under Resources/ChatStickers/. Deterministic: the same source writes the same
// bytes.
//
//   lift_stickergen <assets folder>
//
// Sections: the canvas · shapes · the pictures · main.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

namespace fs = std::filesystem;

constexpr int kSize = 128;     // pixels a side
constexpr int kSamples = 4;    // per pixel and axis
constexpr float kPi = 3.14159265f;

struct Rgba {
  float r, g, b, a;
};
constexpr Rgba Hex(uint32_t rgb, float a = 1) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}

struct P {
  float x, y;
};

// ---- The canvas ------------------------------------------------------------------------------------

// Coordinates are in 0..1 over the square, y down (as the picture is read).
using Inside = std::function<bool(float x, float y)>;

class Canvas {
 public:
  Canvas() : m_Pixels(kSize * kSize, Rgba{0, 0, 0, 0}) {}

  /// Paints `colour` over every pixel in proportion to how much of it `inside` covers.
  void Fill(const Inside& inside, Rgba colour) {
    for (int py = 0; py < kSize; ++py)
      for (int px = 0; px < kSize; ++px) {
        int hits = 0;
        for (int sy = 0; sy < kSamples; ++sy)
          for (int sx = 0; sx < kSamples; ++sx) {
            const float x = (px + (sx + 0.5f) / kSamples) / kSize;
            const float y = (py + (sy + 0.5f) / kSamples) / kSize;
            hits += inside(x, y) ? 1 : 0;
          }
        if (hits == 0) continue;
        const float a = colour.a * hits / float(kSamples * kSamples);
        Rgba& d = m_Pixels[py * kSize + px];
        // "Over" in straight alpha.
        const float outA = a + d.a * (1 - a);
        if (outA <= 0) continue;
        d.r = (colour.r * a + d.r * d.a * (1 - a)) / outA;
        d.g = (colour.g * a + d.g * d.a * (1 - a)) / outA;
        d.b = (colour.b * a + d.b * d.a * (1 - a)) / outA;
        d.a = outA;
      }
  }

  bool Write(const fs::path& path) const {
    std::vector<uint8_t> bytes(kSize * kSize * 4);
    auto q = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    for (size_t i = 0; i < m_Pixels.size(); ++i) {
      const Rgba& p = m_Pixels[i];
      const bool clear = q(p.a) == 0;  // fully clear pixels carry no colour, so the bytes are stable
      bytes[i * 4 + 0] = clear ? 0 : q(p.r);
      bytes[i * 4 + 1] = clear ? 0 : q(p.g);
      bytes[i * 4 + 2] = clear ? 0 : q(p.b);
      bytes[i * 4 + 3] = q(p.a);
    }
    return stbi_write_png(path.string().c_str(), kSize, kSize, 4, bytes.data(), kSize * 4) != 0;
  }

 private:
  std::vector<Rgba> m_Pixels;
};

// ---- Shapes ----------------------------------------------------------------------------------------

Inside Disc(P c, float r) {
  return [=](float x, float y) { return (x - c.x) * (x - c.x) + (y - c.y) * (y - c.y) <= r * r; };
}
Inside Ellipse(P c, float rx, float ry, float turnDegrees = 0) {
  const float a = turnDegrees * kPi / 180, cs = std::cos(a), sn = std::sin(a);
  return [=](float x, float y) {
    const float dx = x - c.x, dy = y - c.y;
    const float u = dx * cs + dy * sn, v = -dx * sn + dy * cs;
    return (u * u) / (rx * rx) + (v * v) / (ry * ry) <= 1;
  };
}
float SegmentDistance(P a, P b, float x, float y) {
  const float vx = b.x - a.x, vy = b.y - a.y;
  const float len2 = vx * vx + vy * vy;
  float t = len2 > 0 ? ((x - a.x) * vx + (y - a.y) * vy) / len2 : 0;
  t = std::clamp(t, 0.0f, 1.0f);
  const float dx = x - (a.x + t * vx), dy = y - (a.y + t * vy);
  return std::sqrt(dx * dx + dy * dy);
}
/// A stroke of `width` along the segment, with round ends.
Inside Stroke(P a, P b, float width) {
  return [=](float x, float y) { return SegmentDistance(a, b, x, y) <= width * 0.5f; };
}
/// A stroke along a circle's arc from `fromDegrees` to `toDegrees` (0 = right, 90 = down), round ends.
Inside Arc(P c, float r, float fromDegrees, float toDegrees, float width) {
  const float a0 = fromDegrees * kPi / 180, a1 = toDegrees * kPi / 180;
  const P e0{c.x + r * std::cos(a0), c.y + r * std::sin(a0)}, e1{c.x + r * std::cos(a1), c.y + r * std::sin(a1)};
  return [=](float x, float y) {
    const float dx = x - c.x, dy = y - c.y;
    float ang = std::atan2(dy, dx);
    while (ang < a0) ang += 2 * kPi;
    while (ang > a0 + 2 * kPi) ang -= 2 * kPi;
    if (ang <= a1 && std::abs(std::sqrt(dx * dx + dy * dy) - r) <= width * 0.5f) return true;
    return SegmentDistance(e0, e0, x, y) <= width * 0.5f || SegmentDistance(e1, e1, x, y) <= width * 0.5f;
  };
}
Inside Ring(P c, float r, float width) {
  return [=](float x, float y) {
    const float d = std::sqrt((x - c.x) * (x - c.x) + (y - c.y) * (y - c.y));
    return std::abs(d - r) <= width * 0.5f;
  };
}
/// Even-odd polygon.
Inside Polygon(std::vector<P> pts) {
  return [pts = std::move(pts)](float x, float y) {
    bool in = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      const P& a = pts[i];
      const P& b = pts[j];
      if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
  };
}
Inside RoundRect(P lo, P hi, float radius) {
  return [=](float x, float y) {
    const float cx = std::clamp(x, lo.x + radius, hi.x - radius), cy = std::clamp(y, lo.y + radius, hi.y - radius);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
  };
}
Inside Both(Inside a, Inside b) {
  return [=](float x, float y) { return a(x, y) && b(x, y); };
}
Inside Either(Inside a, Inside b) {
  return [=](float x, float y) { return a(x, y) || b(x, y); };
}
Inside Below(float y0) {
  return [=](float, float y) { return y >= y0; };
}
Inside Heart(P c, float s) {
  // Two lobes and a point.
  return Either(Either(Disc({c.x - s * 0.5f, c.y - s * 0.2f}, s * 0.55f), Disc({c.x + s * 0.5f, c.y - s * 0.2f}, s * 0.55f)),
                Polygon({{c.x - s * 1.02f, c.y}, {c.x + s * 1.02f, c.y}, {c.x, c.y + s * 1.15f}}));
}
Inside Star(P c, float outer, float inner, int points = 5, float turnDegrees = -90) {
  std::vector<P> pts;
  for (int i = 0; i < points * 2; ++i) {
    const float a = (turnDegrees + i * 180.0f / points) * kPi / 180;
    const float r = i % 2 == 0 ? outer : inner;
    pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return Polygon(std::move(pts));
}
Inside Drop(P tip, float r) {
  // A tear: a disc with a point above it.
  const P c{tip.x, tip.y + r * 1.9f};
  return Either(Disc(c, r), Polygon({{c.x - r * 0.92f, c.y - r * 0.4f}, {tip.x, tip.y}, {c.x + r * 0.92f, c.y - r * 0.4f}}));
}

// ---- The pictures ----------------------------------------------------------------------------------

constexpr Rgba kInk = Hex(0x3B2A1A);
constexpr Rgba kFace = Hex(0xFFCC33);
constexpr Rgba kFaceShade = Hex(0xF2A516);
constexpr Rgba kWhite = Hex(0xFFFFFF);
constexpr Rgba kTongue = Hex(0xE8505B);
constexpr Rgba kTear = Hex(0x4FB3FF);
constexpr Rgba kBlush = Hex(0xFF7A7A, 0.45f);
constexpr Rgba kRed = Hex(0xE8323C);

constexpr P kMid{0.5f, 0.5f};

/// A round face with a soft lower shade and an outline.
void Face(Canvas& c, Rgba fill = kFace, Rgba shade = kFaceShade) {
  c.Fill(Disc(kMid, 0.44f), fill);
  c.Fill(Both(Disc(kMid, 0.44f), [](float x, float y) { return (x - 0.5f) * (x - 0.5f) + (y - 0.36f) * (y - 0.36f) > 0.46f * 0.46f; }),
         shade);
  c.Fill(Ring(kMid, 0.44f, 0.035f), kInk);
}
void DotEyes(Canvas& c, float y = 0.40f) {
  c.Fill(Ellipse({0.36f, y}, 0.045f, 0.07f), kInk);
  c.Fill(Ellipse({0.64f, y}, 0.045f, 0.07f), kInk);
  c.Fill(Disc({0.35f, y - 0.03f}, 0.016f), kWhite);
  c.Fill(Disc({0.63f, y - 0.03f}, 0.016f), kWhite);
}

void Smile(Canvas& c) {
  Face(c);
  DotEyes(c);
  c.Fill(Arc({0.5f, 0.52f}, 0.2f, 20, 160, 0.045f), kInk);
  c.Fill(Disc({0.27f, 0.60f}, 0.06f), kBlush);
  c.Fill(Disc({0.73f, 0.60f}, 0.06f), kBlush);
}
/// An open hand raised in a wave, with two motion strokes.
void WavingHand(Canvas& c, P at, float s) {
  const Rgba skin = Hex(0xFFC27A), line = Hex(0x9A5A24);
  c.Fill(RoundRect({at.x - 0.12f * s, at.y - 0.05f * s}, {at.x + 0.12f * s, at.y + 0.2f * s}, 0.06f * s), skin);
  for (int i = 0; i < 4; ++i) {
    const float x = at.x - 0.09f * s + i * 0.06f * s;
    c.Fill(Stroke({x, at.y}, {x + 0.01f * s, at.y - 0.17f * s}, 0.055f * s), skin);
  }
  c.Fill(Stroke({at.x - 0.12f * s, at.y + 0.08f * s}, {at.x - 0.2f * s, at.y - 0.02f * s}, 0.06f * s), skin);
  c.Fill(Arc({at.x, at.y + 0.02f * s}, 0.2f * s, 200, 250, 0.02f * s), line);
  c.Fill(Arc({at.x, at.y + 0.02f * s}, 0.2f * s, 290, 340, 0.02f * s), line);
}
void Hello(Canvas& c) {
  Smile(c);
  WavingHand(c, {0.86f, 0.80f}, 0.8f);
}
void Sad(Canvas& c) {
  Face(c, Hex(0xFFD966), Hex(0xE8B440));
  c.Fill(Stroke({0.27f, 0.31f}, {0.41f, 0.27f}, 0.03f), kInk);
  c.Fill(Stroke({0.59f, 0.27f}, {0.73f, 0.31f}, 0.03f), kInk);
  DotEyes(c, 0.43f);
  c.Fill(Arc({0.5f, 0.82f}, 0.18f, 225, 315, 0.045f), kInk);
}
void Sleepy(Canvas& c) {
  Face(c);
  c.Fill(Arc({0.35f, 0.40f}, 0.08f, 20, 160, 0.04f), kInk);  // eyelids down
  c.Fill(Arc({0.62f, 0.40f}, 0.08f, 20, 160, 0.04f), kInk);
  c.Fill(Ellipse({0.5f, 0.68f}, 0.06f, 0.045f), kInk);
  c.Fill(Drop({0.28f, 0.56f}, 0.035f), kTear);  // a little drool of sleep
  // "z z Z" drawn as zigzag strokes, rising to the top right.
  auto zed = [&](P at, float s) {
    const float w = 0.025f * s;
    c.Fill(Stroke({at.x, at.y}, {at.x + 0.1f * s, at.y}, w), Hex(0x5B6CFF));
    c.Fill(Stroke({at.x + 0.1f * s, at.y}, {at.x, at.y + 0.1f * s}, w), Hex(0x5B6CFF));
    c.Fill(Stroke({at.x, at.y + 0.1f * s}, {at.x + 0.1f * s, at.y + 0.1f * s}, w), Hex(0x5B6CFF));
  };
  zed({0.66f, 0.18f}, 0.8f);
  zed({0.78f, 0.06f}, 1.1f);
}
void Scared(Canvas& c) {
  Face(c);
  // A cold blue wash over the forehead, wide eyes, a wobbling mouth.
  c.Fill(Both(Disc(kMid, 0.425f), [](float, float y) { return y < 0.34f; }), Hex(0x7FA8FF, 0.75f));
  c.Fill(Disc({0.36f, 0.44f}, 0.08f), kWhite);
  c.Fill(Disc({0.64f, 0.44f}, 0.08f), kWhite);
  c.Fill(Ring({0.36f, 0.44f}, 0.08f, 0.02f), kInk);
  c.Fill(Ring({0.64f, 0.44f}, 0.08f, 0.02f), kInk);
  c.Fill(Disc({0.36f, 0.45f}, 0.025f), kInk);
  c.Fill(Disc({0.64f, 0.45f}, 0.025f), kInk);
  for (int i = 0; i < 4; ++i) {
    const float x = 0.34f + i * 0.08f;
    c.Fill(Stroke({x, 0.70f + (i % 2) * 0.04f}, {x + 0.08f, 0.70f + ((i + 1) % 2) * 0.04f}, 0.035f), kInk);
  }
  c.Fill(Drop({0.80f, 0.30f}, 0.045f), kTear);
}
void Run(Canvas& c) {
  // A face dashing to the right, speed lines behind it.
  const Rgba lines = Hex(0x8EC9FF);
  c.Fill(Stroke({0.04f, 0.36f}, {0.26f, 0.36f}, 0.04f), lines);
  c.Fill(Stroke({0.02f, 0.52f}, {0.22f, 0.52f}, 0.04f), lines);
  c.Fill(Stroke({0.06f, 0.68f}, {0.26f, 0.68f}, 0.04f), lines);
  const P m{0.6f, 0.52f};
  c.Fill(Disc(m, 0.36f), kFace);
  c.Fill(Ring(m, 0.36f, 0.035f), kInk);
  c.Fill(Ellipse({0.66f, 0.44f}, 0.035f, 0.06f), kInk);
  c.Fill(Ellipse({0.84f, 0.44f}, 0.035f, 0.06f), kInk);
  c.Fill(Both(Ellipse({0.76f, 0.62f}, 0.12f, 0.1f), Below(0.62f)), kInk);
  c.Fill(Drop({0.42f, 0.26f}, 0.04f), kTear);
}
void Thinking(Canvas& c) {
  Face(c);
  c.Fill(Stroke({0.27f, 0.30f}, {0.41f, 0.25f}, 0.03f), kInk);  // one brow up
  c.Fill(Stroke({0.59f, 0.32f}, {0.73f, 0.32f}, 0.03f), kInk);
  DotEyes(c, 0.42f);
  c.Fill(Stroke({0.42f, 0.66f}, {0.62f, 0.62f}, 0.04f), kInk);
  // A hand at the chin.
  const Rgba skin = Hex(0xFFC27A);
  c.Fill(RoundRect({0.34f, 0.72f}, {0.58f, 0.88f}, 0.06f), skin);
  c.Fill(Stroke({0.40f, 0.74f}, {0.46f, 0.60f}, 0.06f), skin);
  c.Fill(Arc({0.46f, 0.80f}, 0.12f, 200, 340, 0.015f), Hex(0x9A5A24));
}
void Party(Canvas& c) {
  Face(c);
  // A party hat, confetti and a cheerful mouth.
  c.Fill(Polygon({{0.22f, 0.26f}, {0.46f, 0.14f}, {0.24f, 0.03f}}), Hex(0x9B5CFF));
  c.Fill(Stroke({0.27f, 0.19f}, {0.38f, 0.14f}, 0.03f), Hex(0xFFE45C));
  c.Fill(Disc({0.24f, 0.04f}, 0.035f), Hex(0xFFE45C));
  c.Fill(Arc({0.35f, 0.42f}, 0.07f, 200, 340, 0.04f), kInk);
  c.Fill(Arc({0.65f, 0.42f}, 0.07f, 200, 340, 0.04f), kInk);
  const Inside mouth = Both(Ellipse({0.5f, 0.58f}, 0.2f, 0.17f), Below(0.58f));
  c.Fill(mouth, kInk);
  c.Fill(Both(mouth, Disc({0.5f, 0.78f}, 0.1f)), kTongue);
  const Rgba confetti[] = {Hex(0xFF4F6D), Hex(0x3DC1FF), Hex(0x4FD96B), Hex(0xFFB12B)};
  const P at[] = {{0.82f, 0.14f}, {0.92f, 0.32f}, {0.10f, 0.70f}, {0.86f, 0.86f}, {0.16f, 0.88f}, {0.70f, 0.06f}};
  for (int i = 0; i < 6; ++i)
    c.Fill(Stroke(at[i], {at[i].x + 0.04f, at[i].y + 0.03f * (i % 2 ? 1 : -1)}, 0.035f), confetti[i % 4]);
}
void Laugh(Canvas& c) {
  Face(c);
  // Eyes squeezed shut, an open laughing mouth and tears of joy.
  c.Fill(Arc({0.35f, 0.42f}, 0.08f, 200, 340, 0.04f), kInk);
  c.Fill(Arc({0.65f, 0.42f}, 0.08f, 200, 340, 0.04f), kInk);
  const Inside mouth = Both(Ellipse({0.5f, 0.58f}, 0.24f, 0.2f), Below(0.58f));
  c.Fill(mouth, kInk);
  c.Fill(Both(mouth, Disc({0.5f, 0.80f}, 0.12f)), kTongue);
  c.Fill(Both(mouth, [](float, float y) { return y < 0.62f; }), kWhite);
  c.Fill(Drop({0.17f, 0.44f}, 0.05f), kTear);
  c.Fill(Drop({0.83f, 0.44f}, 0.05f), kTear);
}
void Cry(Canvas& c) {
  Face(c);
  c.Fill(Stroke({0.26f, 0.30f}, {0.40f, 0.26f}, 0.03f), kInk);  // brows raised in the middle
  c.Fill(Stroke({0.60f, 0.26f}, {0.74f, 0.30f}, 0.03f), kInk);
  DotEyes(c, 0.42f);
  c.Fill(Arc({0.5f, 0.80f}, 0.16f, 215, 325, 0.045f), kInk);
  c.Fill(Both(Disc(kMid, 0.43f), RoundRect({0.31f, 0.48f}, {0.41f, 0.95f}, 0.05f)), kTear);
  c.Fill(Both(Disc(kMid, 0.43f), RoundRect({0.59f, 0.48f}, {0.69f, 0.95f}, 0.05f)), kTear);
}
void Angry(Canvas& c) {
  Face(c, Hex(0xFF8A3D), Hex(0xE8552A));
  c.Fill(Stroke({0.24f, 0.28f}, {0.43f, 0.37f}, 0.05f), kInk);
  c.Fill(Stroke({0.57f, 0.37f}, {0.76f, 0.28f}, 0.05f), kInk);
  c.Fill(Ellipse({0.37f, 0.46f}, 0.04f, 0.05f), kInk);
  c.Fill(Ellipse({0.63f, 0.46f}, 0.04f, 0.05f), kInk);
  c.Fill(Arc({0.5f, 0.83f}, 0.17f, 230, 310, 0.05f), kInk);
}
void Wow(Canvas& c) {
  Face(c);
  c.Fill(Disc({0.36f, 0.40f}, 0.075f), kWhite);
  c.Fill(Disc({0.64f, 0.40f}, 0.075f), kWhite);
  c.Fill(Ring({0.36f, 0.40f}, 0.075f, 0.02f), kInk);
  c.Fill(Ring({0.64f, 0.40f}, 0.075f, 0.02f), kInk);
  c.Fill(Disc({0.36f, 0.41f}, 0.035f), kInk);
  c.Fill(Disc({0.64f, 0.41f}, 0.035f), kInk);
  c.Fill(Ellipse({0.5f, 0.66f}, 0.08f, 0.1f), kInk);
  c.Fill(Stroke({0.26f, 0.26f}, {0.40f, 0.24f}, 0.03f), kInk);
  c.Fill(Stroke({0.60f, 0.24f}, {0.74f, 0.26f}, 0.03f), kInk);
}
void Cool(Canvas& c) {
  Face(c);
  // Sunglasses: two dark lenses on a bridge, a light glint, a half smile.
  c.Fill(Stroke({0.12f, 0.38f}, {0.88f, 0.38f}, 0.04f), kInk);
  c.Fill(RoundRect({0.18f, 0.34f}, {0.46f, 0.52f}, 0.07f), Hex(0x1E1E28));
  c.Fill(RoundRect({0.54f, 0.34f}, {0.82f, 0.52f}, 0.07f), Hex(0x1E1E28));
  c.Fill(Stroke({0.23f, 0.39f}, {0.29f, 0.37f}, 0.025f), Hex(0xFFFFFF, 0.7f));
  c.Fill(Stroke({0.59f, 0.39f}, {0.65f, 0.37f}, 0.025f), Hex(0xFFFFFF, 0.7f));
  c.Fill(Arc({0.46f, 0.55f}, 0.18f, 30, 110, 0.045f), kInk);
}
void Wink(Canvas& c) {
  Face(c);
  c.Fill(Ellipse({0.36f, 0.40f}, 0.045f, 0.07f), kInk);
  c.Fill(Disc({0.35f, 0.37f}, 0.016f), kWhite);
  c.Fill(Arc({0.64f, 0.45f}, 0.07f, 200, 340, 0.04f), kInk);
  const Inside mouth = Both(Ellipse({0.5f, 0.60f}, 0.17f, 0.14f), Below(0.60f));
  c.Fill(mouth, kInk);
  c.Fill(Both(Ellipse({0.58f, 0.70f}, 0.07f, 0.08f), [](float, float y) { return y >= 0.64f; }), kTongue);
}
void Love(Canvas& c) {
  Face(c);
  c.Fill(Heart({0.35f, 0.40f}, 0.09f), kRed);
  c.Fill(Heart({0.65f, 0.40f}, 0.09f), kRed);
  c.Fill(Arc({0.5f, 0.55f}, 0.18f, 25, 155, 0.045f), kInk);
}
void ThumbsUp(Canvas& c) {
  const Rgba skin = Hex(0xFFC27A), line = Hex(0x9A5A24);
  // Cuff, palm with four folded fingers, and the thumb pointing up.
  c.Fill(RoundRect({0.14f, 0.46f}, {0.32f, 0.90f}, 0.03f), Hex(0x3D7BE0));
  c.Fill(RoundRect({0.30f, 0.44f}, {0.80f, 0.90f}, 0.08f), skin);
  c.Fill(Stroke({0.45f, 0.48f}, {0.55f, 0.12f}, 0.16f), skin);
  c.Fill(Polygon({{0.38f, 0.48f}, {0.47f, 0.30f}, {0.60f, 0.44f}}), skin);
  for (float y : {0.56f, 0.67f, 0.78f}) c.Fill(Stroke({0.58f, y}, {0.78f, y}, 0.02f), line);
}
void Gg(Canvas& c) {
  // A trophy cup: the bowl, its handles, the stem and the base.
  const Rgba gold = Hex(0xFFC21F), dark = Hex(0xC98A00);
  c.Fill(Ring({0.25f, 0.34f}, 0.09f, 0.04f), dark);
  c.Fill(Ring({0.75f, 0.34f}, 0.09f, 0.04f), dark);
  c.Fill(Both(Ellipse({0.5f, 0.22f}, 0.26f, 0.42f), Below(0.2f)), gold);
  c.Fill(Ellipse({0.5f, 0.2f}, 0.26f, 0.04f), dark);
  c.Fill(RoundRect({0.45f, 0.60f}, {0.55f, 0.76f}, 0.02f), dark);
  c.Fill(RoundRect({0.30f, 0.76f}, {0.70f, 0.88f}, 0.03f), gold);
  c.Fill(Star({0.5f, 0.40f}, 0.1f, 0.045f), Hex(0xFFF3B0));
}

struct Picture {
  const char* name;
  void (*draw)(Canvas&);
};
// The sticker set's identifiers (Resources/ChatStickerSet.json), in its order.
const Picture kPictures[] = {
    {"Hello", Hello},   {"Laugh", Laugh}, {"Cry", Cry},         {"Angry", Angry},       {"Love", Love},
    {"ThumbsUp", ThumbsUp}, {"Cool", Cool}, {"Wow", Wow},       {"Sleepy", Sleepy},     {"Scared", Scared},
    {"Run", Run},       {"GoodGame", Gg}, {"Thinking", Thinking}, {"Party", Party},     {"Sad", Sad},
    {"Wink", Wink},
};

}  // namespace

// ---- Main ------------------------------------------------------------------------------------------

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: lift_stickergen <assets folder>\n");
    return 2;
  }
  const fs::path dir = fs::path(argv[1]) / "Resources" / "ChatStickers";
  std::error_code ec;
  fs::create_directories(dir, ec);
  int written = 0;
  for (const Picture& p : kPictures) {
    Canvas canvas;
    p.draw(canvas);
    const fs::path path = dir / (std::string(p.name) + ".png");
    if (!canvas.Write(path)) {
      std::fprintf(stderr, "stickergen: cannot write %s\n", path.string().c_str());
      return 1;
    }
    ++written;
  }
  std::printf("stickergen: %d stickers in %s\n", written, dir.string().c_str());
  return 0;
}
