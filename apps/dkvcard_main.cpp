// dkvcard: vCard export and import for the phone book. Everything but this entry point lives in the libraries.
#include <cstdio>

#include "exchange/cli.h"
#include "exchange/vcard_cli.h"
#include "platform/core/exitcode.h"
#include "sync/cli.h"

int main(int argc, char** argv) {
  try {
    if (itemsync::AsksForSync(argc, argv))
      return exchange::CloseStandardOutput("dkvcard", itemsync::SyncMain(itemsync::Which::kCards, argc, argv, stdout, stderr));
    return exchange::CloseStandardOutput("dkvcard", exchange::VcardMain(argc, argv, stdout, stderr));
  } catch (const plat::ExitRequest& request) {
    return request.code;
  }
}
