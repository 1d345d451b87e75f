#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "install/installpath.h"
#include "install_fixture.h"
#include "unprivileged.h"

namespace dktest {
namespace {

namespace fs = std::filesystem;

using Parts = std::vector<std::string>;

// Replaces the path field's default (C:\DKWARD and D:\DKWARD are 9 long).
std::string Path(const std::string& typed) { return std::string(9, '\b') + typed; }

TEST(InstallPath, IsCheckedAndTakenApart) {
  struct Case {
    const char* text;
    bool ok;
    int drive;
    Parts parts;
  } cases[] = {
      {"C:\\DKWARD", true, 2, {"DKWARD"}},
      {"d:\\apps\\dk", true, 3, {"apps", "dk"}},
      {"  C:\\DK  ", true, 2, {"DK"}},
      {"C:\\a\\.\\b\\", true, 2, {"a", "b"}},
      {"C:\\a\\..\\..\\..\\b", true, 2, {"b"}},  // never above the root
      {"C:\\..", true, 2, {}},
      {"C:DK", true, 2, {"DK"}},            // another drive: from its root
      {"DK", true, 0, {"sub", "DK"}},       // the current drive: from here
      {"A:..\\DK", true, 0, {"DK"}},
      {"\\DK", true, 0, {"DK"}},
      {"", false},
      {"   ", false},
      {"C:/tmp", false},
      {"C:\\a/b", false},
      {"C:\\a*", false},
      {"C:\\a?", false},
      {"C:\\a:b", false},
      {"C::", false},
      {"1:\\x", false},
      {"C:\\a\tb", false},
      {"C:\\a\x7f", false},
      {"C:\\a\x1b", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    install::InstallPath p;
    ASSERT_EQ(install::ParseInstallPath(c.text, 0, {"sub"}, p), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(p.drive, c.drive);
    EXPECT_EQ(p.parts, c.parts);
  }
}

TEST_F(Installer, ABadPathIsAskedAgainAndNothingIsMade) {
  WriteAllPackageFiles();
  struct Case {
    const char* typed;
    const char* message;
  } cases[] = {{"C:/etc", "INVALID PATH !!!"}, {"D:\\DKWARD", "DRIVE D NOT READY !"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    plat::headless::Reset();
    plat::headless::SetDryLimit(0);
    Type(" c\r" + Path(c.typed) + "\r");
    EXPECT_EQ(Run(), plat::headless::kScriptDry);
    EXPECT_TRUE(ShowsText(385, 89, c.message, 0));
    EXPECT_TRUE(ShowsText(344, 120, "C:\\DKWARD", 0));  // the default again
  }

  // Then the default, and up past the root lands in the root.
  plat::headless::Reset();
  Type(" c\r" + Path("C:\\a*") + "\r\r" + "y\r ");
  EXPECT_EQ(Run(), -1);
  EXPECT_TRUE(fs::exists(Target() / "HELP.DAT"));
  plat::ChangeDirectory(dir.path());  // the installer left us in C:\DKWARD
  plat::headless::Reset();
  Type(" c\r" + Path("C:\\..\\..\\UP") + "\ry\r ");
  EXPECT_EQ(Run(), -1);
  EXPECT_TRUE(fs::exists(fs::path(home->path()) / "UP" / "HELP.DAT"));
  EXPECT_FALSE(fs::exists(fs::path(home->path()).parent_path() / "UP"));
}

TEST_F(Installer, ATargetThatCannotBeMadeAborts) {
  WriteAllPackageFiles();
  struct Case {
    const char* name;
    std::string path;
  } cases[] = {
      {"two levels", Path("C:\\NEW\\DKWARD")},
      {"a file of that name", Path("C:\\AFILE")},
  };
  std::ofstream(fs::path(home->path()) / "AFILE") << "x";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::headless::Reset();
    Answer("c", c.path, "y");
    EXPECT_EQ(Run(), -1);
    EXPECT_TRUE(ShowsText(70, 230, kAborted, 0));
    EXPECT_EQ(fs::current_path(), fs::path(dir.path()));
  }
  EXPECT_FALSE(fs::exists(fs::path(home->path()) / "NEW"));
}

// Directory links on the path are followed; someone else's link in a shared
// directory is not, and no file is ever written through a link.
TEST_F(Installer, DirectoryLinksAreFollowedButNoFileIsWrittenThroughALink) {
  WriteAllPackageFiles();
  ScratchDir elsewhere;
  plat::ChangeDirectory(dir.path());
  const fs::path victim = fs::path(elsewhere.path()) / "victim";
  std::ofstream(victim) << "keep";

  // The target directory a link of the user's, and one on the way to it.
  fs::create_directory_symlink(elsewhere.path(), Target());
  Answer("c", "", "y");
  EXPECT_EQ(Run(), -1);
  EXPECT_TRUE(ShowsText(70, 200, kCompleted, 4));
  EXPECT_TRUE(SameBytes(ReadHost(fs::path(elsewhere.path()) / "HELP.DAT"), PackageBytes("HELP.DAT")));
  fs::rename(Target(), fs::path(home->path()) / "LINK");
  plat::ChangeDirectory(dir.path());
  plat::headless::Reset();
  Answer("c", Path("C:\\link\\DKWARD"), "y");
  EXPECT_EQ(Run(), -1);
  EXPECT_TRUE(fs::exists(fs::path(elsewhere.path()) / "DKWARD" / "HELP.DAT"));

  // Someone else's link in a shared directory with the sticky bit: refused.
  const fs::path shared = fs::path(home->path()) / "SHARED";
  fs::create_directory(shared);
  chmod(shared.c_str(), 01777);
  ScratchDir theirs;
  plat::ChangeDirectory(dir.path());
  fs::create_directory_symlink(theirs.path(), shared / "PLANTED");
  ASSERT_EQ(lchown((shared / "PLANTED").c_str(), 65534, 65534), 0);
  plat::ChangeDirectory(dir.path());
  plat::headless::Reset();
  Answer("c", Path("C:\\SHARED\\PLANTED"), "y");
  EXPECT_EQ(Run(), -1);
  EXPECT_TRUE(ShowsText(70, 230, kAborted, 0));
  EXPECT_TRUE(fs::is_empty(theirs.path()));

  // A file that is a link: left alone and reported, the rest copied.
  fs::remove(fs::path(home->path()) / "LINK");
  fs::create_directory(Target());
  fs::create_symlink(victim, Target() / "README.DOC");
  plat::headless::Reset();
  plat::headless::SetDryLimit(0);
  Answer("c", "", "y", "");
  EXPECT_EQ(Run(), plat::headless::kScriptDry);
  EXPECT_TRUE(ShowsText(70, 218, "COPY FAILED  -                    PRESS ANY KEY TO CONTINUE. ", 0));
  EXPECT_TRUE(ShowsText(200, 218, "README.DOC", 4));
  plat::ChangeDirectory(dir.path());
  plat::headless::Reset();
  Answer("c", "", "y", "k ");
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(plat::headless::Pending(), 0u);
  EXPECT_EQ(ReadHost(victim), "keep");
  EXPECT_TRUE(fs::is_symlink(Target() / "README.DOC"));
  EXPECT_TRUE(SameBytes(ReadHost(Target() / "LOGO.DAT"), PackageBytes("LOGO.DAT")));
}

TEST_F(Installer, AReadOnlyTargetIsReported) {
  WriteAllPackageFiles();
  // Open to everybody to read; the home directory and the old installation
  // in it open to nobody to write.
  fs::permissions(dir.path(), fs::perms(0755));
  for (const auto& e : fs::directory_iterator(dir.path())) fs::permissions(e.path(), fs::perms(0644));
  const fs::path old = fs::path(home->path()) / "OLD";
  fs::create_directory(old);
  std::ofstream(old / "HELP.DAT") << "old help";
  fs::permissions(old, fs::perms(0555));
  fs::permissions(old / "HELP.DAT", fs::perms(0444));
  fs::permissions(home->path(), fs::perms(0555));

  // Bits of the result: 1 aborted, 2 completed, then the keys left over.
  auto run = [&](const std::string& path, const std::string& keys) {
    const ChildResult child = RunAsNobody([&] {
      plat::headless::Reset();
      Answer("c", path, "y", keys);
      Run();
      return (ShowsText(70, 230, kAborted, 0) ? 1 : 0) | (ShowsText(70, 200, kCompleted, 4) ? 2 : 0) |
             static_cast<int>(plat::headless::Pending()) << 2;
    });
    return child.code;
  };
  const int made = run("", " ");  // C:\DKWARD cannot be made in the home directory
  if (made == 126) GTEST_SKIP() << "the child process could not become the user nobody";
  EXPECT_EQ(made, 1);
  EXPECT_FALSE(fs::exists(Target()));
  // Every file of an old installation that cannot be written is reported.
  EXPECT_EQ(run(Path("C:\\OLD"), std::string(15, 'k') + " "), 2);
  EXPECT_EQ(ReadHost(old / "HELP.DAT"), "old help");
  EXPECT_EQ(std::distance(fs::directory_iterator(old), fs::directory_iterator()), 1);
}

TEST_F(Installer, OnlyStartedFromAFloppy) {
  WriteAllPackageFiles();
  plat::ChangeDirectory(home->path());  // drive C
  Type(" c\r\ry\r ");
  EXPECT_EQ(Run(), -1);
  EXPECT_TRUE(ShowsText(40, 150, "  THIS PROGRAM DESIGNED TO INSTALL DESKWARD PLUS FROM A FLOPPY", 7));
  EXPECT_EQ(plat::headless::Pending(), 6u);  // one key read, the rest left
  EXPECT_FALSE(fs::exists(Target()));
}

TEST_F(Installer, TheBuiltPackageInstallsProgramsThatRun) {
  const fs::path package = fs::path(DK_BUILD_DIR) / "package";
  for (const char* name : {"DKWARD.EXE", "DKMAKE.EXE", "HELP.DAT", "README.DOC", "HNOTE.DAT"})
    ASSERT_TRUE(fs::is_regular_file(package / name)) << name;
  EXPECT_EQ(fs::file_size(package / "HNOTE.DAT"), 0u);
  env->Set("DKWARD_DRIVE_A", package.string());
  plat::ReloadConfig();
  plat::ChangeDirectory(package.string());
  Answer("c", "", "y", std::string(10, 'k') + " ");  // ten files of the list are not ours
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(plat::headless::Pending(), 0u);
  for (const char* name : {"DKWARD.EXE", "DKMAKE.EXE", "HELP.DAT", "README.DOC", "HNOTE.DAT"})
    EXPECT_TRUE(ReadHost(Target() / name) == ReadHost(package / name)) << name;
  // The installed data-file creator runs from the new directory.
  const std::string run = "cd '" + Target().string() + "' && ./DKMAKE.EXE >/dev/null";
  EXPECT_EQ(std::system(run.c_str()), 0);
  EXPECT_TRUE(fs::exists(Target() / "DKWARD.cfg"));
  // The installed program started from another directory finds its data-file
  // creator and keeps the first note typed.
  ScratchDir elsewhere;
  plat::ChangeDirectory(dir.path());
  std::ofstream(fs::path(elsewhere.path()) / "keys") << "text n\ntext u\ntext FIRST\nkey 27 1\nkey 27 1\nkey 27 1\n";
  const std::string start = "cd '" + elsewhere.path() + "' && env -u DKWARD_PROGRAM_DIR DKWARD_KEY_SCRIPT=keys '" +
                            (Target() / "DKWARD.EXE").string() + "' >/dev/null 2>&1";
  EXPECT_EQ(std::system(start.c_str()), 0);
  EXPECT_EQ(ReadHost(fs::path(elsewhere.path()) / "Hnote.dat").substr(82, 5), "FIRST");
}

}  // namespace
}  // namespace dktest
