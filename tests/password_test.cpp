/*
 * Scripts keystrokes and answers into the password gate and the password tool, then compares exit
 * codes, screen pixels and file bytes. The gate tests write a config whose third line holds a
 * stored password, queue the keys, and only then run the gate; -1 means that it returned and 0
 * that the program ended. The tool tests pass a scripted reader in place of the terminal and
 * compare the config byte for byte with a fixed head and tail. Settings, the typed password and
 * the queue of answers are globals, so a test that runs several cases sets them up again for each
 * one.
 */
#include <fcntl.h>
#include <signal.h>
#include <sodium.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "harness.h"
#include "platform/host/hostfile.h"
#include "shell/passwd_tool.h"
#include "shell/password.h"
#include "state/settings.h"

namespace {

namespace fs = std::filesystem;

// The stored form, built here from the addend alone.
std::string Stored(const std::string& plain) {
  std::string s;
  // The cast back to char keeps the low 8 bits of the sum, so a high character wraps modulo 256
  // and the stored form has as many bytes as the password.
  for (char c : plain) s.push_back(static_cast<char>(static_cast<std::uint8_t>(c) + shell::kPasswordAddend));
  return s;
}

std::string ConfigWith(const std::string& line3) {
  // Line three is spliced in after "1" and "0", and 16 fixed lines follow it. With an empty
  // argument the line is still there, just empty, so the later lines keep their numbers.
  return "1\r\n0\r\n" + line3 + "\r\n \r\n0\r\n\r\n11\r\n2\r\n0\r\n7\r\n0\r\n7\r\n8\r\n0\r\n4\r\n1\r\n6\r\n1\r\n17\r\n";
}

// Makes a hash at the lowest cost libsodium allows, to keep the tests quick. The string carries
// its own salt and cost settings, so checking it needs nothing but the string and the password.
// Two calls with the same password give different strings.
std::string QuickHash(const std::string& plain) {
  // sodium_init returns 0 the first time and 1 when the library is already set up; only a negative
  // value is a failure.
  EXPECT_GE(sodium_init(), 0);
  char out[crypto_pwhash_STRBYTES];
  EXPECT_EQ(crypto_pwhash_str_alg(out, plain.data(), plain.size(), crypto_pwhash_OPSLIMIT_MIN,
                                  crypto_pwhash_MEMLIMIT_MIN, crypto_pwhash_ALG_ARGON2ID13),
            0);
  // The buffer ends in a zero byte, and the conversion to std::string stops there, so no padding
  // reaches the config.
  return out;
}

// Every key as the gate receives it: 0 for a key without a character code.
void Keys(const std::string& codes) {
  for (char c : codes) {
    // Goes through an unsigned type so that a code above 0x7F stays positive: where char is
    // signed, \xf0 would otherwise be sent as -16 instead of 240.
    const auto k = static_cast<std::uint8_t>(c);
    if (k == 0) dktest::Ext(59);
    else if (k == 8) dktest::Key(8, 14);
    else if (k == 27) dktest::Key(27, 1);
    else dktest::Key(k);
  }
}

class Gate : public dktest::AppTest {};

// Each row stores a password, types some keys and expects either an open gate or the end of the
// program. Backspace does not edit: "Abd\bc1" counts as six characters and is refused, although
// the corrected text would be right.
TEST_F(Gate, OnlyTheExactKeysOpenIt) {
  struct Case {
    const char* what;
    // std::string with an explicit length, not a C string, because one row holds a zero byte that
    // would cut the text short.
    std::string password;  // as typed when it was set
    std::string keys;      // what is typed at the box, Enter excluded
    bool enter;
    int code;  // -1: the gate returned
  };
  const Case cases[] = {
      {"the password", "Abc1", "Abc1", true, -1},
      {"one extra character", "Abc1", "Abc1x", true, 0},
      {"a corrected typo", "Abc1", "Abd\bc1", true, 0},
      {"another letter case", "Abc1", "abc1", true, 0},
      {"Enter alone", "Abc1", "", true, 0},
      {"window closed while typing", "Abc1", "Abc1", false, 0},
      {"Backspace, Esc and a key without code are characters", std::string("a\0\x1b\b", 4),
       std::string("a\0\x1b\b", 4), true, -1},
      {"a character whose stored form wraps", "\xf0\xe1", "\xf0\xe1", true, -1},
      {"a 254-character password", std::string(254, 'k'), std::string(254, 'k'), true, -1},
      {"a 255th character typed", std::string(254, 'k'), std::string(255, 'k'), true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The framework has already run SetUp once for the test; running it again gives each row its
    // own start. The config is written after it and before the gate runs.
    SetUp();
    dir.Write(state::kConfigFile, ConfigWith(Stored(c.password)));
    Keys(c.keys);
    if (c.enter) dktest::Key(13);
    EXPECT_EQ(dktest::ExitCodeOf(shell::PasswordGate), c.code);
    EXPECT_TRUE(shell::typedPassword.empty());  // wiped after the check
  }
}

TEST_F(Gate, BoxAndOneStarPerKey) {
  dir.Write(state::kConfigFile, ConfigWith(Stored("pw")));
  // Emptied in memory, so that the comparison after the run can succeed only if the gate loaded
  // the password from the file.
  state::Settings.password.clear();
  Keys("ab");
  dktest::Ext(59);
  dktest::Click(400, 160);  // the mouse plays no part
  dktest::Key(13);
  // "ab" plus a key of code 0 is not "pw", so the gate ends the program and leaves the box on the
  // screen for the pixel checks.
  EXPECT_EQ(dktest::ExitCodeOf(shell::PasswordGate), 0);
  EXPECT_EQ(state::Settings.password, Stored("pw"));  // the box read the file
  EXPECT_EQ(dktest::Pixel(155, 175), 0);              // shadow
  EXPECT_EQ(dktest::Pixel(505, 148), 0);
  EXPECT_EQ(dktest::Pixel(300, 165), 7);  // box
  EXPECT_EQ(dktest::Pixel(150, 145), 0);  // outlines
  // The left outline covers x = 150 and 151; at 152 the box colour begins.
  EXPECT_EQ(dktest::Pixel(151, 150), 0);
  EXPECT_EQ(dktest::Pixel(152, 150), 7);
  EXPECT_TRUE(dktest::AnyPixel(166, 155, 253, 162, 0));  // " PASSWORD :"
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    // Stars stand 10 pixels apart: the three keys give x = 260, 270 and 280. A fourth would start
    // at 290, which is where the empty area checked below begins.
    const int x = 250 + 10 * n;
    EXPECT_TRUE(dktest::AnyPixel(x, 155, x + 7, 162, 0));
  }
  EXPECT_FALSE(dktest::AnyPixel(290, 145 + 2, 497, 167, 0));  // no star for Enter or the click
}

// Line three may hold an Argon2 hash or the scrambled form, and the same gate and the same
// PasswordMatches serve both.
TEST_F(Gate, HashFormIsAcceptedAndRefused) {
  const std::string hash = QuickHash("s3cret");
  dir.Write(state::kConfigFile, ConfigWith(hash));
  dktest::Type("s3cret");
  dktest::Key(13);
  EXPECT_EQ(dktest::ExitCodeOf(shell::PasswordGate), -1);

  // The config is not written again here: the second run is meant to meet the hash left by the
  // first.
  SetUp();
  dktest::Type("s3cre");
  dktest::Key(13);
  EXPECT_EQ(dktest::ExitCodeOf(shell::PasswordGate), 0);

  EXPECT_TRUE(shell::PasswordMatches(hash, "s3cret"));
  // A trailing space counts, so what is typed is not trimmed before the check.
  EXPECT_FALSE(shell::PasswordMatches(hash, "s3cret "));
  // A line that starts like a hash but cannot be parsed must match nothing, not even an empty
  // entry.
  EXPECT_FALSE(shell::PasswordMatches("$argon2id$broken", ""));
  EXPECT_TRUE(shell::PasswordMatches(shell::ScramblePassword("Ab\xff"), "Ab\xff"));
  // Compared with Stored, which does the sum by itself; a round trip through the shell's own
  // functions alone would not notice a changed stored form.
  EXPECT_EQ(shell::ScramblePassword("Ab\xff"), Stored("Ab\xff"));
}

// dkpasswd, driven with scripted answers in place of the terminal.
std::vector<std::string> answers;
// Keeps to the reader's contract as the tool uses it: one answer per call, kSecretNoInput once the
// script is used up, and an empty result with kSecretTooLong for an answer above the limit. A
// refused answer is used up too.
int Scripted(const char*, std::string& out, std::size_t limit) {
  if (answers.empty()) return plat::kSecretNoInput;
  out = answers.front();
  answers.erase(answers.begin());
  if (out.size() > limit) {
    out.clear();
    return plat::kSecretTooLong;
  }
  return plat::kSecretRead;
}

struct ToolRun {
  int code;
  std::string out, err;
};
// Replaces the whole queue, so answers left over from an earlier run cannot reach this one. Both
// captures must be ended here, since the test library allows one open capture per stream.
ToolRun Tool(bool clear, std::vector<std::string> script) {
  answers = std::move(script);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  ToolRun r;
  r.code = shell::RunPasswdTool(clear, Scripted);
  r.out = testing::internal::GetCapturedStdout();
  r.err = testing::internal::GetCapturedStderr();
  return r;
}

// Lines with every kind of line end, and no line end after the last.
const std::string kHead = "1\r\n0\n";
// Begins with a lone CR, which is the line end of line three, so kHead + text + kTail is a whole
// config with that text as its third line.
const std::string kTail = "\r \r\n0  spare\r\n\r\n11\n2\r\n0\r\n7\r\n0\r\n7\r\n8\r\n0\r\n4\r\n1\r\n6\r\n1\r\n17";

class Passwd : public dktest::AppTest {};

TEST_F(Passwd, SetsTheHashAndKeepsEveryOtherByte) {
  const std::string secret = "p\xc3\xa4ssw\xc3\xb6rd 42";  // as the terminal sends it (UTF-8)
  dir.Write("Dkward.Cfg", kHead + "old" + kTail);
  const ToolRun r = Tool(false, {secret, secret});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "Password set.\n");

