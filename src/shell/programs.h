// Program switches: sibling programs, the memory report, the DOS prompt, backup.
#pragma once
#include <string>

namespace shell {

void RunSibling(const std::string& name, const std::string& tail);
void RunShellPrompt();
void RunBackup();
void RunMemoryReport();

}  // namespace shell
