/*
 * Turns per-source audio requests into OpenAL calls on one voice per source id plus a shared pool
 * of one-shot voices. Play and PlayOneShot meet in Start, which detaches the voice, gets the
 * clip's cached buffer from BufferFor, applies the parameters and starts it. A voice holds its
 * clip by shared_ptr while the buffer map holds only a weak_ptr, so EndFrame can delete a buffer
 * once its clip has expired. Blended gains are computed against m_Listener, so SetListener has to
 * run before the frame's Update calls.
 */
#include "engine/audio/openal/OpenAlAudioBackend.h"

#include <algorithm>

#include <AL/al.h>
#include <AL/alc.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {

ALCdevice* Dev(void* d) { return static_cast<ALCdevice*>(d); }

// Left-handed engine space to OpenAL's right-handed space.
void ToAl(const Vector3& v, ALfloat out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

const char* AlErrorName(ALenum e) {
  switch (e) {
    case AL_INVALID_NAME: return "invalid name";
    case AL_INVALID_ENUM: return "invalid enum";
    case AL_INVALID_VALUE: return "invalid value";
    case AL_INVALID_OPERATION: return "invalid operation";
    case AL_OUT_OF_MEMORY: return "out of memory";
    default: return "unknown error";
  }
}

// Blends from here up count as fully 3D: 0.9995 gets OpenAL placement, 0.99 takes the
// listener-relative path.
constexpr float kFullyPlaced = 0.999f;

}  // namespace

std::shared_ptr<OpenAlAudioBackend> OpenAlAudioBackend::Create(const Settings& settings, std::string* error) {
  auto fail = [&](std::string why) -> std::shared_ptr<OpenAlAudioBackend> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  ALCdevice* device = alcOpenDevice(settings.device.empty() ? nullptr : settings.device.c_str());
  if (!device)
    return fail(settings.device.empty() ? "the default output cannot be opened"
                                        : "the output '" + settings.device + "' cannot be opened");
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    // The context goes before the device it was created on.
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return fail("no OpenAL context on the output");
  }
  // The constructor is private, so make_shared cannot be used. From here on `b` owns both handles,
  // and a later failure closes them through the destructor.
  std::shared_ptr<OpenAlAudioBackend> b(new OpenAlAudioBackend());
  b->m_Device = device;
  b->m_Context = context;
  const ALCchar* name = alcGetString(device, ALC_ALL_DEVICES_SPECIFIER);
  if (!name || !*name) name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  b->m_DeviceName = name ? name : "OpenAL";
  // Full volume to minDistance, silence from maxDistance on: what AudioSource's fields promise.
  alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
  if (alcIsExtensionPresent(device, "ALC_SOFT_pause_device")) {
    b->m_PauseDevice = reinterpret_cast<void (*)(void*)>(alcGetProcAddress(device, "alcDevicePauseSOFT"));
    b->m_ResumeDevice = reinterpret_cast<void (*)(void*)>(alcGetProcAddress(device, "alcDeviceResumeSOFT"));
    // Both entry points are needed: a device paused without a way to resume it would stay silent.
    b->m_DevicePause = b->m_PauseDevice && b->m_ResumeDevice;
  }
  const int pool = std::clamp(settings.oneShotVoices, 1, 64);
  b->m_OneShots.resize(static_cast<size_t>(pool));
  for (Voice& v : b->m_OneShots) {
    alGenSources(1, &v.al);
    // Running out of sources is not fatal. If 16 are asked for and the 11th fails, the loop ends,
    // the erase below drops the slots still at 0, and the pool works with 10.
    if (alGetError() != AL_NO_ERROR) {
      v.al = 0;
      break;
    }
  }
  std::erase_if(b->m_OneShots, [](const Voice& v) { return v.al == 0; });
  if (b->m_OneShots.empty()) return fail("the output has no sources to play on");
  return b;
}

OpenAlAudioBackend::~OpenAlAudioBackend() {
  if (!m_Context) return;
  // AL calls act on the current context, so it must be this one before anything is deleted.
  alcMakeContextCurrent(static_cast<ALCcontext*>(m_Context));
  for (auto& [id, v] : m_Voices) {
    alSourceStop(v.al);
    alDeleteSources(1, &v.al);
  }
  for (Voice& v : m_OneShots) {
    alSourceStop(v.al);
    alDeleteSources(1, &v.al);
  }
  // Buffers go after the sources, because OpenAL refuses to delete a buffer still attached to one.
  for (auto& [clip, buf] : m_Buffers) alDeleteBuffers(1, &buf.al);
  if (m_Paused && m_DevicePause) m_ResumeDevice(m_Device);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(m_Context));
  alcCloseDevice(Dev(m_Device));
}

