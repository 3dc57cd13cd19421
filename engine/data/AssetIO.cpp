/*
 * Maps '/'-separated asset paths onto files under one process-wide root folder. Each read,
 * existence test or listing first passes the path through the same textual check, then joins it to
 * the root; bad paths and file errors come back as false or a shorter list, not as exceptions from
 * the checks here.
 */
#include "engine/data/AssetIO.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace Engine::AssetIO {
namespace fs = std::filesystem;
namespace {

fs::path& RootStorage() {
  // Runs once, on first use, so later changes to the environment variable have no effect; SetRoot
  // replaces this value, whichever branch it came from.
  static fs::path root = [] {
    if (const char* env = std::getenv("LIFT_ASSETS"); env && *env) return fs::path(env);
    return fs::path("assets");
  }();
  return root;
}

bool SafeRelative(const std::string& p) {
  if (p.empty() || p.front() == '/' || p.find('\\') != std::string::npos) return false;
  // Compares whole path components: "a..b/c" passes, while "a/../b" is refused although it would
  // stay inside the root.
  for (const auto& part : fs::path(p))
    if (part == "..") return false;
  return true;
}

}  // namespace

bool IsSafePath(const std::string& relativePath) { return SafeRelative(relativePath); }

const fs::path& Root() { return RootStorage(); }
void SetRoot(fs::path root) { RootStorage() = std::move(root); }

bool ReadFile(const std::string& relativePath, std::string& out) {
  out.clear();
  if (!SafeRelative(relativePath)) return false;
  std::ifstream in(Root() / relativePath, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

bool Exists(const std::string& relativePath) {
  std::error_code ec;
  return SafeRelative(relativePath) && fs::is_regular_file(Root() / relativePath, ec);
}

std::vector<std::string> ListFiles(const std::string& relativeFolder) {
  std::vector<std::string> out;
  // An empty folder means the whole root, so it bypasses the check, which refuses empty paths.
  if (!relativeFolder.empty() && !SafeRelative(relativeFolder)) return out;
  std::error_code ec;
  fs::path base = Root() / relativeFolder;
  if (!fs::is_directory(base, ec)) return out;
  for (auto it = fs::recursive_directory_iterator(base, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    out.push_back(fs::relative(it->path(), Root(), ec).generic_string());
  }
  // Directory iteration order is unspecified; sorting makes the result repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace Engine::AssetIO
