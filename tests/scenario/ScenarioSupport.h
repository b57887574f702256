#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace scenario {

namespace fs = std::filesystem;

struct RunResult {
  int status = -1;
  std::string out;  // standard output and error together
};

// Runs the tidytides executable with a shell command line tail.
inline RunResult RunGame(const std::string& args, const std::string& stdinFile = "") {
  std::string cmd = std::string(TT_EXE) + " " + args;
  if (!stdinFile.empty()) cmd += " < '" + stdinFile + "'";
  cmd += " 2>&1";
  RunResult r;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int st = ::pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

inline std::vector<nlohmann::json> ReadTrace(const fs::path& file) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

// A fresh temporary folder per test.
class ScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("tt-scn-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Data() const { return "--data-dir '" + (dir / "data").string() + "'"; }
  fs::path dir;
};

}  // namespace scenario