// Reading the error also clears it, so the fault may come from any AL call since the last read;
// `where` names only the place it was noticed.
void OpenAlAudioBackend::CheckError(const char* where) {
  const ALenum e = alGetError();
  if (e == AL_NO_ERROR) return;
  // A device fault repeats every frame: say it a few times, not forever.
  if (++m_Errors <= 5) Log::Warning("OpenAL: {} in {}", AlErrorName(e), where);
}

// Returns the cached buffer or uploads the samples. 0 means nothing to play; failures are not
// cached, so the next play tries again.
unsigned OpenAlAudioBackend::BufferFor(const std::shared_ptr<AudioClip>& clip) {
  auto it = m_Buffers.find(clip.get());
  if (it != m_Buffers.end()) {
    // The key is a raw address, which a new clip can reuse. An expired weak_ptr locks to null and
    // cannot equal the live clip, which exposes the stale entry.
    if (it->second.clip.lock() == clip) return it->second.al;
    // Another clip once lived at this address; its buffer is no longer attached anywhere.
    alDeleteBuffers(1, &it->second.al);
    m_Buffers.erase(it);
  }
  if (clip->data().empty() || clip->frequency() <= 0 || (clip->channels() != 1 && clip->channels() != 2)) {
    Log::Warning("OpenAL: the clip '{}' has no samples to play", clip->name());
    return 0;
  }
  ALuint buffer = 0;
  // Clears any earlier error, so the check after the upload sees only this buffer's own.
  alGetError();
  alGenBuffers(1, &buffer);
  // The size is in bytes: 1000 samples of 16 bits are passed as 2000.
  alBufferData(buffer, clip->channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, clip->data().data(),
               static_cast<ALsizei>(clip->data().size() * sizeof(int16_t)), clip->frequency());
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    Log::Warning("OpenAL: the clip '{}' could not be loaded into the device", clip->name());
    return 0;
  }
  m_Buffers[clip.get()] = Buffer{clip, buffer};
  return buffer;
}

// Without `create` this is a plain lookup, so Stop, Pause or Seek on a source that never played
// does nothing. The pointer stays valid until Release, since unordered_map does not move its
// elements when it grows.
OpenAlAudioBackend::Voice* OpenAlAudioBackend::MainVoice(int64_t source, bool create) {
  auto it = m_Voices.find(source);
  if (it != m_Voices.end()) return &it->second;
  if (!create) return nullptr;
  Voice v;
  alGetError();  // an earlier fault must not read as this one
  alGenSources(1, &v.al);
  if (alGetError() != AL_NO_ERROR) {
    if (++m_Errors <= 5) Log::Warning("OpenAL: no free source for another sound");
    return nullptr;
  }
  v.owner = source;
  return &m_Voices.emplace(source, std::move(v)).first->second;
}

// The stop must come first, because a playing or paused source rejects a change of buffer. A null
// `clip` afterwards marks the voice as idle for the other methods.
void OpenAlAudioBackend::Detach(Voice& v) {
  alSourceStop(v.al);
  alSourcei(v.al, AL_BUFFER, 0);
  v.clip.reset();
}