  const std::string text = dir.Read("Dkward.Cfg");
  ASSERT_EQ(text.substr(0, kHead.size()), kHead);
  // Must stop the test on failure: with a shorter file the unsigned subtractions below would wrap
  // to huge offsets.
  ASSERT_GT(text.size(), kHead.size() + kTail.size());
  EXPECT_EQ(text.substr(text.size() - kTail.size()), kTail);
  // What lies between head and tail is the new line three. The head is 5 bytes long, so it starts
  // at offset 5.
  const std::string line3 = text.substr(kHead.size(), text.size() - kHead.size() - kTail.size());
  EXPECT_EQ(line3.rfind("$argon2id$", 0), 0u);
  // Neither output stream may show the hash.
  EXPECT_EQ(r.out.find(line3), std::string::npos);
  EXPECT_EQ(r.err.find(line3), std::string::npos);

  // Nothing else in the directory, and the password in no file.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"Dkward.Cfg"});
  // Looks for three forms of the password: the UTF-8 bytes, the code page 437 bytes (0x84 and 0x94
  // for the two umlauts) and those bytes with the addend.
  for (const std::string& probe : {secret, std::string("p\x84ssw\x94rd 42"), Stored("p\x84ssw\x94rd 42")})
    EXPECT_EQ(text.find(probe), std::string::npos);

