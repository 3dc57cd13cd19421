// The windowed game under a virtual display: the menu and a floor played by the autopilot (which
// drives the window through the same named inputs a person uses) are rendered, and each screenshot
// must be the window's size and show a picture, not one flat colour. A scripted session plays a floor
// in the window through a person's keys: the mini-games by the "QTE" key, the camera switched by
// "SwitchCamera" once the first machine is done, a screenshot a second after that switch.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include "tests/support/AssetsCopy.h"
#include "tests/support/RunProgram.h"

namespace {
namespace fs = std::filesystem;

bool HaveXvfb() { return system("command -v Xvfb >/dev/null 2>&1") == 0; }
bool HaveXdotool() { return system("command -v xdotool >/dev/null 2>&1") == 0; }

// The sessions below are about keys and the camera: they play the Office without its enemies, whose
// chases and blows would make a floor's course depend on the window's frame timing.
std::string AssetsWithoutEnemies(const fs::path& dir) {
  const char* assets = std::getenv("LIFT_ASSETS");
  const fs::path copy = dir / "assets";
  return assets && Lift::Testing::CopyAssetsWith(assets, copy, {.enemyCount = 0}) ? copy.string() : "";
}

// Runs lift in a window on a virtual display of its own and returns the screenshot's path ("" when none was written).
// "{dir}" in an argument stands for the run's own folder.
std::string Screenshot(const std::string& name, std::vector<std::string> extra) {
  fs::path dir = fs::temp_directory_path() / ("lift-shot-" + name + "-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::path png = dir / "shot.png";
  for (std::string& a : extra)
    if (a.rfind("{dir}", 0) == 0) a = dir.string() + a.substr(5);
  std::vector<std::string> args = {LIFT_VIRTUAL_DISPLAY, "-a", "-s", "-screen 0 1280x720x24", LIFT_EXECUTABLE,
                                   "--data-dir", (dir / "data").string(), "--screenshot", png.string()};
  args.insert(args.end(), extra.begin(), extra.end());
  return Lift::Testing::RunProgram(std::move(args)) == 0 && fs::exists(png) ? png.string() : "";
}

// Number of distinct colours on a coarse grid of the picture (1 for a flat frame).
size_t DistinctColours(const unsigned char* rgb, int w, int h) {
  std::set<unsigned> colours;
  for (int y = 0; y < h; y += 16)
    for (int x = 0; x < w; x += 16) {
      const unsigned char* p = rgb + (static_cast<size_t>(y) * w + x) * 3;
      colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
    }
  return colours.size();
}

/// Loads a screenshot and checks it is the window's size and not one flat colour.
void ExpectAPicture(const std::string& png) {
  int w = 0, h = 0, channels = 0;
  unsigned char* rgb = stbi_load(png.c_str(), &w, &h, &channels, 3);
  ASSERT_NE(rgb, nullptr);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
  EXPECT_GT(DistinctColours(rgb, w, h), 8u);
  stbi_image_free(rgb);
}

struct Case {
  const char* name;
  std::vector<std::string> args;
};

class ScreenshotRun : public testing::TestWithParam<Case> {};

TEST_P(ScreenshotRun, IsTheWindowsSizeAndNotFlat) {
  if (!HaveXvfb()) GTEST_SKIP() << "Xvfb is not installed";
  std::string png = Screenshot(GetParam().name, GetParam().args);
  ASSERT_FALSE(png.empty()) << "no screenshot was written";
  ExpectAPicture(png);
  fs::remove_all(fs::path(png).parent_path());
}

INSTANTIATE_TEST_SUITE_P(Game, ScreenshotRun,
                         testing::Values(Case{"menu", {"--frames", "30"}},
                                         Case{"floor", {"--autoplay", "--seed", "3", "--frames", "420"}}),
                         [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

// One floor at the window, played by a script through a person's inputs: it walks to a machine,
// wins its quick-time events with the "QTE" key, presses "SwitchCamera" once that machine is done,
// and the report says what happened; the screenshot a second after the switch is a picture.
TEST(ScriptedSession, PlaysAFloorByKeysAndSwitchesToFirstPerson) {
  if (!HaveXvfb()) GTEST_SKIP() << "Xvfb is not installed";
  const fs::path assetsDir = fs::temp_directory_path() / ("lift-session-assets-" + std::to_string(getpid()));
  const std::string assets = AssetsWithoutEnemies(assetsDir);
  ASSERT_FALSE(assets.empty()) << "the assets could not be copied";
  // No house ads: a session about keys and the camera (an ad covering the window is shown elsewhere).
  // Each frame is one fixed step, so a machine loaded by other work plays the same session as an idle
  // one (in real time, slow frames let the mini-game's marker pass the zone between two key presses).
  std::string png = Screenshot("session", {"--autoplay", "--scripted-session", "--floors", "1", "--seed", "3", "--ad-failure-rate", "1",
                                           "--fixed-step", "--report", "{dir}/report.json", "--assets", assets});
  fs::remove_all(assetsDir);
  ASSERT_FALSE(png.empty()) << "no screenshot was written after the camera switch";
  ExpectAPicture(png);
  std::ifstream in(fs::path(png).parent_path() / "report.json");
  const nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(report.is_object());
  ASSERT_EQ(report["floors"].size(), 1u);
  const auto& floor = report["floors"][0];
  EXPECT_GE(floor["machines_completed"].get<int>(), 1);
  EXPECT_GE(floor["minigames_won_by_key"].get<int>(), 1) << "mini-games won by the QTE key";
  EXPECT_EQ(floor["minigames_won_by_key"], floor["minigames_won"]) << "every win was a key press";
  EXPECT_EQ(floor["camera_switches"], 1);
  EXPECT_EQ(floor["camera_view"], "FirstPerson");
  fs::remove_all(fs::path(png).parent_path());
}

// A normal start on a machine without a sound device: the game says so in one line, and neither
// ALSA nor OpenAL Soft prints its own complaints (they printed ten lines before the game's one).
// ALSA is pointed at a card that does not exist, so the run meets a missing device on any machine.
TEST(WindowedStart, APlayerWithoutSoundSeesOneAudioLineAndNoLibraryNoise) {
  if (!HaveXvfb()) GTEST_SKIP() << "Xvfb is not installed";
  fs::path dir = fs::temp_directory_path() / ("lift-quiet-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  setenv("ALSA_CARD", "NoSuchCard", 1);
  setenv("ALSOFT_DRIVERS", "alsa", 1);
  const char* level = std::getenv("ALSOFT_LOGLEVEL");
  const std::string keptLevel = level ? level : "";
  unsetenv("ALSOFT_LOGLEVEL");  // OpenAL Soft's own default, as a player has it
  const int code = Lift::Testing::RunProgram({LIFT_VIRTUAL_DISPLAY, "-a", "-s", "-screen 0 1280x720x24", LIFT_EXECUTABLE,
                                              "--data-dir", (dir / "data").string(), "--frames", "3"},
                                             (dir / "log.txt").string());
  unsetenv("ALSA_CARD");
  unsetenv("ALSOFT_DRIVERS");
  if (level) setenv("ALSOFT_LOGLEVEL", keptLevel.c_str(), 1);
  ASSERT_EQ(code, 0);
  std::ifstream in(dir / "log.txt");
  int audioLines = 0;
  for (std::string line; std::getline(in, line);) {
    EXPECT_EQ(line.rfind("[", 0), 0u) << "not one of the game's log lines: " << line;
    if (line.find("Audio:") != std::string::npos) ++audioLines;
  }
  EXPECT_EQ(audioLines, 1);
  fs::remove_all(dir);
}

// F11 on a virtual display (no window manager, a 960 x 540 screen): the game's picture and the
// window on the screen keep the same size going into full screen and back. It drew a 1280 x 720
// frame into a 960 x 540 window, and the second press did not give the window its size back.
TEST(WindowedStart, FullScreenByF11AndBackKeepsThePictureFittedToTheWindow) {
  if (!HaveXvfb() || !HaveXdotool()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  fs::path dir = fs::temp_directory_path() / ("lift-f11-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // Presses F11 twice, a second apart, and writes the window's geometry on the X screen after each.
  // The game runs for a span of time, not of frames: a capture draws as fast as it can, and a count
  // of frames could run out before a slow machine's second press.
  const std::string script =
      "\"$LIFT\" --data-dir \"$DIR/data\" --seconds 12 --screenshot \"$DIR/shot.png\" 2> \"$DIR/log.txt\" > /dev/null & pid=$!\n"
      "n=0; until grep -q 'Loaded the start scene' \"$DIR/log.txt\"; do n=$((n+1)); [ $n -gt 300 ] && break; sleep 0.1; done\n"
      "win=$(xdotool search --sync --pid $pid | head -1)\n"
      "xdotool windowfocus --sync $win\n"
      "for press in 1 2; do\n"
      "  xdotool key F11\n"
      "  k=0; until [ $(grep -c '] Window [0-9]' \"$DIR/log.txt\") -gt $press ]; do k=$((k+1)); [ $k -gt 50 ] && break; sleep 0.1; done\n"
      "  sleep 0.3; xdotool getwindowgeometry --shell $win | grep -E 'WIDTH|HEIGHT' | tr '\\n' ' ' >> \"$DIR/geometry.txt\"\n"
      "  echo >> \"$DIR/geometry.txt\"\n"
      "done\n"
      "wait $pid\n";
  setenv("LIFT", LIFT_EXECUTABLE, 1);
  setenv("DIR", dir.c_str(), 1);
  ASSERT_EQ(Lift::Testing::RunProgram({LIFT_VIRTUAL_DISPLAY, "-a", "-s", "-screen 0 960x540x24", "sh", "-c", script}), 0);
  std::ifstream geometry(dir / "geometry.txt");
  std::vector<std::string> onScreen;
  for (std::string line; std::getline(geometry, line);) onScreen.push_back(line);
  ASSERT_EQ(onScreen.size(), 2u) << "see " << (dir / "log.txt");
  EXPECT_EQ(onScreen[0], "WIDTH=960 HEIGHT=540 ") << "full screen covers the display";
  EXPECT_EQ(onScreen[1], "WIDTH=1280 HEIGHT=720 ") << "back to the window's own size";
  std::ifstream log(dir / "log.txt");
  const std::string text((std::istreambuf_iterator<char>(log)), {});
  EXPECT_NE(text.find("Window 960 x 540 (full screen)"), std::string::npos) << "the picture follows into full screen";
  int w = 0, h = 0, channels = 0;
  unsigned char* rgb = stbi_load((dir / "shot.png").c_str(), &w, &h, &channels, 3);
  ASSERT_NE(rgb, nullptr);
  stbi_image_free(rgb);
  EXPECT_EQ(w, 1280) << "and back out of it";
  EXPECT_EQ(h, 720);
  fs::remove_all(dir);
}

// The phone's API: the same menu and the same moment of a floor (fixed frame steps, one seed) drawn on
// OpenGL 3.3 and on OpenGL ES 3.0 (Mesa's, under the virtual display) are the same picture, up to
// rounding: the shaders stay GLSL ES 3.00-clean and the renderer uses nothing ES lacks.
TEST(WindowedStart, TheMenuAndAFloorLookTheSameOnOpenGlEs3) {
  if (!HaveXvfb()) GTEST_SKIP() << "Xvfb is not installed";
  const fs::path assetsDir = fs::temp_directory_path() / ("lift-gles-assets-" + std::to_string(getpid()));
  const std::string assets = AssetsWithoutEnemies(assetsDir);
  ASSERT_FALSE(assets.empty());
  struct Case {
    const char* name;
    std::vector<std::string> args;
  };
  const Case cases[] = {{"menu", {"--frames", "30"}}, {"floor", {"--autoplay", "--seed", "3", "--frames", "200"}}};
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    for (const char* a : {"--fixed-step", "--assets"}) args.push_back(a);
    args.push_back(assets);
    const std::string desktop = Screenshot(std::string("gl-") + c.name, args);
    args.push_back("--gles");
    const std::string phone = Screenshot(std::string("gles-") + c.name, args);
    ASSERT_FALSE(desktop.empty()) << c.name;
    ASSERT_FALSE(phone.empty()) << c.name << ": no picture on OpenGL ES 3.0";
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0, n = 0;
    unsigned char* a = stbi_load(desktop.c_str(), &w1, &h1, &n, 3);
    unsigned char* b = stbi_load(phone.c_str(), &w2, &h2, &n, 3);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(w1, w2) << c.name;
    EXPECT_EQ(h1, h2) << c.name;
    if (w1 == w2 && h1 == h2) {
      const size_t bytes = static_cast<size_t>(w1) * h1 * 3;
      double sum = 0;
      size_t far = 0;  // channels off by more than a rounding step
      for (size_t i = 0; i < bytes; ++i) {
        const int d = std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
        sum += d;
        far += d > 8;
      }
      EXPECT_LT(sum / bytes, 1.0) << c.name << ": mean difference per channel (of 255)";
      EXPECT_LT(static_cast<double>(far) / bytes, 0.01) << c.name << ": share of channels off by more than 8";
    }
    stbi_image_free(a);
    stbi_image_free(b);
    fs::remove_all(fs::path(desktop).parent_path());
    fs::remove_all(fs::path(phone).parent_path());
  }
  fs::remove_all(assetsDir);
}

// The real keyboard: xdotool types V into the game's window once a floor has started (the log says
// so), and the floor's report shows the camera went to first person. The autopilot plays by the QTE
// key, which makes the report carry the camera fields, but never presses V itself.
TEST(ScriptedSession, TheVKeyTypedIntoTheWindowSwitchesToFirstPerson) {
  if (!HaveXvfb() || !HaveXdotool()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  fs::path dir = fs::temp_directory_path() / ("lift-keys-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  ASSERT_FALSE(AssetsWithoutEnemies(dir).empty()) << "the assets could not be copied";
  // Waits (at most a minute) for the floor to start, then focuses the game's window and holds V down
  // for a few frames, as a finger does.
  const std::string script =
      "\"$LIFT\" --autoplay --autopilot-qte-key --floors 1 --seed 3 --ad-failure-rate 1 --data-dir \"$DIR/data\" --report \"$DIR/report.json\" "
      "  --assets \"$DIR/assets\""
      "  2> \"$DIR/log.txt\" > /dev/null & pid=$!\n"
      "n=0; until grep -q 'Autoplay: floor 1 on .* started' \"$DIR/log.txt\"; do\n"
      "  n=$((n+1)); [ $n -gt 600 ] && break; sleep 0.1; done\n"
      "sleep 1\n"
      "win=$(xdotool search --sync --pid $pid | head -1)\n"
      "xdotool windowfocus --sync $win\n"
      // A key event can be lost while the window is still taking the focus: press again, at most
      // five times, until the game logs the switch (a press it has seen is never repeated).
      "for attempt in 1 2 3 4 5; do\n"
      "  xdotool keydown v; sleep 0.3; xdotool keyup v\n"
      "  k=0; until grep -q 'camera switched to first person' \"$DIR/log.txt\"; do\n"
      "    k=$((k+1)); [ $k -gt 30 ] && break; sleep 0.1; done\n"
      "  grep -q 'camera switched to first person' \"$DIR/log.txt\" && break\n"
      "  xdotool windowfocus --sync $win\n"
      "done\n"
      "wait $pid\n";
  setenv("LIFT", LIFT_EXECUTABLE, 1);
  setenv("DIR", dir.c_str(), 1);
  ASSERT_EQ(Lift::Testing::RunProgram({LIFT_VIRTUAL_DISPLAY, "-a", "-s", "-screen 0 1280x720x24", "sh", "-c", script}), 0);
  std::ifstream in(dir / "report.json");
  const nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(report.is_object()) << "no report; see " << (dir / "log.txt");
  const auto& floor = report["floors"][0];
  EXPECT_EQ(floor["camera_switches"], 1);
  EXPECT_EQ(floor["camera_view"], "FirstPerson");
  fs::remove_all(dir);
}

}  // namespace
