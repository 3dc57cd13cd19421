#pragma once
// Registers the audio folder's types with the type registry (AudioSource, AudioListener, AudioClip, the
// AudioChannel enum) and the ".wav" loader with Resources, so "m_Clip": "Audio/Click" loads a WAV.
namespace Engine {
void RegisterAudioTypes();
}
