// Desktop notifications through the session's notification service.
#pragma once
#include <string>
#include <vector>

namespace plat {

struct Notification {
  std::string summary;  // UTF-8
  std::string body;     // UTF-8, plain text
  bool critical = false;  // urgency critical, else normal
};

// Results of Notify besides 0 (all shown).
constexpr int kNoNotificationService = 1;
constexpr int kNotificationFailed = 2;

// Shows each notification, in order, under the product's name and icon.
// kNoNotificationService when the session has no notification service (the
// reason in `error`), kNotificationFailed when one could not be shown.
int Notify(const std::vector<Notification>& items, std::string& error);

}  // namespace plat