// Paused counts as sounding, so EndFrame does not clear away a paused one-shot as finished.
bool OpenAlAudioBackend::Sounding(const Voice& v) const {
  if (!v.clip) return false;
  ALint state = AL_STOPPED;
  alGetSourcei(v.al, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING || state == AL_PAUSED;
}

void OpenAlAudioBackend::Apply(Voice& v, const AudioVoiceParams& p, bool placeOnly) {
  v.params = p;
  const float minD = std::max(0.0f, p.minDistance);
  // Keeps the range above zero, since the linear model divides by it: min 10 with max 5 gives a
  // maximum of 10.001.
  const float maxD = std::max(minD + 1e-3f, p.maxDistance);
  ALfloat pos[3];
  float gain = p.volume;
  if (v.mono && p.spatialBlend >= kFullyPlaced) {
    ToAl(p.position, pos);
    // A pooled voice may last have played in the other mode, so each branch sets the relative
    // flag, position and rolloff again.
    alSourcei(v.al, AL_SOURCE_RELATIVE, AL_FALSE);
    alSourcefv(v.al, AL_POSITION, pos);
    alSourcef(v.al, AL_REFERENCE_DISTANCE, minD);
    alSourcef(v.al, AL_MAX_DISTANCE, maxD);
    alSourcef(v.al, AL_ROLLOFF_FACTOR, 1.0f);
  } else {
    // At the ears; distance only lowers the gain, by as much as the blend asks.
    const float far = DistanceGain(glm::length(p.position - m_Listener), p.minDistance, p.maxDistance);
    // With blend 0.5 and `far` 0.4 the factor is 0.5 + 0.2 = 0.7; blend 0 leaves the volume
    // untouched.
    gain *= 1.0f - p.spatialBlend + p.spatialBlend * far;
    const ALfloat zero[3] = {0, 0, 0};
    alSourcei(v.al, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcefv(v.al, AL_POSITION, zero);
    // The distance is already in `gain`; zero rolloff keeps OpenAL from attenuating a second time.
    alSourcef(v.al, AL_ROLLOFF_FACTOR, 0.0f);
  }
  if (placeOnly) return;
  alSourcef(v.al, AL_GAIN, std::max(0.0f, gain));
  // A pitch of zero or less falls back to normal speed.
  alSourcef(v.al, AL_PITCH, p.pitch > 0 ? p.pitch : 1.0f);
  alSourcei(v.al, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
}

bool OpenAlAudioBackend::Start(Voice& v, const std::shared_ptr<AudioClip>& clip, float startTime,
                               const AudioVoiceParams& params) {
  // Done before the clip is checked, so a null or unusable clip still silences what the voice
  // played before.
  Detach(v);
  const unsigned buffer = clip ? BufferFor(clip) : 0;
  if (!buffer) return false;
  alSourcei(v.al, AL_BUFFER, static_cast<ALint>(buffer));
  v.clip = clip;
  // Set before Apply, which reads it to choose between placement and plain gain.
  v.mono = clip->channels() == 1;
  Apply(v, params);
  // Needs the buffer attached, and comes before the play call so that sound begins at this offset.
  alSourcef(v.al, AL_SEC_OFFSET, std::clamp(startTime, 0.0f, clip->length()));
  alSourcePlay(v.al);
  CheckError("play");
  return true;
}

void OpenAlAudioBackend::Play(int64_t source, const std::shared_ptr<AudioClip>& clip, float startTime,
                              const AudioVoiceParams& params) {
  if (Voice* v = MainVoice(source, true)) Start(*v, clip, startTime, params);
}

void OpenAlAudioBackend::Stop(int64_t source) {
  if (Voice* v = MainVoice(source, false)) Detach(*v);
  for (Voice& s : m_OneShots)
    if (s.clip && s.owner == source) Detach(s);
  CheckError("stop");
}

void OpenAlAudioBackend::Pause(int64_t source) {
  if (Voice* v = MainVoice(source, false); v && v->clip) alSourcePause(v->al);
  for (Voice& s : m_OneShots)
    if (s.clip && s.owner == source) alSourcePause(s.al);
}

void OpenAlAudioBackend::Resume(int64_t source) {
  auto resume = [](const Voice& v) {
    ALint state = AL_STOPPED;
    alGetSourcei(v.al, AL_SOURCE_STATE, &state);
    // Playing a source that already plays would restart it from the beginning, so only paused ones
    // are touched.
    if (state == AL_PAUSED) alSourcePlay(v.al);
  };
  if (Voice* v = MainVoice(source, false); v && v->clip) resume(*v);
  for (Voice& s : m_OneShots)
    if (s.clip && s.owner == source) resume(s);
}

void OpenAlAudioBackend::Seek(int64_t source, float seconds) {
  if (Voice* v = MainVoice(source, false); v && v->clip)
    alSourcef(v->al, AL_SEC_OFFSET, std::clamp(seconds, 0.0f, v->clip->length()));
}

void OpenAlAudioBackend::Update(int64_t source, const AudioVoiceParams& params) {
  if (Voice* v = MainVoice(source, false); v && v->clip) Apply(*v, params);
  // One-shots keep their own gain and follow the source as it moves.
  for (Voice& s : m_OneShots) {
    if (!s.clip || s.owner != source) continue;
    // Starts from the one-shot's own stored parameters, because `params` describes the source's
    // main clip.
    AudioVoiceParams moved = s.params;
    moved.position = params.position;
    Apply(s, moved, true);
  }
}

void OpenAlAudioBackend::PlayOneShot(int64_t source, const std::shared_ptr<AudioClip>& clip,
                                     const AudioVoiceParams& params) {
  // Never stays null: Create fails when the pool would be empty. If all slots sound with `started`
  // 7, 5 and 9, the one with 5 is cut off.
  Voice* slot = nullptr;
  for (Voice& s : m_OneShots) {
    if (!Sounding(s)) {
      slot = &s;
      break;
    }
    if (!slot || s.started < slot->started) slot = &s;  // all sound: the oldest gives way
  }
  AudioVoiceParams p = params;
  // A looping one-shot would never finish and would hold its slot.
  p.loop = false;
  slot->owner = source;
  slot->started = ++m_StartCounter;
  if (!Start(*slot, clip, 0, p)) slot->owner = 0;
}

void OpenAlAudioBackend::Release(int64_t source) {
  Stop(source);
  auto it = m_Voices.find(source);
  if (it == m_Voices.end()) return;
  alDeleteSources(1, &it->second.al);
  // OpenAL can hand out a deleted name again, and leaving it listed would make SetPaused(false)
  // start an unrelated source.
  std::erase(m_PausedByUs, it->second.al);
  m_Voices.erase(it);
  CheckError("release");
}

void OpenAlAudioBackend::SetListener(const Vector3& position, const Quaternion& rotation) {
  // Kept in engine space for the distance computed in Apply; only the copies sent to OpenAL are
  // flipped.
  m_Listener = position;
  ALfloat pos[3], orientation[6];
  ToAl(position, pos);
  // OpenAL expects six floats here, the forward vector followed by up.
  ToAl(rotation * Vec3::forward, orientation);
  ToAl(rotation * Vec3::up, orientation + 3);
  alListenerfv(AL_POSITION, pos);
  alListenerfv(AL_ORIENTATION, orientation);
}

void OpenAlAudioBackend::EndFrame() {
  // Finished one-shots let go of their clips, so clips nobody holds can free their buffers.
  for (Voice& s : m_OneShots)
    if (s.clip && !Sounding(s)) {
      Detach(s);
      s.owner = 0;
    }
  for (auto it = m_Buffers.begin(); it != m_Buffers.end();) {
    if (it->second.clip.expired()) {
      alDeleteBuffers(1, &it->second.al);
      it = m_Buffers.erase(it);
    } else {
      ++it;
    }
  }
  CheckError("the frame's update");
}

void OpenAlAudioBackend::SetPaused(bool paused) {
  if (paused == m_Paused) return;
  m_Paused = paused;
  if (m_DevicePause) {
    (paused ? m_PauseDevice : m_ResumeDevice)(m_Device);
    return;
  }
  if (paused) {
    auto hold = [this](const Voice& v) {
      ALint state = AL_STOPPED;
      alGetSourcei(v.al, AL_SOURCE_STATE, &state);
      // Sources already paused through Pause are not recorded, so lifting the device pause leaves
      // them paused.
      if (state != AL_PLAYING) return;
      alSourcePause(v.al);
      m_PausedByUs.push_back(v.al);
    };
    for (auto& [id, v] : m_Voices) hold(v);
    for (Voice& s : m_OneShots) hold(s);
  } else {
    for (unsigned al : m_PausedByUs) alSourcePlay(al);
    m_PausedByUs.clear();
  }
}

// The voice outlives Stop, so a nonzero name does not mean that it is sounding.
unsigned OpenAlAudioBackend::VoiceOf(int64_t source) const {
  auto it = m_Voices.find(source);
  return it == m_Voices.end() ? 0 : it->second.al;
}

std::vector<unsigned> OpenAlAudioBackend::OneShotsOf(int64_t source) const {
  std::vector<const Voice*> mine;
  for (const Voice& s : m_OneShots)
    if (s.clip && s.owner == source && Sounding(s)) mine.push_back(&s);
  // Slots are reused in any order, so pool order says nothing about age: `started` 9 and 4 come
  // out as 4, then 9.
  std::sort(mine.begin(), mine.end(), [](const Voice* a, const Voice* b) { return a->started < b->started; });
  std::vector<unsigned> out;
  for (const Voice* v : mine) out.push_back(v->al);
  return out;
}

unsigned OpenAlAudioBackend::BufferOf(const AudioClip* clip) const {
  auto it = m_Buffers.find(clip);
  return it == m_Buffers.end() ? 0 : it->second.al;
}

}  // namespace Engine
