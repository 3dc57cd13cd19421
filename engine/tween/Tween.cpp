// The tween pool and the Tween handle's operations.
//   1. Slot storage (blocks of slots, free list, handle lookup)
//   2. Starting a slot: reading the start value and building its tweeny curve
//   3. Finishing: complete / kill, re-entrancy rules
//   4. Public API: creation, settings, by-target operations, the update
#include "engine/tween/Tween.h"

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenEasing.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenSystem.h"

namespace Engine {
namespace {

using Lanes = std::array<float, 4>;
using Curve = tweeny::tween<float, float, float, float>;

// tweeny keeps durations as 16-bit integers per point and progress through them as integers: give each
// segment this many units so a seek by fraction is exact to 1/kUnitsPerSegment.
constexpr uint16_t kUnitsPerSegment = 50000;
// A slot index splits into block and entry by this size: index 130 is entry 2 of block 2.
constexpr int kBlockSize = 64;
// Caps the segments of one shake; at the default vibrato of 10, durations from 100 s on reach it.
constexpr int kMaxShakePoints = 1000;

struct Slot {
  // Identity and state.
  uint32_t generation = 1;
  uint64_t serial = 0;  // creation order; operations skip tweens made while they run
  bool active = false;
  bool started = false;
  bool unscaled = false;
  bool isShake = false;
  Ease ease = Ease::OutQuad;

  float duration = 0;
  float delay = 0;
  float clock = 0;  // time since creation, delay included

  // A To has its end from creation; a shake copies start into end, so finishing puts the value
  // back.
  Lanes start{}, end{};
  std::function<Lanes()> get;
  std::function<void(const Lanes&)> set;
  std::function<void()> onComplete;

  const void* targetKey = nullptr;
  std::shared_ptr<Detail::LifeToken> targetLife;  // set when the target is an Object

  // Shake parameters (the path is built from them when the shake starts).
  Vector3 strength{0};
  int vibrato = 10;
  float randomness = 90;
  bool fadeOut = true;

  Curve curve;
};

// Blocks are separate heap arrays, so a Slot& stays valid when a callback creates tweens and the
// pool grows. Update and Finish rely on this, as they hold references across getters and setters.
struct Pool {
  std::vector<std::unique_ptr<Slot[]>> blocks;
  std::vector<uint32_t> freeList;
  uint32_t count = 0;  // slots handed out at least once (indices below are valid)
  uint64_t nextSerial = 1;
  int active = 0;

  Slot& At(uint32_t i) { return blocks[i / kBlockSize][i % kBlockSize]; }

  void Grow() {
    blocks.push_back(std::make_unique<Slot[]>(kBlockSize));
    // Room for every slot's index up front, so the push_back in Free never allocates.
    freeList.reserve(blocks.size() * kBlockSize);
  }