  // The box takes the keys of the same characters (code page 437).
  state::LoadSettings();
  // Loading takes line three as it stands, without the lone CR that ends it.
  EXPECT_EQ(state::Settings.password, line3);
  Keys("p\x84ssw\x94rd 42");
  dktest::Key(13);
  EXPECT_EQ(dktest::ExitCodeOf(shell::PasswordGate), -1);
}

TEST_F(Passwd, ClearEmptiesLineThree) {
  dir.Write("dkward.CFG", kHead + QuickHash("x") + kTail);  // found in any letter case
  const ToolRun r = Tool(true, {});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "Password removed.\n");
  // Only the text of line three goes; its line end stays, so the lines after it keep their
  // numbers.
  EXPECT_EQ(dir.Read("dkward.CFG"), kHead + kTail);
  // The file keeps the spelling it was found under, and no second one appears beside it.
  EXPECT_FALSE(dir.Exists("DKWARD.cfg"));
}

// Whatever the reason for the refusal, the tool must return 1, say something, leave the config
// byte for byte as it was, create none where there was none, and not repeat the password in its
// output.
TEST_F(Passwd, RefusalsChangeNothing) {
  struct Case {
    const char* what;
    bool clear;
    std::vector<std::string> script;
    bool config;
    int code;
  };
  const Case cases[] = {
      {"entries differ", false, {"alpha", "alphA"}, true, 1},
      {"second entry missing", false, {"alpha"}, true, 1},
      {"empty password", false, {"", ""}, true, 1},
      {"too long", false, {std::string(255, 'a'), std::string(255, 'a')}, true, 1},
      {"no code page form", false, {"\xe2\x82\xac", "\xe2\x82\xac"}, true, 1},
      // The box ends its entry at CR and never receives 255 (a no-break space).
      {"carriage return inside", false, {"ab\rcd", "ab\rcd"}, true, 1},
      {"no-break space", false, {"ab\xc2\xa0" "cd", "ab\xc2\xa0" "cd"}, true, 1},
      {"no DKWARD.cfg", false, {"alpha", "alpha"}, false, 1},
      {"no DKWARD.cfg to clear", true, {}, false, 1},
  };
  const std::string original = kHead + "keep" + kTail;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removing a file that is not there is no error, so this also works on the first row and after
    // a row without a config.
    fs::remove(fs::path(dir.path()) / "DKWARD.cfg");
    if (c.config) dir.Write("DKWARD.cfg", original);
    const ToolRun r = Tool(c.clear, c.script);
    EXPECT_EQ(r.code, c.code);
    EXPECT_FALSE((c.code == 0 ? r.out : r.err).empty());
    if (c.config) {
      EXPECT_EQ(dir.Read("DKWARD.cfg"), original);
    } else {
      EXPECT_FALSE(dir.Exists("DKWARD.cfg"));
    }
    for (const std::string& s : c.script) {
      // find("") succeeds at position 0 in any string, so an empty answer has to be left out of
      // this check.
      if (!s.empty()) {
        EXPECT_EQ((r.out + r.err).find(s), std::string::npos);
      }
    }
  }
  // Nothing follows the "0", not even a line end, so the file has two lines and the tool must
  // refuse rather than add one.
  dir.Write("DKWARD.cfg", "1\r\n0");  // no third line to set
  EXPECT_EQ(Tool(true, {}).code, 1);
  EXPECT_EQ(dir.Read("DKWARD.cfg"), "1\r\n0");
}

