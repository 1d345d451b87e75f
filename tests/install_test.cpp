#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "install_fixture.h"

namespace dktest {
namespace {

namespace fs = std::filesystem;

TEST_F(Installer, FullInstallCopiesEveryFileByteForByte) {
  WriteAllPackageFiles();
  chmod("DKWARD.EXE", 0751);
  // Reinstalling: files of the package in any case are replaced under their
  // own spelling, the user's other files are left alone.
  fs::create_directory(Target());
  std::ofstream(Target() / "readme.doc") << "old";
  std::ofstream(Target() / "MINE.TXT") << "mine";
  env->Set("HOME", home->path());
  Answer("c", "", "y");
  testing::internal::CaptureStdout();
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "To run Deskward: cd ~/DKWARD && ./DKWARD.EXE\n");
  for (const char* name : install::kPackageFiles) {
    SCOPED_TRACE(name);
    const fs::path p = Target() / (std::string(name) == "README.DOC" ? "readme.doc" : name);
    EXPECT_TRUE(SameBytes(ReadHost(p), PackageBytes(name)));
  }
  EXPECT_EQ(ReadHost(Target() / "MINE.TXT"), "mine");
  int entries = 0;
  for (const auto& e : fs::directory_iterator(Target())) entries += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(entries, install::kPackageFileCount + 1);  // no second README.DOC, no temporary file
  EXPECT_EQ(fs::status(Target() / "DKWARD.EXE").permissions(), static_cast<fs::perms>(0751));
  EXPECT_TRUE(ShowsText(70, 200, kCompleted, 4));
  EXPECT_TRUE(ShowsText(70, 260, "          Then type: DKWARD.EXE to run Deskward", 1));
  EXPECT_EQ(fs::current_path(), fs::canonical(Target()));  // left in the new directory
  EXPECT_EQ(plat::headless::Pending(), 0u);
}

TEST_F(Installer, ByDefaultDriveAIsWhereItStartsAndCIsHome) {
  WriteAllPackageFiles();
  for (const char* drive : {"DKWARD_DRIVE_C", "DKWARD_DRIVE_D"}) env->Set(drive, std::nullopt);
  env->Set("HOME", home->path());
  // The backup's drive A, in the file and in the variable, does not move the
  // installer's.
  dir.Write("platform.conf", "drive.A = ~/backup\n");
  env->Set("DKWARD_PLATFORM_CONF", dir.path() + "/platform.conf");
  env->Set("DKWARD_DRIVE_A", home->path());
  plat::UseInstallerDrives(true);
  Answer("c", "", "y");
  EXPECT_EQ(Run(), -1);
  EXPECT_TRUE(SameBytes(ReadHost(Target() / "HELP.DAT"), PackageBytes("HELP.DAT")));
}

TEST_F(Installer, DrawsItsFrameAndTheChosenDrivesPathAlone) {
  WriteAllPackageFiles();
  ScratchDir d;
  plat::ChangeDirectory(dir.path());
  env->Set("DKWARD_DRIVE_D", d.path());
  plat::ReloadConfig();
  Answer("d", "", "y");
  EXPECT_EQ(Run(), -1);
  EXPECT_TRUE(fs::exists(fs::path(d.path()) / "DKWARD" / "HELP.DAT"));
  EXPECT_EQ(Pixel(5, 5), 8);      // top bar
  EXPECT_EQ(Pixel(5, 26), 0);     // black strip
  EXPECT_EQ(Pixel(5, 345), 7);    // bottom bar
  EXPECT_TRUE(ShowsText(50, 340, "DESKWARD PLUS 1.6", 0));
  EXPECT_TRUE(AnyPixel(0, 28, 39, 332, 1));  // the dots of colour 17 are blue
  EXPECT_TRUE(ShowsText(85, 89, "INSTALL ON DRIVE        [CD] ?", 0));
  EXPECT_TRUE(ShowsText(344, 120, "D:\\DKWARD", 0));  // not over C:\DKWARD
  EXPECT_EQ(Pixel(55, 315), 0);   // the panel's shadow
}

TEST_F(Installer, AWrongDriveAnswerIsAskedAgain) {
  struct Case {
    const char* answer;
    const char* message;
  } cases[] = {{"x", "MUST BE C OR D !!!"}, {"", "MUST BE C OR D !!!"}, {"1", "MUST BE C OR D !!!"},
               {"d", "DRIVE D NOT READY !"}};  // D has no directory here
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    plat::headless::Reset();
    plat::headless::SetDryLimit(0);
    Type(std::string(" ") + c.answer + "\r");
    EXPECT_EQ(Run(), plat::headless::kScriptDry);
    EXPECT_TRUE(ShowsText(385, 89, c.message, 0));
  }
  EXPECT_TRUE(fs::is_empty(home->path()));
}

TEST_F(Installer, ClosingTheWindowAtAQuestionEndsWithoutInstalling) {
  WriteAllPackageFiles();
  for (const char* keys : {" ", " c\r"}) {
    SCOPED_TRACE(keys);
    plat::headless::Reset();
    Type(keys);  // then the window is closed
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(fs::is_empty(home->path()));
  }
}

TEST_F(Installer, AnyAnswerButYesAborts) {
  WriteAllPackageFiles();
  for (const char* answer : {"n", "N", "", "x"}) {
    SCOPED_TRACE(answer);
    Answer("C", "", answer);
    EXPECT_EQ(Run(), -1);
    EXPECT_TRUE(ShowsText(70, 230, kAborted, 0));
    EXPECT_TRUE(fs::is_empty(home->path()));
    EXPECT_EQ(fs::current_path(), fs::path(dir.path()));
  }
}

TEST_F(Installer, MissingFilesAreReportedAndSkipped) {
  dir.Write("DKWARD.EXE", "program");
  dir.Write("help.dat", "help");  // found in any case
  // The first missing file waits for a key with its name in red.
  plat::headless::SetDryLimit(0);
  Answer("c", "", "y", "");
  EXPECT_EQ(Run(), plat::headless::kScriptDry);
  EXPECT_TRUE(ShowsText(70, 218, "MISSING FILE -                    PRESS ANY KEY TO CONTINUE. ", 0));
  EXPECT_TRUE(ShowsText(200, 218, "DKMAKE.EXE", 4));

  plat::headless::Reset();
  Answer("c", "", "y", std::string(13, 'k') + " ");
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(plat::headless::Pending(), 0u);  // one key for each of the 13
  EXPECT_EQ(ReadHost(Target() / "DKWARD.EXE"), "program");
  EXPECT_EQ(ReadHost(Target() / "HELP.DAT"), "help");
  EXPECT_FALSE(fs::exists(Target() / "DKMAKE.EXE"));
  EXPECT_TRUE(ShowsText(70, 200, kCompleted, 4));
}

TEST_F(Installer, AReinstallKeepsTheUsersNotes) {
  WriteAllPackageFiles();
  fs::create_directory(Target());
  std::ofstream(Target() / "Hnote.dat", std::ios::binary) << "my notes";
  Answer("c", "", "y");
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(ReadHost(Target() / "Hnote.dat"), "my notes");
  EXPECT_FALSE(fs::exists(Target() / "HNOTE.DAT"));
  EXPECT_TRUE(SameBytes(ReadHost(Target() / "DKWARD.EXE"), PackageBytes("DKWARD.EXE")));
}

}  // namespace
}  // namespace dktest
