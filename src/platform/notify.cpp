// Notifications through libnotify, which speaks the desktop's D-Bus protocol.
#include "platform/notify.h"

#include <libnotify/notify.h>

namespace plat {

namespace {
constexpr const char* kAppName = "Deskward Plus";
constexpr const char* kIconName = "deskward";

// Takes over the error: the message is copied before the GError is freed, and the caller's pointer
// is nulled so it cannot be used again.
std::string TakeError(GError*& e) {
  std::string text = e != nullptr && e->message != nullptr ? e->message : "unknown error";
  if (e != nullptr) g_error_free(e);
  e = nullptr;
  return text;
}
}  // namespace

// One failed item does not stop the rest; `error` then holds the last failure's text, and 0 means
// that no item failed.
int Notify(const std::vector<Notification>& items, std::string& error) {
  if (!notify_init(kAppName)) {
    error = "the notification library could not start";
    return kNoNotificationService;
  }
  char* name = nullptr;
  char* vendor = nullptr;
  char* version = nullptr;
  char* spec = nullptr;
  // The query serves to find out whether a service answers, before any item is sent. Its four
  // strings belong to the caller, hence the g_free calls.
  if (!notify_get_server_info(&name, &vendor, &version, &spec)) {
    error = "no desktop notification service is running in this session";
    notify_uninit();
    return kNoNotificationService;
  }
  g_free(name);
  g_free(vendor);
  g_free(version);
  g_free(spec);
  int result = 0;
  for (const Notification& item : items) {
    NotifyNotification* n = notify_notification_new(item.summary.c_str(), item.body.c_str(), kIconName);
    notify_notification_set_app_name(n, kAppName);
    GError* e = nullptr;
    if (!notify_notification_show(n, &e)) {
      error = TakeError(e);
      result = kNotificationFailed;
    }
    // Drops our reference whether or not the item was shown.
    g_object_unref(G_OBJECT(n));
  }
  notify_uninit();
  return result;
}

}  // namespace plat