// The mode must come out as 0600 whatever the old file allowed and whatever the umask is. The row
// with umask 0 shows that the tool narrows the mode itself, as the umask takes nothing away there.
TEST_F(Passwd, TheFileIsLeftReadableByItsOwnerAlone) {
  struct Case {
    mode_t before, umask;
  } cases[] = {{0644, 022}, {0664, 002}, {0666, 0}, {0600, 077}};
  for (const Case& c : cases) {
    // Failure messages show the mode in decimal: 0644 appears as 420.
    SCOPED_TRACE(c.before);
    dir.Write("DKWARD.cfg", kHead + "old" + kTail);
    // Set explicitly, because chmod, unlike file creation, is not subject to the umask.
    ASSERT_EQ(chmod("DKWARD.cfg", c.before), 0);
    const mode_t saved = umask(c.umask);
    const ToolRun r = Tool(false, {"alpha", "alpha"});
    // The umask belongs to the whole process, so it is put back before anything else can create a
    // file.
    umask(saved);
    EXPECT_EQ(r.code, 0) << r.err;
    struct stat st {};
    ASSERT_EQ(stat("DKWARD.cfg", &st), 0);
    // The mask drops the file type bits and keeps the permissions along with the set-id and sticky
    // bits.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
  }
}

TEST_F(Passwd, AFailedWriteKeepsTheOldFile) {
  const std::string original = kHead + "keep" + kTail;
  dir.Write("DKWARD.cfg", original);
  rlimit before;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit small = before;
  // The old file has 63 bytes, so the limit is 83. Without "keep" the rest takes 59, which leaves
  // 24 bytes for line three, far less than an Argon2 string. Only the soft limit is lowered, so it
  // can be raised again without privileges.
  small.rlim_cur = original.size() + 20;  // too small for the hash
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // Crossing the limit raises SIGXFSZ, which ends the process by default. When it is ignored, the
  // write fails with an error that the tool can report.
  const auto previous = signal(SIGXFSZ, SIG_IGN);
  const ToolRun r = Tool(false, {"alpha", "alpha"});
  // Limit and signal are restored before the checks, so that a failed check can still write its
  // report.
  setrlimit(RLIMIT_FSIZE, &before);
  signal(SIGXFSZ, previous);
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("DOS error 101"), std::string::npos) << r.err;
  EXPECT_EQ(dir.Read("DKWARD.cfg"), original);
  std::size_t entries = 0;
  for (const auto& e : fs::directory_iterator(dir.path())) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1u);  // the new file is gone again
}

