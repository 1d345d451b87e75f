// Notifications through libnotify, which speaks the desktop's D-Bus protocol.
#include "platform/devices/notify.h"

#include <libnotify/notify.h>

namespace plat {

namespace {
// Shows a batch of notifications one by one within a libnotify session that is opened and closed
// in the same call. Before the first one, the server is asked who it is, which tells whether one
// is there at all, and what it can do, which decides whether the bodies are escaped. What the
// library allocates for these answers is freed here.
constexpr const char* kAppName = "Deskward Plus";
constexpr const char* kIconName = "deskward";

// Servers that read the body as markup would take "Tom & Jerry <3" for a
// broken tag; the body is escaped for them and sent as it is to the others.
bool ServerReadsMarkup() {
  bool markup = false;
  GList* caps = notify_get_server_caps();
  for (GList* c = caps; c != nullptr; c = c->next)
    if (c->data != nullptr && std::string(static_cast<const char*>(c->data)) == "body-markup") markup = true;
  // The list and its strings both belong to the caller, so both are freed.
  g_list_free_full(caps, g_free);
  return markup;
}

std::string BodyFor(const std::string& text, bool markup) {
  if (!markup) return text;
  gchar* escaped = g_markup_escape_text(text.c_str(), static_cast<gssize>(text.size()));
  std::string out = escaped;
  g_free(escaped);
  return out;
}

// Takes over the error: the text is copied before the error is freed, and the pointer is cleared
// so that it cannot be used again.
std::string TakeError(GError*& e) {
  std::string text = e != nullptr && e->message != nullptr ? e->message : "unknown error";
  if (e != nullptr) g_error_free(e);
  e = nullptr;
  return text;
}
}  // namespace

int Notify(const std::vector<Notification>& items, std::string& error) {
  if (!notify_init(kAppName)) {
    error = "the notification library could not start";
    return kNoNotificationService;
  }
  char* name = nullptr;
  char* vendor = nullptr;
  char* version = nullptr;
  char* protocolVersion = nullptr;
  // Only whether a server answers matters; the four strings are freed unread.
  if (!notify_get_server_info(&name, &vendor, &version, &protocolVersion)) {
    error = "no desktop notification service is running in this session";
    // Once notify_init has succeeded, each way out has to pass through notify_uninit.
    notify_uninit();
    return kNoNotificationService;
  }
  g_free(name);
  g_free(vendor);
  g_free(version);
  g_free(protocolVersion);
  const bool markup = ServerReadsMarkup();
  int result = 0;
  for (const Notification& item : items) {
    const std::string body = BodyFor(item.body, markup);
    NotifyNotification* n = notify_notification_new(item.summary.c_str(), body.c_str(), kIconName);
    notify_notification_set_app_name(n, kAppName);
    notify_notification_set_urgency(n, item.critical ? NOTIFY_URGENCY_CRITICAL : NOTIFY_URGENCY_NORMAL);
    GError* e = nullptr;
    if (!notify_notification_show(n, &e)) {
      // The loop goes on after a failure, so later items still get their turn; `error` keeps the
      // text of the last failure, and a later success does not reset the result.
      error = TakeError(e);
      result = kNotificationFailed;
    }
    g_object_unref(G_OBJECT(n));
  }
  notify_uninit();
  return result;
}

}  // namespace plat
