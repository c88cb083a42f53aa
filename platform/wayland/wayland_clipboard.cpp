// The clipboard on Wayland: offers of the selection from other clients, and a data source of our own.
#include "platform/wayland/wayland_clipboard.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_input.h"
#include "platform/wayland/wayland_state.h"

namespace wayland_clipboard {

namespace {

constexpr const char* TextTypes[] = {"text/plain;charset=utf-8", "text/plain", "UTF8_STRING", "TEXT", "STRING"};
constexpr int ReadLimitMs = 1000;

wl_data_device* device = nullptr;

// An offer of the compositor's, with the kinds of data it has.
struct Offer {
  wl_data_offer* offer;
  std::vector<std::string> types;
};
std::vector<Offer> offers;          // announced, not yet destroyed
wl_data_offer* selection = nullptr;  // the current selection's offer, if another client's or ours

// Our own selection while the compositor has not cancelled it.
wl_data_source* source = nullptr;
std::string sourceText;

Offer* Find(wl_data_offer* offer) {
  for (Offer& o : offers) {
    if (o.offer == offer) return &o;
  }
  return nullptr;
}

void Drop(wl_data_offer* offer) {
  if (offer == nullptr) return;
  std::erase_if(offers, [offer](const Offer& o) { return o.offer == offer; });
  wl_data_offer_destroy(offer);
}

void OnOfferType(void*, wl_data_offer* offer, const char* type) {
  if (Offer* o = Find(offer)) o->types.emplace_back(type);
}
void OnOfferSourceActions(void*, wl_data_offer*, uint32_t) {}
void OnOfferAction(void*, wl_data_offer*, uint32_t) {}
const wl_data_offer_listener OfferListener = {
    .offer = OnOfferType, .source_actions = OnOfferSourceActions, .action = OnOfferAction};

void OnDataOffer(void*, wl_data_device*, wl_data_offer* offer) {
  offers.push_back({offer, {}});
  wl_data_offer_add_listener(offer, &OfferListener, nullptr);
}
// Dragging onto our windows is not taken: its offers go at once.
void OnEnter(void*, wl_data_device*, uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t, wl_data_offer* offer) {
  Drop(offer);
}
void OnLeave(void*, wl_data_device*) {}
void OnMotion(void*, wl_data_device*, uint32_t, wl_fixed_t, wl_fixed_t) {}
void OnDrop(void*, wl_data_device*) {}
void OnSelection(void*, wl_data_device*, wl_data_offer* offer) {
  if (selection != nullptr && selection != offer) Drop(selection);
  selection = offer;
}
const wl_data_device_listener DeviceListener = {.data_offer = OnDataOffer,
                                                .enter = OnEnter,
                                                .leave = OnLeave,
                                                .motion = OnMotion,
                                                .drop = OnDrop,
                                                .selection = OnSelection};

void OnSourceTarget(void*, wl_data_source*, const char*) {}
// Another client reads our selection: the whole text, then the end. The window's thread never waits on the
// reader (what does not fit in the pipe is dropped), and a reader that went away raises no SIGPIPE, which
// would end the program.
void OnSourceSend(void*, wl_data_source*, const char*, int32_t fd) {
  sigset_t pipeSignal, old;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &old);
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  std::size_t done = 0;
  bool broken = false;
  while (done < sourceText.size()) {
    const ssize_t n = write(fd, sourceText.data() + done, sourceText.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      broken = errno == EPIPE;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  close(fd);
  if (broken) {
    const timespec now{};
    sigtimedwait(&pipeSignal, nullptr, &now);
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}
void OnSourceCancelled(void*, wl_data_source* cancelled) {
  wl_data_source_destroy(cancelled);
  if (cancelled == source) source = nullptr;
}
void OnSourceDndDropPerformed(void*, wl_data_source*) {}
void OnSourceDndFinished(void*, wl_data_source*) {}
void OnSourceAction(void*, wl_data_source*, uint32_t) {}
const wl_data_source_listener SourceListener = {.target = OnSourceTarget,
                                                .send = OnSourceSend,
                                                .cancelled = OnSourceCancelled,
                                                .dnd_drop_performed = OnSourceDndDropPerformed,
                                                .dnd_finished = OnSourceDndFinished,
                                                .action = OnSourceAction};

long long NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Everything the other end writes, until it closes its end or the time is up.
bool ReadAll(int fd, std::string* text) {
  const long long until = NowMs() + ReadLimitMs;
  std::string got;
  for (;;) {
    const long long left = until - NowMs();
    if (left <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    char chunk[4096];
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return false;
    }
    got.append(chunk, static_cast<std::size_t>(n));
  }
  *text = std::move(got);
  return true;
}

}  // namespace

void Open() {
  if (wayland.dataDeviceManager == nullptr || wayland.seat == nullptr) return;
  device = wl_data_device_manager_get_data_device(wayland.dataDeviceManager, wayland.seat);
  wl_data_device_add_listener(device, &DeviceListener, nullptr);
}

void Close() {
  while (!offers.empty()) Drop(offers.back().offer);
  selection = nullptr;
  if (source != nullptr) wl_data_source_destroy(source);
  source = nullptr;
  if (device != nullptr) {
    if (wl_data_device_get_version(device) >= WL_DATA_DEVICE_RELEASE_SINCE_VERSION) {
      wl_data_device_release(device);
    } else {
      wl_data_device_destroy(device);
    }
  }
  device = nullptr;
}

bool GetText(std::string* text) {
  // Ours: reading it through the compositor would wait on ourselves.
  if (source != nullptr) {
    *text = sourceText;
    return true;
  }
  const Offer* offer = selection != nullptr ? Find(selection) : nullptr;
  if (offer == nullptr) return false;
  const char* type = nullptr;
  for (const char* wanted : TextTypes) {
    for (const std::string& t : offer->types) {
      if (type == nullptr && t == wanted) type = wanted;
    }
  }
  if (type == nullptr) return false;
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return false;
  wl_data_offer_receive(offer->offer, type, pipeFds[1]);
  close(pipeFds[1]);
  wayland_connection::Flush();
  const bool read = ReadAll(pipeFds[0], text);
  close(pipeFds[0]);
  return read;
}

void SetText(const std::string& text) {
  if (device == nullptr) return;
  if (source != nullptr) wl_data_source_destroy(source);
  source = wl_data_device_manager_create_data_source(wayland.dataDeviceManager);
  wl_data_source_add_listener(source, &SourceListener, nullptr);
  for (const char* type : TextTypes) wl_data_source_offer(source, type);
  sourceText = text;
  wl_data_device_set_selection(device, source, wayland_input::LatestSerial());
  wayland_connection::Flush();
}

}  // namespace wayland_clipboard