TEST_F(Passwd, LineThreeAndKeyCodes) {
  std::string out;
  EXPECT_TRUE(shell::ReplaceLineThree("a\rb\r\nc\nd", "X", out));
  // A lone CR ends a line just as LF and CR LF do: the lines are a, b, c and d, and c is replaced.
  EXPECT_EQ(out, "a\rb\r\nX\nd");
  EXPECT_TRUE(shell::ReplaceLineThree("a\nb\n", "X", out));
  // A line end after the second line opens an empty third one, which can be set. Without it, as in
  // the next check, there is no line three.
  EXPECT_EQ(out, "a\nb\nX");
  EXPECT_FALSE(shell::ReplaceLineThree("a\nb", "X", out));

  EXPECT_TRUE(shell::Utf8ToKeyCodes("a\xc3\xa9\xe2\x96\x91", out));  // a, e acute, light shade
  EXPECT_EQ(out, "a\x82\xb0");
  // In turn: the euro sign, which code page 437 lacks; a lead byte with nothing after it; an
  // overlong form that would decode to 65, the letter A; and a byte that never occurs in UTF-8.
  for (const char* bad : {"\xe2\x82\xac", "\xc3", "\xc1\x81", "\xff"}) EXPECT_FALSE(shell::Utf8ToKeyCodes(bad, out));
}

// Puts a file in place of standard input and reads five times. Results are copied and checked only
// after stdin is back, because the same string is filled by each call.
TEST_F(Passwd, SecretLinesFromAPipe) {
  // Covers both line ends, a line of 300 characters against the limit of 254, and a last line
  // without a line end. The read after the long line must give "last", so the surplus has to be
  // thrown away with its line.
  dir.Write("in.txt", "abc\r\nxyz\n" + std::string(300, 'z') + "\nlast");
  const int saved = dup(0);
  const int fd = open("in.txt", O_RDONLY);
  ASSERT_GE(fd, 0);
  dup2(fd, 0);
  // Descriptor 0 is a copy by now and stays open without the first one.
  close(fd);
  testing::internal::CaptureStderr();
  std::string line;
  const int r1 = plat::ReadSecretLine("1:", line, 254);
  const std::string l1 = line;
  const int r2 = plat::ReadSecretLine("2:", line, 254);
  const std::string l2 = line;
  const int r3 = plat::ReadSecretLine("3:", line, 254);
  const std::string l3 = line;
  const int r4 = plat::ReadSecretLine("4:", line, 254);
  const std::string l4 = line;
  const int r5 = plat::ReadSecretLine("5:", line, 254);
  const std::string prompts = testing::internal::GetCapturedStderr();
  dup2(saved, 0);
  close(saved);
  EXPECT_EQ(r1, plat::kSecretRead);
  EXPECT_EQ(l1, "abc");
  EXPECT_EQ(r2, plat::kSecretRead);
  EXPECT_EQ(l2, "xyz");
  EXPECT_EQ(r3, plat::kSecretTooLong);
  EXPECT_EQ(l3, "");
  EXPECT_EQ(r4, plat::kSecretRead);
  EXPECT_EQ(l4, "last");
  EXPECT_EQ(r5, plat::kSecretNoInput);
  // The prompt goes to stderr before each read, also before those that fail, and nothing else is
  // written there.
  EXPECT_EQ(prompts, "1:2:3:4:5:");
}

}  // namespace