  // Reuses the most recently freed slot first, and takes an untouched one only when none is free.
  // count never goes down, so indices below it stay valid.
  uint32_t Allocate() {
    if (!freeList.empty()) {
      uint32_t i = freeList.back();
      freeList.pop_back();
      return i;
    }
    if (count == blocks.size() * kBlockSize) Grow();
    return count++;
  }
};

Pool& P() {
  static Pool p;
  return p;
}

// The one gate from a handle to its slot. Each Free raises the generation, so an old handle gets
// null even when its slot already runs another tween.
Slot* Lookup(uint32_t index, uint32_t generation) {
  Pool& p = P();
  if (generation == 0 || index >= p.count) return nullptr;
  Slot& s = p.At(index);
  return (s.active && s.generation == generation) ? &s : nullptr;
}

// A tween without a life token, which includes those tied to a plain pointer, never counts as
// gone. An Object counts as gone from the moment its destruction is requested.
bool TargetGone(const Slot& s) {
  if (!s.targetLife) return false;
  if (!s.targetLife->alive) return true;
  return s.targetLife->object && s.targetLife->object->IsDestroyRequested();
}

// Ends a slot and makes it reusable. Releases the captured callables (and what they hold) now.
void Free(uint32_t index) {
  Pool& p = P();
  Slot& s = p.At(index);
  if (!s.active) return;
  // Cleared before the callables are released, so a captured object whose destructor kills this
  // same tween finds it inactive. The index joins the free list only at the end, so a tween
  // created by such a destructor cannot get this half-cleared slot.
  s.active = false;
  // Wraps to 1, since 0 marks the empty handle.
  s.generation = s.generation == UINT32_MAX ? 1 : s.generation + 1;
  s.get = nullptr;
  s.set = nullptr;
  s.onComplete = nullptr;
  s.targetLife.reset();
  s.targetKey = nullptr;
  p.freeList.push_back(index);
  --p.active;
}

// --- 2. Starting ---

void ApplyEase(Slot& s) {
  // A To has one segment; a shake one per point pair, all eased alike.
  const int segments = s.isShake ? static_cast<int>(s.curve.duration() / kUnitsPerSegment) : 1;
  for (int i = 0; i < segments; ++i) Detail::VisitEase(s.ease, [&](auto easing) { s.curve.via(i, easing); });
}

// Turns `dir` around (straight back), then up to `randomness` degrees off that line.
Vector3 NextShakeDirection(const Vector3& dir, float randomness) {
  Vector3 back = -dir;
  // An axis perpendicular to the way back makes the turn below exactly the drawn angle. A
  // randomness of 0 therefore swings back and forth on one line.
  Vector3 axis = glm::cross(back, Random::onUnitSphere());
  // The random vector was almost parallel to back, leaving no usable axis; cross with a fixed one
  // that is not.
  if (SqrMagnitude(axis) < 1e-8f) axis = glm::cross(back, std::abs(back.y) < 0.9f ? Vec3::up : Vec3::right);
  axis = glm::normalize(axis);
  float angle = Random::Range(-randomness, randomness) * Mathf::Deg2Rad;
  return glm::normalize(glm::angleAxis(angle, axis) * back);
}

// Builds a path of offsets from zero, out to random points and back to zero. With vibrato 10 and
// duration 0.5 there are 5 segments: four points with amplitudes 1, 0.75, 0.5 and 0.25 when
// fading, then the closing zero.
void BuildShake(Slot& s) {
  int segments = static_cast<int>(std::lround(static_cast<float>(s.vibrato) * s.duration));
  // At least 2 segments, so even a very short shake has one point away from the start; this also
  // keeps the divisor segments - 1 above zero.
  segments = std::clamp(segments, 2, kMaxShakePoints);
  s.curve = Curve::from(0, 0, 0, 0);
  Vector3 dir = Random::onUnitSphere();
  for (int i = 1; i < segments; ++i) {
    if (i > 1) dir = NextShakeDirection(dir, s.randomness);
    float amplitude = s.fadeOut ? static_cast<float>(segments - i) / static_cast<float>(segments - 1) : 1.0f;
    Vector3 o = dir * s.strength * amplitude;
    s.curve.to(o.x, o.y, o.z, 0).during(kUnitsPerSegment);
  }
  s.curve.to(0, 0, 0, 0).during(kUnitsPerSegment);
}

// Runs once, when the delay is over. The easing goes on last because it is set on segments that
// must exist by then.
void Start(Slot& s) {
  s.started = true;
  s.start = s.get ? s.get() : Lanes{};
  if (s.isShake) {
    s.end = s.start;
    BuildShake(s);
  } else {
    s.curve = Curve::from(s.start[0], s.start[1], s.start[2], s.start[3])
                  .to(s.end[0], s.end[1], s.end[2], s.end[3])
                  .during(kUnitsPerSegment);
  }
  ApplyEase(s);
}

Lanes Sample(Slot& s, float progress) {
  // The true suppresses tweeny's own callbacks; values reach the target only through the slot's
  // setter.
  const auto& v = s.curve.seek(progress, true);
  // A To's curve holds the values themselves, a shake's only offsets to add to its start.
  if (!s.isShake) return {v[0], v[1], v[2], v[3]};
  return {s.start[0] + v[0], s.start[1] + v[1], s.start[2] + v[2], s.start[3]};
}

// --- 3. Finishing ---

// Sets the final value, frees the slot, then runs OnComplete (the handle already reads inactive there,
// and the callback may start new tweens on the same target).
void Finish(uint32_t index) {
  Slot& s = P().At(index);
  if (TargetGone(s)) {
    Free(index);
    return;
  }
  if (!s.started) {
    // Completed before it began: the end is known without the start, except for a shake.
    s.start = s.get ? s.get() : Lanes{};
    if (s.isShake) s.end = s.start;
  }
  // The setter may kill this tween and start another, which would get the same slot and make it
  // active again. Only the generation tells the two apart.
  const uint32_t generation = s.generation;
  if (s.set) s.set(s.end);
  if (!s.active || s.generation != generation) return;  // the setter itself ended this tween
  // Moved out first because Free clears the slot's callback; the local copy also keeps its
  // captures alive while it runs.
  std::function<void()> done = std::move(s.onComplete);
  Free(index);
  if (done) done();
}

// Ends the matching tweens and returns how many there were. The serial and count taken up front
// leave out tweens that callbacks create meanwhile, so an OnComplete that starts a new tween on
// the same target does not have it ended too.
template <typename Match>
int ForEachMatching(Match&& match, bool complete) {
  Pool& p = P();
  const uint64_t before = p.nextSerial;
  const uint32_t count = p.count;
  int n = 0;
  for (uint32_t i = 0; i < count; ++i) {
    Slot& s = p.At(i);
    if (!s.active || s.serial >= before || !match(s)) continue;
    ++n;
    if (complete) Finish(i);
    else Free(i);
  }
  return n;
}

// Leaves out tweens whose target is gone, though they hold their slots until an update frees them.
int CountMatching(const void* key) {
  Pool& p = P();
  int n = 0;
  for (uint32_t i = 0; i < p.count; ++i) {
    Slot& s = p.At(i);
    if (s.active && s.targetKey == key && !TargetGone(s)) ++n;
  }
  return n;
}

// --- 4. Creation ---

template <typename T>
Lanes ToLanes(const T& v) {
  // Unused lanes are zero: Vector2(3, 4) becomes {3, 4, 0, 0}. The last branch expects a Color.
  if constexpr (std::is_same_v<T, float>) return {v, 0, 0, 0};
  else if constexpr (std::is_same_v<T, Vector2>) return {v.x, v.y, 0, 0};
  else if constexpr (std::is_same_v<T, Vector3>) return {v.x, v.y, v.z, 0};
  else return {v.r, v.g, v.b, v.a};
}

// Reverse of ToLanes; drops the padding lanes.
template <typename T>
T FromLanes(const Lanes& l) {
  if constexpr (std::is_same_v<T, float>) return l[0];
  else if constexpr (std::is_same_v<T, Vector2>) return Vector2(l[0], l[1]);
  else if constexpr (std::is_same_v<T, Vector3>) return Vector3(l[0], l[1], l[2]);
  else return Color(l[0], l[1], l[2], l[3]);
}

uint32_t NewSlot(float duration) {
  Pool& p = P();
  uint32_t index = p.Allocate();
  Slot& s = p.At(index);
  // The reset below clears every setting of the slot's previous tween, but the generation must
  // survive it: starting again at 1 could make old handles valid.
  const uint32_t generation = s.generation;
  s = Slot{};
  s.generation = generation;
  s.serial = p.nextSerial++;
  s.active = true;
  if (!(duration >= 0)) {  // also catches NaN
    Log::Error("Tween: duration {} is negative; using 0", duration);
    duration = 0;
  }
  s.duration = duration;
  ++p.active;
  return index;
}

template <typename T>
uint32_t MakeTo(std::function<T()> getter, std::function<void(T)> setter, const T& endValue, float duration) {
  uint32_t index = NewSlot(duration);
  Slot& s = P().At(index);
  // An empty function stays empty here. Wrapped in a lambda it would look set, pass the null
  // checks and throw when called.
  if (getter) s.get = [g = std::move(getter)] { return ToLanes<T>(g()); };
  if (setter) s.set = [f = std::move(setter)](const Lanes& l) { f(FromLanes<T>(l)); };
  s.end = ToLanes<T>(endValue);
  return index;
}

}  // namespace

// ---- Tween: creation ----

Tween Tween::To(std::function<float()> g, std::function<void(float)> s, float end, float duration) {
  uint32_t i = MakeTo<float>(std::move(g), std::move(s), end, duration);
  return Tween(i, P().At(i).generation);
}
Tween Tween::To(std::function<Vector2()> g, std::function<void(Vector2)> s, Vector2 end, float duration) {
  uint32_t i = MakeTo<Vector2>(std::move(g), std::move(s), end, duration);
  return Tween(i, P().At(i).generation);
}
Tween Tween::To(std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 end, float duration) {
  uint32_t i = MakeTo<Vector3>(std::move(g), std::move(s), end, duration);
  return Tween(i, P().At(i).generation);
}
Tween Tween::To(std::function<Color()> g, std::function<void(Color)> s, Color end, float duration) {
  uint32_t i = MakeTo<Color>(std::move(g), std::move(s), end, duration);
  return Tween(i, P().At(i).generation);
}

Tween Tween::Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                   Vector3 strength, int vibrato, float randomness, bool fadeOut) {
  // The zero end value is a placeholder, replaced by the start value when the shake starts or is
  // completed early.
  uint32_t i = MakeTo<Vector3>(std::move(getter), std::move(setter), Vector3(0), duration);
  Slot& s = P().At(i);
  s.isShake = true;
  s.ease = Ease::Linear;
  s.strength = strength;
  if (vibrato <= 0) {
    Log::Error("Tween::Shake: vibrato {} must be positive; using 1", vibrato);
    vibrato = 1;
  }
  s.vibrato = vibrato;
  s.randomness = Mathf::Clamp(randomness, 0, 180);
  s.fadeOut = fadeOut;
  return Tween(i, s.generation);
}

