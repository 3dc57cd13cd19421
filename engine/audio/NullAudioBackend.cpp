#include "engine/audio/NullAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"

namespace Engine {

void NullAudioBackend::Record(Kind kind, int64_t source, const AudioClip* clip, const AudioVoiceParams* params,
                              float startTime) {
  Event e{kind, source};
  if (clip) e.clip = clip->name();
  if (params) {
    e.volume = params->volume;
    const float distanceGain =
        DistanceGain(glm::distance(params->position, m_Listener), params->minDistance, params->maxDistance);
    e.audibleVolume = params->volume * (1 - params->spatialBlend + params->spatialBlend * distanceGain);
    e.position = params->position;
    e.loop = params->loop;
  }
  e.startTime = startTime;
  e.time = Time::time();
  e.frame = Time::frameCount();
  // Dropping the older half at once keeps the cost of a push constant on average.
  if (m_Events.size() >= 2 * kKeptEvents)
    m_Events.erase(m_Events.begin(), m_Events.begin() + static_cast<std::ptrdiff_t>(m_Events.size() - kKeptEvents));
  m_Events.push_back(std::move(e));
}

// The pointer leads into a vector, so it holds only until a voice is added or released.
NullAudioBackend::Voice* NullAudioBackend::Find(int64_t source) {
  for (auto& [id, v] : m_Voices)
    if (id == source) return &v;
  return nullptr;
}

const NullAudioBackend::Voice* NullAudioBackend::voice(int64_t source) const {
  return const_cast<NullAudioBackend*>(this)->Find(source);
}

void NullAudioBackend::Play(int64_t source, const std::shared_ptr<AudioClip>& clip, float startTime,
                            const AudioVoiceParams& params) {
  Record(Kind::Play, source, clip.get(), &params, startTime);
  Voice* v = Find(source);
  if (!v) v = &m_Voices.emplace_back(source, Voice{}).second;
  *v = Voice{clip ? clip->name() : std::string(), params, startTime, true, false};
}

void NullAudioBackend::Stop(int64_t source) {
  Record(Kind::Stop, source, nullptr, nullptr, 0);
  // The entry survives a stop, so voice() still returns it until Release.
  if (Voice* v = Find(source)) v->playing = v->paused = false;
}

void NullAudioBackend::Pause(int64_t source) {
  Record(Kind::Pause, source, nullptr, nullptr, 0);
  // `playing` stays true while paused; the two flags are read together.
  if (Voice* v = Find(source)) v->paused = true;
}

void NullAudioBackend::Resume(int64_t source) {
  Record(Kind::Resume, source, nullptr, nullptr, 0);
  if (Voice* v = Find(source)) v->paused = false;
}

void NullAudioBackend::Seek(int64_t source, float seconds) {
  if (Voice* v = Find(source)) v->seekedTo = seconds;
}

void NullAudioBackend::Update(int64_t source, const AudioVoiceParams& params) {
  if (Voice* v = Find(source)) v->params = params;
}

void NullAudioBackend::Release(int64_t source) {
  std::erase_if(m_Voices, [source](const auto& e) { return e.first == source; });
}
void NullAudioBackend::PlayOneShot(int64_t source, const std::shared_ptr<AudioClip>& clip,
                                   const AudioVoiceParams& params) {
  // Logged only: a one-shot creates no voice and leaves the source's main voice as it was.
  Record(Kind::OneShot, source, clip.get(), &params, 0);
}

int NullAudioBackend::Count(Kind kind, std::string_view clip) const {
  int n = 0;
  for (const auto& e : m_Events)
    if (e.kind == kind && (clip.empty() || e.clip == clip)) ++n;
  return n;
}

const NullAudioBackend::Event* NullAudioBackend::Last(Kind kind, std::string_view clip) const {
  // Walks backwards so the newest match wins. The returned pointer is valid until the next event
  // is recorded or the log is cleared.
  for (auto it = m_Events.rbegin(); it != m_Events.rend(); ++it)
    if (it->kind == kind && (clip.empty() || it->clip == clip)) return &*it;
  return nullptr;
}

}  // namespace Engine
