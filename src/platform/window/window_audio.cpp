// The tone: a square wave on the sound device, silent (and quiet) when there
// is none.
#include <dlfcn.h>

#include "platform/run/sessionbus.h"
#include "platform/window/window_impl.h"

namespace plat {

namespace {

// The sound device is closed after this long without a tone.
constexpr int kAudioIdleMs = 3000;
constexpr int kSampleRate = 44100;
constexpr int kToneAmplitude = 6000;

void Quiet(const char*, int, const char*, int, const char*, ...) {}

// The sound library writes its reasons for not finding a device to standard
// error itself; for a program whose tone is only a beep that is noise.
void SilenceSoundLibrary() {
  static bool done = false;
  if (done) return;
  done = true;
  void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (lib == nullptr) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler"))) set(&Quiet);
  // The library stays loaded: the sound device uses the same copy.
}

}  // namespace

void Window::AudioCallback(void* user, Uint8* stream, int len) {
  auto* self = static_cast<Window*>(user);
  auto* out = reinterpret_cast<Sint16*>(stream);
  const int n = len / static_cast<int>(sizeof(Sint16));
  const int hz = self->toneHz.load(std::memory_order_relaxed);
  if (hz <= 0) {
    SDL_memset(stream, 0, static_cast<std::size_t>(len));
    return;
  }
  const double step = static_cast<double>(hz) / kSampleRate;
  double p = self->phase;
  for (int i = 0; i < n; ++i) {
    out[i] = static_cast<Sint16>(p < 0.5 ? kToneAmplitude : -kToneAmplitude);
    p += step;
    while (p >= 1.0) p -= 1.0;
  }
  self->phase = p;
}

bool Window::EnsureAudio() {
  if (audio != 0) return true;
  if (audioFailed) return false;
  SilenceSoundLibrary();
  HoldOffBusLaunch();  // the sound server's client looks for the bus too
  const bool started = SDL_WasInit(SDL_INIT_AUDIO) != 0 || SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  LetBusBe();
  if (!started) {
    audioFailed = true;  // no sound device: the tone is silent
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &Window::AudioCallback;
  want.userdata = this;
  SDL_AudioSpec have{};
  phase = 0.0;
  audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (audio == 0) {
    audioFailed = true;
    return false;
  }
  return true;
}

// Milliseconds until a silent sound device is closed, -1 when none is open
// or a tone sounds.
int Window::AudioIdleLeft() const {
  if (audio == 0 || toneHz.load() > 0) return -1;
  const std::int64_t left = kAudioIdleMs - (HostMonotonicMs() - silentSinceMs);
  return left < 1 ? 1 : static_cast<int>(left);
}

void Window::CloseIdleAudio() {
  if (audio == 0 || toneHz.load() > 0) return;
  if (HostMonotonicMs() - silentSinceMs < kAudioIdleMs) return;
  SDL_CloseAudioDevice(audio);
  audio = 0;
}

void Window::Sound(int hz) {
  Show();
  if (hz <= 0) {
    NoSound();
    return;
  }
  if (hz > kSampleRate / 2) hz = kSampleRate / 2;
  if (!EnsureAudio()) return;
  toneHz.store(hz);
  SDL_PauseAudioDevice(audio, 0);
}

void Window::NoSound() {
  if (toneHz.exchange(0) > 0) silentSinceMs = HostMonotonicMs();
}

}  // namespace plat