Tween Tween::Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                   float strength, int vibrato, float randomness, bool fadeOut) {
  return Shake(std::move(getter), std::move(setter), duration, Vector3(strength), vibrato, randomness, fadeOut);
}

// ---- Tween: settings ----

Tween& Tween::SetEase(Ease ease) {
  // Before the start the ease is only stored for Start to apply. On a running tween it changes the
  // curve at the current progress, so the value can jump.
  if (Slot* s = Lookup(m_Index, m_Generation)) {
    s->ease = ease;
    if (s->started) ApplyEase(*s);
  }
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (Slot* s = Lookup(m_Index, m_Generation)) s->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::SetTarget(const Object* target) {
  if (Slot* s = Lookup(m_Index, m_Generation)) {
    s->targetKey = target;
    // A null target clears both the key and the life token, leaving the tween untied.
    s->targetLife = target ? target->LifeToken() : nullptr;
  }
  return *this;
}

Tween& Tween::SetTarget(const void* id) {
  if (Slot* s = Lookup(m_Index, m_Generation)) {
    s->targetKey = id;
    // Drops the tie to an earlier Object, whose destruction then no longer ends this tween.
    s->targetLife.reset();
  }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  // Negative values and NaN become 0.
  if (Slot* s = Lookup(m_Index, m_Generation)) s->delay = seconds > 0 ? seconds : 0;
  return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
  if (Slot* s = Lookup(m_Index, m_Generation)) s->unscaled = unscaledTime;
  return *this;
}

// ---- Tween: control ----

void Tween::Kill(bool complete) {
  // Finish and Free take a bare index, so without this check an old handle would end whichever
  // tween uses the slot now.
  if (!Lookup(m_Index, m_Generation)) return;
  if (complete) Finish(m_Index);
  else Free(m_Index);
}

void Tween::Complete() { Kill(true); }

// Reads false as soon as the target is gone, even before an update frees the slot.
bool Tween::IsActive() const {
  const Slot* s = Lookup(m_Index, m_Generation);
  return s && !TargetGone(*s);
}

float Tween::Elapsed() const {
  const Slot* s = Lookup(m_Index, m_Generation);
  // With a delay of 0.5 and a clock of 0.8 this gives 0.3.
  return s && s->started ? s->clock - s->delay : 0.0f;
}

int Tween::Complete(const Object* target) { return Complete(static_cast<const void*>(target)); }
int Tween::Complete(const void* id) { return Kill(id, true); }
int Tween::Kill(const Object* target, bool complete) { return Kill(static_cast<const void*>(target), complete); }
int Tween::Kill(const void* id, bool complete) {
  // Tweens without a target have a null key, so a null id would match all of them.
  if (!id) return 0;
  return ForEachMatching([id](const Slot& s) { return s.targetKey == id; }, complete);
}
int Tween::KillAll(bool complete) {
  return ForEachMatching([](const Slot&) { return true; }, complete);
}
int Tween::TweensOf(const Object* target) { return TweensOf(static_cast<const void*>(target)); }
int Tween::TweensOf(const void* id) { return id ? CountMatching(id) : 0; }

// ---- TweenManager ----

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
  Pool& p = P();
  // Tweens created during this pass get this serial or a later one and are skipped, even in a
  // reused slot the loop has yet to reach.
  const uint64_t before = p.nextSerial;
  const uint32_t count = p.count;
  for (uint32_t i = 0; i < count; ++i) {
    Slot& s = p.At(i);
    if (!s.active || s.serial >= before) continue;
    if (TargetGone(s)) {
      Free(i);
      continue;
    }
    const float dt = s.unscaled ? unscaledDelta : scaledDelta;
    // A zero delta leaves the clock alone, but a started tween still has its setter called with
    // the same value.
    if (dt > 0) s.clock += dt;
    if (!s.started) {
      // The clock is not reset when the delay ends, so the excess counts: with a delay of 0.1 and
      // a clock of 0.12, the tween's first value is taken at 0.02 s.
      if (s.clock < s.delay) continue;
      Start(s);
      if (!s.active) continue;  // the getter killed it
    }
    const float run = s.clock - s.delay;
    // A zero duration finishes here once the delay is over, before the division below.
    if (run >= s.duration) {
      Finish(i);
      continue;
    }
    Lanes v = Sample(s, run / s.duration);
    if (s.set) s.set(v);
  }
}

int TweenManager::ActiveCount() { return P().active; }
int TweenManager::Capacity() { return static_cast<int>(P().blocks.size()) * kBlockSize; }

// Rounds up to whole blocks: 100 gives two blocks, 128 slots. Never shrinks the pool.
void TweenManager::Reserve(int count) {
  Pool& p = P();
  while (static_cast<int>(p.blocks.size()) * kBlockSize < count) p.Grow();
}

// Calls no setter or OnComplete, and keeps the blocks for reuse.
void TweenManager::Clear() {
  Pool& p = P();
  for (uint32_t i = 0; i < p.count; ++i) Free(i);
}

// ---- TweenSystem ----

void TweenSystem::AfterUpdate() { TweenManager::Update(Time::deltaTime(), Time::unscaledDeltaTime()); }
// Releases the captured callables now rather than when the static pool is destroyed at exit.
void TweenSystem::Shutdown() { TweenManager::Clear(); }

}  // namespace Engine
