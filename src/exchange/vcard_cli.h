// dkvcard's command line.
#pragma once
#include <cstdio>

namespace exchange {

// dkvcard export [--data-dir DIR] > cards.vcf
// dkvcard import [--dry-run] [--data-dir DIR] cards.vcf
// Exit code 0 done, 1 a file that cannot be read, 2 a usage error.
int VcardMain(int argc, char** argv, std::FILE* out, std::FILE* err);

}  // namespace exchange
