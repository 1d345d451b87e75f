// dkmake: creates every missing data file in the current directory.
#include "dkmake/dkmake.h"
#include "platform/exitcode.h"

int main() {
  try {
    return dkmake::RunDkmake();
  } catch (const plat::ExitRequest& request) {
    return request.code;
  }
}
