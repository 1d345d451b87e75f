// dkical: iCalendar export and import. Everything but this entry point lives in the libraries.
#include <cstdio>

#include "exchange/cli.h"
#include "exchange/ical_cli.h"
#include "platform/core/exitcode.h"
#include "platform/headless/backend.h"

int main(int argc, char** argv) {
  plat::UseWindow();  // the host's date; no window is opened
  try {
    return exchange::CloseStandardOutput("dkical", exchange::IcalMain(argc, argv, stdout, stderr));
  } catch (const plat::ExitRequest& request) {
    return request.code;
  }
}
