// dkical: iCalendar export and import. Everything but this entry point lives in the libraries.
#include <cstdio>

#include "exchange/cli.h"
#include "exchange/ical_cli.h"
#include "platform/core/exitcode.h"
#include "platform/core/hostclock.h"
#include "sync/cli.h"

int main(int argc, char** argv) {
  plat::UseHostClock();  // the host's date for the exports' reminders
  try {
    if (itemsync::AsksForSync(argc, argv))
      return exchange::CloseStandardOutput("dkical", itemsync::SyncMain(itemsync::Which::kCalendar, argc, argv, stdout, stderr));
    return exchange::CloseStandardOutput("dkical", exchange::IcalMain(argc, argv, stdout, stderr));
  } catch (const plat::ExitRequest& request) {
    return request.code;
  }
}
