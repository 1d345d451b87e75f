// What the serial service reports to the headless back end, which keeps it
// per port for the tests. Only the platform layer sees this.
#pragma once
#include <string>

namespace plat::serialcapture {

void Opened(int port, bool deviceOpen);
void LineSet(int port, int parameter, int value);
void Sent(int port, const std::string& bytes);
void Closed(int port);

}  // namespace plat::serialcapture
